// A long run of the armed sandbox in the system's headless Chromium: six
// ragdolls, ten guns and twenty props spawned through the menu (as
// web_bench.mjs does), then played for a while: every few seconds a finger
// takes a random spawned body and flings it, so the yard never settles.
// Once a minute the hand rests (two seconds, then 3 x 240 frames) and the
// run notes
//   - the module's memory (the WebAssembly memory's size: it only grows) and
//     the allocator's break in it (how much of it the heap has used),
//   - the page's JavaScript heap in use, after a collection,
//   - how many objects the dump holds,
//   - the game's own work per frame, over the quietest 240 of them.
// It passes when the module's memory at the end is within 5% of its size
// after the first minute, the page logged no error, and the frame work at
// the end is within 10% of the start's; it exits 1 otherwise.
//
//   scripts/web && (cd tests/web && npm ci) && node bench/web_soak.mjs
//       [--minutes N (10)] [--seed N (1)] [--size WxH (844x390)]
//
// Pin it (taskset -c N,M node ...): the frame figures are of this machine's
// processor, and another load on the same cores shows up in them.
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Game, startBrowser } from '../tests/web/harness.mjs';
import { fillSandbox, isFull, spawnedKinds } from './web_sandbox.mjs';

const repo = resolve(fileURLToPath(import.meta.url), '../..');
const folder = process.env.FLOPYARD_WEB_DIR || join(repo, 'build-web');
const arg = (name, fallback) => {
    const k = process.argv.indexOf(name);
    return k > 0 ? process.argv[k + 1] : fallback;
};
const minutes = Number(arg('--minutes', 10));
const seed = Number(arg('--seed', 1));
const [width, height] = arg('--size', '844x390').split('x').map(Number);
if (!(minutes > 0)) throw new Error('--minutes takes a positive number');

const mib = (n) => (n / (1024 * 1024)).toFixed(2);
const ms = (v) => v.toFixed(2);

// A deterministic choice of bodies, so that two runs fling the same way.
let state = seed * 2654435761 >>> 0;
const random = () => {
    state = (Math.imul(state ^ (state >>> 15), 2246822507) + 0x9e3779b9) >>> 0;
    return state / 4294967296;
};

// The readings of one rest: three windows of 240 frames with no finger
// down, the frame work of the quietest of them (the one another load on the
// machine disturbed least).
async function sample(game, startedAt) {
    let times = null;
    for (let k = 0; k < 3; ++k) {
        await game.waitFrames(240);
        const t = await game.frameTimes();
        if (!times || t.meanMs < times.meanMs) times = t;
    }
    const d = await game.dump();
    const memory = await game.page.evaluate(() => Module.flopyardMemory());
    await game.cdp.send('HeapProfiler.collectGarbage');
    const js = await game.cdp.send('Runtime.getHeapUsage');
    return {
        minute: (Date.now() - startedAt) / 60000,
        module: memory.memoryBytes,
        heap: memory.heapBytes,
        js: js.usedSize,
        objects: d.objects.length,
        spawned: Object.values(spawnedKinds(d)).reduce((a, b) => a + b, 0),
        gameTime: d.time,
        meanMs: times.meanMs,
        p95Ms: times.p95Ms,
        maxMs: times.maxMs,
    };
}

// Takes a random spawned body (a prop, a gun, a ragdoll's part) that is on
// the screen and flings it: a press,
// a quick drag of about a fifth of the screen, a release.
async function fling(game) {
    const d = await game.dump();
    const bodies = d.objects.filter((o) => o.path.startsWith('Trash/') && o.behaviours?.Rigidbody2D && o.active && o.position);
    const s = await game.screen();
    const w = s.width / s.ratio, h = s.height / s.ratio;
    for (let tries = 0; tries < 8 && bodies.length; ++tries) {
        const body = bodies[Math.floor(random() * bodies.length)];
        const p = await game.worldToPage(d, body.position);
        if (p.x < 0.1 * w || p.x > 0.9 * w || p.y < 0.2 * h || p.y > 0.9 * h) continue;
        const angle = random() * 2 * Math.PI;
        const to = {
            x: Math.min(0.95 * w, Math.max(0.05 * w, p.x + Math.cos(angle) * 0.2 * w)),
            y: Math.min(0.95 * h, Math.max(0.05 * h, p.y + Math.sin(angle) * 0.2 * h)),
        };
        await game.press(0, p);
        await game.drag(0, p, to, { steps: 8 });
        return true;
    }
    return false;
}

const env = await startBrowser(folder);
let failed = false;
try {
    const game = await Game.open(env, { width, height, scale: 2, query: `scene=SampleScene&seed=${seed}` });
    try {
        const kinds = await fillSandbox(game);
        console.log(`spawned ${JSON.stringify(kinds)}${isFull(kinds) ? '' : ' NOT FULL'}; ` +
                    `${width * 2}x${height * 2} pixels, ${minutes} min`);
        if (!isFull(kinds)) failed = true;
        const startedAt = Date.now();
        const rows = [];
        const report = (r) =>
            console.log(`${r.minute.toFixed(1).padStart(5)} min  module ${mib(r.module)} MiB  heap ${mib(r.heap)} MiB  js ${mib(r.js)} MiB  ` +
                        `objects ${r.objects} (spawned ${r.spawned})  game ${r.gameTime.toFixed(0)} s  ` +
                        `frame mean ${ms(r.meanMs)} p95 ${ms(r.p95Ms)} max ${ms(r.maxMs)} ms`);
        rows.push(await sample(game, startedAt));
        report(rows[0]);
        let flings = 0;
        const marks = [];
        for (let m = 1; m < minutes; ++m) marks.push(m);
        marks.push(minutes);
        for (const m of marks) {
            // Play until the minute's resting window is due.
            const restAt = startedAt + m * 60000 - 2000;
            while (Date.now() < restAt) {
                if (await fling(game)) ++flings;
                await game.page.waitForTimeout(2000);
            }
            while (Date.now() < startedAt + m * 60000) await game.page.waitForTimeout(250);
            rows.push(await sample(game, startedAt));
            report(rows.at(-1));
        }
        const first = rows[Math.min(1, rows.length - 1)], start = rows[0], end = rows.at(-1);
        const memory = end.module / first.module - 1;
        const frame = end.meanMs / start.meanMs - 1;
        const errors = game.errors;
        console.log(`${flings} flings`);
        console.log(`module memory: ${mib(first.module)} MiB after the first minute, ${mib(end.module)} MiB at the end ` +
                    `(${(100 * memory).toFixed(1)}%); heap break ${mib(first.heap)} -> ${mib(end.heap)} MiB ` +
                    `(${(100 * (end.heap / first.heap - 1)).toFixed(1)}%); objects ${first.objects} -> ${end.objects}`);
        console.log(`frame work: mean ${ms(start.meanMs)} ms at the start, ${ms(end.meanMs)} ms at the end ` +
                    `(${(100 * frame).toFixed(1)}%)`);
        console.log(`console errors: ${errors.length}${errors.length ? ' ' + JSON.stringify(errors.slice(0, 5)) : ''}`);
        if (Math.abs(memory) > 0.05 || frame > 0.1 || errors.length) failed = true;
    } finally {
        await game.close();
    }
} finally {
    await env.close();
}
console.log(failed ? 'FAIL' : 'PASS');
process.exitCode = failed ? 1 : 0;
