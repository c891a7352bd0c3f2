// The web build as an installed game: Chromium's own installability check
// passes, the page's files are served with the types a browser wants, the
// service worker keeps the build so that the game starts and plays with no
// network after one visit, a new build is taken at the load after the one
// that found it (and the old build's cache goes), and the game stays inside
// the screen's safe area (the browser told of a notch and a home indicator
// through the DevTools protocol) in both orientations.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { Game, browserForThisFile, findChromium, startBrowser } from './harness.mjs';
import { serve } from '../../web/serve.mjs';

const repo = resolve(fileURLToPath(import.meta.url), '../../..');
const built = process.env.FLOPYARD_WEB_DIR || join(repo, 'build-web');
const play = browserForThisFile();
const curtain = 0.6;

// The page is controlled by an active worker that has stored the build.
async function waitForOfflineCopy(game) {
    await game.page.evaluate(() => navigator.serviceWorker.ready);
    return game.page.evaluate(async () => {
        const keys = (await caches.keys()).filter((k) => k.startsWith('flopyard-'));
        const cache = await caches.open(keys[0]);
        return { keys, files: (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1)).sort() };
    });
}

// A copy of the built page in a folder of its own, to serve, stop and change.
function copyOfPage() {
    const folder = mkdtempSync(join(tmpdir(), 'flopyard-page-'));
    cpSync(built, folder, { recursive: true, filter: (src) => !src.includes('/.cache') });
    return folder;
}

// The build's worker rewritten for the folder's files, as the build does.
function rewriteWorker(folder) {
    const files = ['index.html', 'page.js', 'manifest.webmanifest', 'icon.svg', 'icon-192.png', 'icon-512.png',
                   'flopyard.js', 'flopyard.wasm', 'flopyard.data'];
    execFileSync('cmake', [`-DSOURCE=${join(repo, 'web/sw.js')}`, `-DOUT=${folder}`, `-DFILES=${files.join(';')}`,
                           '-P', join(repo, 'cmake/web_worker.cmake')]);
    return readFileSync(join(folder, 'sw.js'), 'utf8').match(/const BUILD = '([0-9a-f]+)'/)[1];
}

test('Chromium finds the page installable, with its manifest, icons and worker served as a browser wants them', async () => {
    const env = await startBrowser();
    const profile = mkdtempSync(join(tmpdir(), 'flopyard-profile-'));
    // Not in a browser context of playwright's own making: those are
    // private windows, where nothing is installable.
    const context = await chromium.launchPersistentContext(profile, {
        executablePath: findChromium(),
        headless: true,
        args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update'],
        viewport: { width: 800, height: 450 },
        hasTouch: true,
        isMobile: true,
    });
    try {
        const game = await Game.openIn(context, env.server.url);
        await waitForOfflineCopy(game);
        const { installabilityErrors } = await game.cdp.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors, []);

        const { url, errors, data } = await game.cdp.send('Page.getAppManifest');
        assert.equal(url, env.server.url + 'manifest.webmanifest');
        assert.deepEqual(errors, []);
        const manifest = JSON.parse(data);
        assert.equal(manifest.name, 'Flopyard');
        assert.equal(manifest.orientation, 'any');
        assert.ok(['fullscreen', 'standalone'].includes(manifest.display));
        assert.equal(manifest.start_url, './');
        assert.equal(manifest.scope, './');
        const sizes = manifest.icons.map((i) => i.sizes);
        assert.ok(sizes.includes('any') && sizes.includes('192x192') && sizes.includes('512x512'));

        // The icons are what they say: a square PNG of the size named, an SVG.
        const types = {};
        for (const file of ['manifest.webmanifest', 'sw.js', 'icon.svg', 'icon-192.png', 'icon-512.png']) {
            const r = await game.page.request.get(env.server.url + file);
            assert.equal(r.status(), 200, file);
            types[file] = r.headers()['content-type'].split(';')[0];
            if (file.endsWith('.png')) {
                const png = await r.body();
                const n = Number(file.match(/\d+/)[0]);
                assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [n, n], file);
            }
        }
        assert.deepEqual(types, {
            'manifest.webmanifest': 'application/manifest+json',
            'sw.js': 'text/javascript',
            'icon.svg': 'image/svg+xml',
            'icon-192.png': 'image/png',
            'icon-512.png': 'image/png',
        });
        // The worker's scope is the page's folder.
        assert.equal(await game.page.evaluate(async () => (await navigator.serviceWorker.ready).scope), env.server.url);
        assert.deepEqual(game.errors, []);
        await game.close();
    } finally {
        await context.close();
        await env.close();
        rmSync(profile, { recursive: true, force: true });
    }
});

