// Figures of the web build, measured in the system's headless Chromium:
//   - transfer size of the page, loader, module, packed fonts, manifest,
//     worker and icons, gzip as served by web/serve.mjs (and brotli, for
//     hosts that use it);
//   - navigation to the first finished frame, median over several loads;
//   - the game's own work per frame (the page's frame timer: input, the
//     engine's tick, handing the picture over; the browser's drawing left
//     out) on the main menu and in a full sandbox: six ragdolls, ten guns,
//     twenty props, spawned through the menu with taps, over several seeds
//     (the sandbox is chaotic), each measured over the 240 frames after the
//     last spawn at full speed and over the next 240 with the page's
//     processor slowed as a phone's (--throttle, 4 times by default: the
//     DevTools protocol's CPU throttling); the first frame is timed both
//     ways too. The budgets a mid-range phone needs are printed beside the
//     slowed figures: at most 8 ms a frame on average, 12 ms at the 95th
//     percentile, and the first frame within 1 s.
//
//   scripts/web && (cd tests/web && npm ci) && node bench/web_bench.mjs
//       [--loads N] [--seeds N] [--size WxH] [--throttle RATE] [--profile FILE.cpuprofile]
//       [--against FOLDER]
//
// --against measures a second build of the page (another build-web folder)
// in the same run, for comparisons: its first frame after this one's, and
// its full sandbox (at full speed and slowed) seed by seed after this one.
//
// --profile records the renderer's processor time (Chromium's sampling
// profiler, through the DevTools protocol) over the first seed's window,
// writes it for the browser's profiler to open and prints where the time
// went. Function names need a module linked with --profiling-funcs:
//   emcmake cmake ... -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs
//   FLOPYARD_WEB_DIR=<that page> node bench/web_bench.mjs --profile out.cpuprofile
//
// Pin it for comparisons (taskset -c N,M node ...); headless Chromium draws
// WebGL in software, so frame figures are of this machine's processor.
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { Game, startBrowser } from '../tests/web/harness.mjs';
import { fillSandbox, isFull } from './web_sandbox.mjs';

const repo = resolve(fileURLToPath(import.meta.url), '../..');
const folder = process.env.FLOPYARD_WEB_DIR || join(repo, 'build-web');
const arg = (name, fallback) => {
    const k = process.argv.indexOf(name);
    return k > 0 ? process.argv[k + 1] : fallback;
};
const loads = Number(arg('--loads', 5));
const seeds = Number(arg('--seeds', 3));
const [width, height] = arg('--size', '844x390').split('x').map(Number);
const profileFile = arg('--profile', '');
const throttle = Number(arg('--throttle', 4));
const against = arg('--against', '');

const kb = (n) => `${(n / 1024).toFixed(0)} KiB`;
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const ms = (v) => v.toFixed(2);

// --- transfer size ------------------------------------------------------------
const files = ['index.html', 'page.js', 'flopyard.js', 'flopyard.wasm', 'flopyard.data', 'manifest.webmanifest',
               'sw.js', 'icon.svg', 'icon-192.png', 'icon-512.png'];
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

// The sampled profile's self time by function, largest first.
function summarise(profile, top = 30) {
    const byId = new Map(profile.nodes.map((n) => [n.id, n]));
    const self = new Map();
    let total = 0;
    profile.samples.forEach((id, k) => {
        const dt = profile.timeDeltas[k] / 1000; // ms
        const f = byId.get(id).callFrame;
        const name = f.functionName || `(${f.url.split('/').pop() || 'program'})`;
        self.set(name, (self.get(name) || 0) + dt);
        total += dt;
    });
    const rows = [...self].sort((a, b) => b[1] - a[1]).slice(0, top);
    console.log(`profile: ${ms(total)} ms sampled; self time by function:`);
    for (const [name, t] of rows)
        console.log(`  ${ms(t).padStart(8)} ms ${((100 * t) / total).toFixed(1).padStart(5)}%  ${name}`);
}

// Six ragdolls, ten guns and twenty props spawned through the menu by taps,
// then the game's work over the next 240 frames (with a CPU profile written
// to `profileFile` when one is named).
async function fullSandbox(env, seed, profileFile) {
    const game = await Game.open(env, { width, height, scale: 2, query: `scene=SampleScene&seed=${seed}` });
    try {
        const kinds = await fillSandbox(game);
        const d = await game.dump();
        if (profileFile) {
            await game.cdp.send('Profiler.enable');
            await game.cdp.send('Profiler.setSamplingInterval', { interval: 100 });
            await game.cdp.send('Profiler.start');
        }
        const from = d.time;
        await game.waitFrames(240);
        const times = await game.frameTimes();
        const to = (await game.dump()).time;
        if (profileFile) {
            const { profile } = await game.cdp.send('Profiler.stop');
            await writeFile(profileFile, JSON.stringify(profile));
        }
        // The same yard on a phone's slower processor.
        let slowed = null;
        if (throttle > 1) {
            await game.throttle(throttle);
            await game.waitFrames(240, { timeout: 0 });
            slowed = await game.frameTimes();
            await game.throttle(1);
        }
        if (seed === 1) {
            await mkdir(join(env.folder, '.cache'), { recursive: true });
            await game.page.screenshot({ path: join(env.folder, '.cache', 'bench-sandbox.png') });
        }
        const what = `${JSON.stringify(kinds)}${isFull(kinds) ? '' : ' NOT FULL'}; ${from.toFixed(1)}..${to.toFixed(1)} s`;
        return { times, slowed, what };
    } finally {
        await game.close();
    }
}

