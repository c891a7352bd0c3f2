// Figures of the web build, measured in the system's headless Chromium:
//   - transfer size of the page, loader, module and packed fonts, gzip as
//     served by web/serve.mjs (and brotli, for hosts that use it);
//   - navigation to the first finished frame, median over several loads;
//   - the game's own work per frame (the page's frame timer: input, the
//     engine's tick, handing the picture over; the browser's drawing left
//     out) on the main menu and in a full sandbox: six ragdolls, ten guns,
//     twenty props, spawned through the menu with taps.
//
//   scripts/web && (cd tests/web && npm ci) && node bench/web_bench.mjs [--loads N] [--size WxH]
//
// Pin it for comparisons (taskset -c N node ...); headless Chromium draws
// WebGL in software, so frame figures are of this machine's processor.
import { readFile } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { Game, startBrowser } from '../tests/web/harness.mjs';

const repo = resolve(fileURLToPath(import.meta.url), '../..');
const folder = process.env.FLOPYARD_WEB_DIR || join(repo, 'build-web');
const arg = (name, fallback) => {
    const k = process.argv.indexOf(name);
    return k > 0 ? process.argv[k + 1] : fallback;
};
const loads = Number(arg('--loads', 5));
const [width, height] = arg('--size', '844x390').split('x').map(Number);

const kb = (n) => `${(n / 1024).toFixed(0)} KiB`;
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

// --- transfer size ------------------------------------------------------------
const files = ['index.html', 'page.js', 'flopyard.js', 'flopyard.wasm', 'flopyard.data'];
let raw = 0, gz = 0, br = 0;
console.log('file              raw       gzip     brotli');
for (const f of files) {
    const body = await readFile(join(folder, f));
    const g = gzipSync(body, { level: 9 }).length;
    const b = brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    raw += body.length;
    gz += g;
    br += b;
    console.log(`${f.padEnd(16)} ${kb(body.length).padStart(9)} ${kb(g).padStart(9)} ${kb(b).padStart(9)}`);
}
console.log(`${'all'.padEnd(16)} ${kb(raw).padStart(9)} ${kb(gz).padStart(9)} ${kb(br).padStart(9)}`);

const env = await startBrowser(folder);
try {
    // --- first frame ----------------------------------------------------------
    const first = [];
    for (let k = 0; k < loads; ++k) {
        const game = await Game.open(env, { width, height, scale: 2 });
        first.push(await game.page.evaluate(() => Module.firstFrameMs));
        await game.close();
    }
    console.log(`navigation to first frame: median ${median(first).toFixed(0)} ms over ${loads} loads ` +
                `(${first.map((v) => v.toFixed(0)).join(', ')})`);

    // --- frame work -----------------------------------------------------------
    const report = (label, t) =>
        console.log(`${label}: mean ${t.meanMs.toFixed(2)} ms, p95 ${t.p95Ms.toFixed(2)} ms, ` +
                    `max ${t.maxMs.toFixed(2)} ms per frame over the last ${Math.min(t.frames, 240)} frames`);
    const menu = await Game.open(env, { width, height, scale: 2 });
    await menu.waitFrames(240);
    report(`main menu, ${width * 2}x${height * 2} pixels`, await menu.frameTimes());
    await menu.close();

    const game = await Game.open(env, { width, height, scale: 2, query: 'scene=SampleScene&seed=7' });
    await game.waitGameSeconds(0.6);
    let d = await game.dump();
    await game.tapElement(d, 'MenuPanelOpen');
    d = await game.waitForDump((d) => Game.object(d, 'BananaHuman'), { what: 'the spawn menu' });
    const spawn = async (tab, button, times) => {
        let d = await game.dump();
        await game.tapElement(d, tab);
        d = await game.waitForDump((d) => Game.object(d, button), { what: button });
        for (let k = 0; k < times; ++k) await game.tapElement(d, button);
    };
    await spawn('LivesPanelOpen', 'BananaHuman', 6);
    await spawn('GunsPanelOpen', 'GunnoObj', 10);
    await spawn('StuffPanelOpen', 'BasketBalll', 7);
    await spawn('StuffPanelOpen', 'BananaRealOne', 7);
    await spawn('ClothPanelOpen', 'Woodd', 6);
    d = await game.dump();
    const things = d.objects.filter((o) => /^Trash\/[^/]+$/.test(o.path));
    const clones = things.length;
    const kinds = {};
    for (const o of things) {
        const kind = o.name.replace(/\(Clone\).*$/, '');
        kinds[kind] = (kinds[kind] || 0) + 1;
    }
    console.log('spawned:', JSON.stringify(kinds));
    await game.waitFrames(240);
    report(`full sandbox (${clones} things beneath Trash), ${width * 2}x${height * 2} pixels`, await game.frameTimes());
    await game.page.screenshot({ path: join(folder, '.cache', 'bench-sandbox.png') });
    await game.close();
} finally {
    await env.close();
}