test('after one visit the game starts and plays with no network', async () => {
    const folder = copyOfPage();
    const server = await serve(folder, 0);
    const env = await startBrowser(folder);
    await env.server.close();
    env.server = server;
    let game;
    try {
        game = await Game.open(env, { query: 'platform=android' });
        const stored = await waitForOfflineCopy(game);
        assert.equal(stored.keys.length, 1);
        for (const file of ['index.html', 'page.js', 'flopyard.js', 'flopyard.wasm', 'flopyard.data', 'manifest.webmanifest'])
            assert.ok(stored.files.includes(file), `${file} in ${stored.files}`);

        // No server at all, and the browser offline.
        await server.close();
        await game.context.setOffline(true);
        await game.reload();
        assert.ok(await game.page.evaluate(() => navigator.serviceWorker.controller !== null));
        assert.equal(await game.platform(), 'android', 'the address\'s query still reaches the game');
        await game.waitGameSeconds(curtain);
        await game.tapElement(await game.dump(), 'Play');
        await game.waitForScene('SampleScene', 5000);
        assert.deepEqual(game.errors, []);
        // And it was played with no network: what the worker does not keep
        // cannot be had.
        await assert.rejects(game.page.evaluate(() => fetch('not-kept.txt')));
    } finally {
        await game?.close();
        await env.close();
        rmSync(folder, { recursive: true, force: true });
    }
});

test('a new build is taken at the next load after the visit that found it, and the old build\'s cache goes', async () => {
    const folder = copyOfPage();
    const env = await startBrowser(folder);
    let game;
    try {
        const first = rewriteWorker(folder);
        // Each visit plays a few frames and stops: on a busy two-core
        // machine the game's software-drawn frames would starve the
        // browser's start of a worker for a minute, and what is tested here
        // is the worker's turn, not the machine's.
        game = await Game.open(env, { query: 'frames=30' });
        assert.deepEqual((await waitForOfflineCopy(game)).keys, [`flopyard-${first}`]);
        const marked = () => game.page.evaluate(() => document.documentElement.outerHTML.includes('second build'));

        // A new build on the server: another page, so another worker.
        const html = join(folder, 'index.html');
        writeFileSync(html, readFileSync(html, 'utf8').replace('</body>', '<!-- second build -->\n</body>'));
        const second = rewriteWorker(folder);
        assert.notEqual(second, first);

        // This visit still plays the build it has, while the new one is
        // fetched and takes over. (The page asks for that look at its first
        // frame, but in this headless browser a look asked for by the page
        // itself stays pending until one is asked for from outside, so the
        // test asks as well.)
        await game.reload();
        assert.equal(await marked(), false);
        await game.page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
        const tookOver = () => game.page.evaluate(async (build) => {
            const registration = await navigator.serviceWorker.getRegistration();
            return !registration.installing && !registration.waiting &&
                registration.active?.state === 'activated' && navigator.serviceWorker.controller !== null &&
                (await caches.keys()).includes(`flopyard-${build}`);
        }, second);
        // Two minutes, for a machine that is slow for other reasons.
        for (const end = Date.now() + 120000; !(await tookOver()); await game.page.waitForTimeout(100))
            assert.ok(Date.now() < end, 'the new build\'s worker takes over');
        assert.equal(await marked(), false, 'the game that plays is the build it loaded');

        // The next load is the new build's, from the new build's cache alone.
        await game.page.reload();
        for (const end = Date.now() + 60000; ; await game.page.waitForTimeout(100)) {
            assert.ok(Date.now() < end, 'the new build plays');
            const state = await game.page
                .evaluate(() => [document.documentElement.outerHTML.includes('second build'), window.Module?.firstFrameMs > 0])
                .catch(() => null); // a load that loads again
            if (state?.[0] && state[1]) break;
        }
        assert.deepEqual(await game.page.evaluate(() => caches.keys()), [`flopyard-${second}`]);
        assert.deepEqual(game.errors, []);
    } finally {
        await game?.close();
        await env.close();
        rmSync(folder, { recursive: true, force: true });
    }
});

test('the game stays inside the screen\'s safe area in both orientations, and its buttons take taps there', async () => {
    await play({ width: 400, height: 800, scale: 2, query: 'platform=android' }, async (game) => {
        // A phone tells of its insets with the window's size: a new size
        // (a rotation) comes with them.
        const fitsInside = async (viewport, insets) => {
            await game.cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
            await game.page.setViewportSize(viewport);
            const w = viewport.width - insets.left - insets.right, h = viewport.height - insets.top - insets.bottom;
            // The game's screen is the safe area, in device pixels.
            await game.waitForDump((d) => {
                const r = Game.object(d, 'Canvas')?.screenRect;
                return r && r[2] === 2 * w && r[3] === 2 * h;
            }, { what: `a ${2 * w}x${2 * h} screen` });
            const box = await game.page.evaluate(() => {
                const r = document.getElementById('canvas').getBoundingClientRect();
                return [r.left, r.top, r.width, r.height];
            });
            assert.deepEqual(box, [insets.left, insets.top, w, h]);
        };
        // A phone held upright: a notch at the top, the home indicator below.
        await fitsInside({ width: 390, height: 844 }, { top: 47, bottom: 34, left: 0, right: 0 });
        // On its side: the notch on the left.
        await fitsInside({ width: 844, height: 390 }, { top: 0, bottom: 21, left: 47, right: 47 });
        await game.waitGameSeconds(curtain);
        await game.tapElement(await game.dump(), 'Play');
        await game.waitForScene('SampleScene', 5000);
    });
});