const env = await startBrowser(folder);
env.folder = folder;
const againstEnv = against ? await startBrowser(against) : null;
if (againstEnv) againstEnv.folder = against;
try {
    // --- first frame ----------------------------------------------------------
    const first = [];
    for (let k = 0; k < loads; ++k) {
        const game = await Game.open(env, { width, height, scale: 2 });
        first.push(await game.page.evaluate(() => Module.firstFrameMs));
        await game.close();
    }
    if (loads > 0)
        console.log(`navigation to first frame: median ${median(first).toFixed(0)} ms over ${loads} loads ` +
                    `(${first.map((v) => v.toFixed(0)).join(', ')})`);
    if (loads > 0 && throttle > 1) {
        const slow = [];
        for (let k = 0; k < loads; ++k) {
            const game = await Game.open(env, { width, height, scale: 2, throttle });
            slow.push(await game.page.evaluate(() => Module.firstFrameMs));
            await game.close();
        }
        console.log(`  processor slowed ${throttle} times: median ${median(slow).toFixed(0)} ms ` +
                    `(budget 1000 ms; ${slow.map((v) => v.toFixed(0)).join(', ')})`);
    }
    if (loads > 0 && againstEnv) {
        for (const slowed of throttle > 1 ? [1, throttle] : [1]) {
            const other = [];
            for (let k = 0; k < loads; ++k) {
                const game = await Game.open(againstEnv, { width, height, scale: 2, ...(slowed > 1 ? { throttle: slowed } : {}) });
                other.push(await game.page.evaluate(() => Module.firstFrameMs));
                await game.close();
            }
            console.log(`  against ${against}${slowed > 1 ? `, slowed ${slowed} times` : ''}: first frame median ` +
                        `${median(other).toFixed(0)} ms (${other.map((v) => v.toFixed(0)).join(', ')})`);
        }
    }

    // --- frame work -----------------------------------------------------------
    const report = (label, t) =>
        console.log(`${label}: mean ${ms(t.meanMs)} ms, p95 ${ms(t.p95Ms)} ms, ` +
                    `max ${ms(t.maxMs)} ms per frame over the last ${Math.min(t.frames, 240)} frames`);
    const menu = await Game.open(env, { width, height, scale: 2 });
    await menu.waitFrames(240);
    report(`main menu, ${width * 2}x${height * 2} pixels`, await menu.frameTimes());
    await menu.close();

    const sandbox = [];
    const other = [];
    for (let seed = 1; seed <= seeds; ++seed) {
        const profiling = profileFile && seed === 1;
        const run = await fullSandbox(env, seed, profiling ? profileFile : '');
        sandbox.push(run);
        report(`full sandbox, seed ${seed} (${run.what}), ${width * 2}x${height * 2} pixels`, run.times);
        if (run.slowed) report(`  processor slowed ${throttle} times`, run.slowed);
        if (profiling) summarise(JSON.parse(await readFile(profileFile, 'utf8')));
        if (againstEnv) {
            const b = await fullSandbox(againstEnv, seed, '');
            other.push(b);
            report(`  against ${against}, seed ${seed} (${b.what})`, b.times);
            if (b.slowed) report(`    processor slowed ${throttle} times`, b.slowed);
        }
    }
    const medians = (runs) =>
        `mean ${ms(median(runs.map((r) => r.times.meanMs)))} ms, p95 ${ms(median(runs.map((r) => r.times.p95Ms)))} ms, ` +
        `max ${ms(median(runs.map((r) => r.times.maxMs)))} ms`;
    console.log(`full sandbox, median over ${seeds} seeds: ${medians(sandbox)}`);
    if (throttle > 1) {
        const slowed = sandbox.map((r) => ({ times: r.slowed }));
        console.log(`  processor slowed ${throttle} times: ${medians(slowed)} ` +
                    `(budgets: mean 8 ms, p95 12 ms)`);
    }
    if (againstEnv) {
        console.log(`  against ${against}: ${medians(other)}`);
        if (throttle > 1)
            console.log(`    processor slowed ${throttle} times: ${medians(other.map((r) => ({ times: r.slowed })))}`);
    }
} finally {
    await env.close();
    await againstEnv?.close();
}
