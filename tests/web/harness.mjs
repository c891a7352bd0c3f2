// Plays the web build in the system's Chromium, the way a phone's player
// does: real touch events through the DevTools protocol (Input.
// dispatchTouchEvent), several fingers at once, one step per game frame.
// The game is read through the page's hooks: the state dump (the same JSON
// as --dump), the frame times and the platform.
//
// Screen positions in the game are pixels from the lower left of the canvas
// (which sits inside the screen's safe area); the browser takes CSS pixels
// from the page's top left. `Game.toPage` converts, so tests aim
// with what the dump says (an interface element's `screenRect`, a world
// object's position through the camera).
import { accessSync, constants } from 'node:fs';
import { delimiter, join, resolve } from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from '../../web/serve.mjs';

const repo = resolve(fileURLToPath(import.meta.url), '../../..');

// The chromium on PATH (or FLOPYARD_CHROMIUM): no browser is downloaded.
export function findChromium() {
    if (process.env.FLOPYARD_CHROMIUM) return process.env.FLOPYARD_CHROMIUM;
    for (const dir of (process.env.PATH || '').split(delimiter)) {
        for (const name of ['chromium', 'chromium-browser']) {
            const file = join(dir, name);
            try {
                accessSync(file, constants.X_OK);
                return file;
            } catch {}
        }
    }
    throw new Error('no chromium on PATH (scripts/test --web installs Debian\'s)');
}

// One server and one browser for a whole test file.
export async function startBrowser(folder = process.env.FLOPYARD_WEB_DIR || join(repo, 'build-web')) {
    const server = await serve(folder, 0);
    const browser = await chromium.launch({
        executablePath: findChromium(),
        headless: true,
        args: [
            '--disable-gpu',
            '--disable-quic',
            '--no-first-run',
            '--disable-background-networking',
            '--disable-component-update',
            '--disable-sync',
        ],
    });
    return {
        server,
        browser,
        async close() {
            await browser.close();
            await server.close();
        },
    };
}

// Plays `body` on a fresh page of `env` and closes it; the page must log no
// error.
export async function play(env, options, body) {
    const game = await Game.open(env, options);
    try {
        await body(game);
        if (game.errors.length) throw new Error(`console errors: ${JSON.stringify(game.errors)}`);
    } finally {
        await game.close();
    }
}

// One server and browser for the test file that calls this (started before
// its first test, closed after its last); returns `play(options, body)` on
// them.
export function browserForThisFile() {
    let env;
    before(async () => {
        env = await startBrowser();
    });
    after(async () => {
        await env?.close();
    });
    return (options, body) => play(env, options, body);
}

export class Game {
    // Opens the page. `query` is the address's query ("scene=Match3");
    // `touch` makes a touch-first phone (coarse pointer, touch events);
    // `throttle` slows the page's processor that many times from before it
    // loads (the DevTools protocol's CPU throttling), as a phone's is.
    // `init` runs in the page before any of its own scripts (to take a
    // browser feature away, say).
    static async open(env, { query = '', width = 800, height = 450, scale = 1, touch = true, throttle = 1, init = null } = {}) {
        const context = await env.browser.newContext({
            viewport: { width, height },
            deviceScaleFactor: scale,
            hasTouch: touch,
            isMobile: touch,
        });
        if (init) await context.addInitScript(init);
        return Game.openIn(context, env.server.url + (query ? '?' + query : ''), { throttle });
    }

    // Opens the page at `url` in a browser context made elsewhere (a
    // persistent one, say); closing the game closes the context.
    static async openIn(context, url, { throttle = 1 } = {}) {
        // Headless Chromium lets any page play sound (and counts the page
        // as activated from the start); a phone's browser holds an audio
        // context until the page has had a gesture. The same rule, kept
        // here: the gestures that activate a page are a key, a mouse
        // press, a touch's end or a pen's or finger's pointer lifting.
        await context.addInitScript(() => {
            let activated = false;
            const activate = (e) => {
                if (e.isTrusted && !(e.type === 'pointerup' && e.pointerType === 'mouse')) activated = true;
            };
            for (const type of ['keydown', 'mousedown', 'pointerup', 'touchend'])
                window.addEventListener(type, activate, true);
            // The loudest sample the page has handed to the speakers.
            window.audioPeak = 0;
            const onProcess = Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, 'onaudioprocess');
            const createProcessor = BaseAudioContext.prototype.createScriptProcessor;
            BaseAudioContext.prototype.createScriptProcessor = function (...args) {
                const node = createProcessor.apply(this, args);
                Object.defineProperty(node, 'onaudioprocess', {
                    get: () => onProcess.get.call(node),
                    set: (handler) =>
                        onProcess.set.call(node, (e) => {
                            handler(e);
                            for (let c = 0; c < e.outputBuffer.numberOfChannels; ++c)
                                for (const v of e.outputBuffer.getChannelData(c))
                                    if (Math.abs(v) > window.audioPeak) window.audioPeak = Math.abs(v);
                        }),
                });
                return node;
            };
            // Every screen wake lock the page has asked for.
            window.wakeLocks = [];
            if (navigator.wakeLock) {
                const request = navigator.wakeLock.request.bind(navigator.wakeLock);
                navigator.wakeLock.request = async (type) => {
                    const lock = await request(type);
                    window.wakeLocks.push(lock);
                    return lock;
                };
            }
            const Real = window.AudioContext;
            window.AudioContext = class extends Real {
                constructor(...args) {
                    super(...args);
                    if (!activated) super.suspend();
                }
                resume() {
                    return activated ? super.resume() : new Promise(() => {});
                }
            };
        });
        const page = context.pages()[0] || (await context.newPage());
        const cdp = await context.newCDPSession(page);
        if (throttle > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
        const game = new Game(context, page);
        page.on('console', (m) => {
            if (m.type() === 'error') game.errors.push(m.text());
        });
        page.on('pageerror', (e) => game.errors.push(String(e)));
        page.on('response', (r) => {
            if (r.status() >= 400) game.errors.push(`${r.status()} ${r.url()}`);
        });
        game.navigatedAt = Date.now();
        await page.goto(url);
        await game.waitForFirstFrame({ timeout: 20000 * throttle });
        game.cdp = cdp;
        return game;
    }

    async waitForFirstFrame({ timeout = 20000 } = {}) {
        await this.page.waitForFunction(() => window.Module && Module.firstFrameMs > 0, null, { timeout });
    }
    // Loads the page again and waits for the game's first frame.
    async reload() {
        this.navigatedAt = Date.now();
        await this.page.reload();
        await this.waitForFirstFrame();
    }

    constructor(context, page) {
        this.context = context;
        this.page = page;
        this.errors = [];
        this.fingers = new Map(); // id → {x, y} in CSS pixels
    }

    async close() {
        await this.context.close();
    }
    // Slows the page's processor `rate` times from now on (1: full speed).
    async throttle(rate) {
        await this.cdp.send('Emulation.setCPUThrottlingRate', { rate });
    }

    // --- reading the game ------------------------------------------------

    async dump() {
        return JSON.parse(await this.page.evaluate(() => Module.flopyardDump()));
    }
    async frameTimes() {
        return this.page.evaluate(() => Module.flopyardFrameTimes());
    }
    async platform() {
        return this.page.evaluate(() => Module.flopyardPlatform());
    }
    async frames() {
        return (await this.frameTimes()).frames;
    }
    // Resolves once `n` more game frames have run.
    async waitFrames(n = 1, { timeout = 30000 } = {}) {
        const target = (await this.frames()) + n;
        await this.page.waitForFunction((t) => Module.flopyardFrameTimes().frames >= t, target, {
            polling: 'raf',
            timeout,
        });
    }
    // Polls the dump until `test(dump)` holds; returns that dump.
    async waitForDump(test, { timeout = 10000, what = 'the game state' } = {}) {
        const end = Date.now() + timeout;
        let d;
        do {
            d = await this.dump();
            if (test(d)) return d;
            await this.page.waitForTimeout(50);
        } while (Date.now() < end);
        throw new Error(`timed out waiting for ${what}; scene ${d.scene}, frame ${d.frame}`);
    }
    async waitForScene(name, timeout = 10000) {
        return this.waitForDump((d) => d.scene === name, { timeout, what: `scene ${name}` });
    }
    // Seconds of game time, waited for in the browser.
    async waitGameSeconds(s) {
        const start = (await this.dump()).time;
        return this.waitForDump((d) => d.time >= start + s, { timeout: s * 1000 + 10000, what: `${s} s of game time` });
    }

    // The object with this path, or the first active one with this name.
    static object(dump, nameOrPath) {
        return (
            dump.objects.find((o) => o.path === nameOrPath) ||
            dump.objects.find((o) => o.name === nameOrPath && o.active) ||
            null
        );
    }

    // --- aiming ------------------------------------------------------------

    // The canvas's size in device pixels, which is the game's screen, and
    // where the canvas's top left corner is on the page, in CSS pixels (off
    // the corner when the screen has safe-area insets).
    async screen() {
        return this.page.evaluate(() => {
            const box = Module.canvas.getBoundingClientRect();
            return {
                width: Module.canvas.width,
                height: Module.canvas.height,
                ratio: window.devicePixelRatio,
                left: box.left,
                top: box.top,
            };
        });
    }
    // Game screen pixels (from the lower left) to page CSS pixels.
    async toPage([x, y]) {
        const s = await this.screen();
        return { x: s.left + x / s.ratio, y: s.top + (s.height - y) / s.ratio };
    }
    // The centre of an interface element, in page pixels.
    async centreOf(dump, nameOrPath) {
        const o = Game.object(dump, nameOrPath);
        if (!o || !o.screenRect) throw new Error(`no interface element ${nameOrPath} in ${dump.scene}`);
        const [x, y, w, h] = o.screenRect;
        return this.toPage([x + w / 2, y + h / 2]);
    }
    // Page pixels to a world position, through the main camera.
    async pageToWorld(dump, p) {
        const cam = dump.objects.find((o) => o.tag === 'MainCamera');
        const c = cam.behaviours.Camera;
        const s = await this.screen();
        const x = (p.x - s.left) * s.ratio, y = s.height - (p.y - s.top) * s.ratio;
        const unit = s.height / (2 * c.orthographicSize); // pixels per world unit
        return [cam.position[0] + (x - s.width / 2) / unit, cam.position[1] + (y - s.height / 2) / unit];
    }
    // A world position to page pixels, through the main camera (orthographic).
    async worldToPage(dump, [wx, wy]) {
        const cam = dump.objects.find((o) => o.tag === 'MainCamera');
        const c = cam.behaviours.Camera;
        const s = await this.screen();
        const halfH = c.orthographicSize;
        const halfW = (halfH * s.width) / s.height;
        const x = ((wx - cam.position[0]) / halfW + 1) * 0.5 * s.width;
        const y = ((wy - cam.position[1]) / halfH + 1) * 0.5 * s.height;
        return this.toPage([x, y]);
    }

    // --- touching ----------------------------------------------------------

    async sendTouches(type) {
        const touchPoints = [...this.fingers].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 4, radiusY: 4, force: 1 }));
        await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
    }
    // Puts finger `id` down at page position `p`.
    async down(id, p) {
        this.fingers.set(id, { x: p.x, y: p.y });
        await this.sendTouches('touchStart');
    }
    async move(id, p) {
        this.fingers.set(id, { x: p.x, y: p.y });
        await this.sendTouches('touchMove');
    }
    async up(id) {
        this.fingers.delete(id);
        await this.sendTouches('touchEnd');
    }
    // Puts finger `id` down at `p` and moves it by a pixel a frame later:
    // on android the sandbox's hand picks a body at a finger's first move,
    // so this takes hold of what is under `p`.
    async press(id, p) {
        await this.down(id, p);
        await this.waitFrames(1);
        await this.move(id, { x: p.x + 1, y: p.y });
        await this.waitFrames(2);
    }
    // A tap: down, a frame, up, a frame.
    async tap(p) {
        await this.down(0, p);
        await this.waitFrames(2);
        await this.up(0);
        await this.waitFrames(2);
    }
    async tapElement(dump, nameOrPath) {
        await this.tap(await this.centreOf(dump, nameOrPath));
    }
    // Moves finger `id` from `from` to `to` in `steps` frames, the finger
    // already down or put down first; lifts it at the end unless `hold`.
    async drag(id, from, to, { steps = 12, hold = false } = {}) {
        if (!this.fingers.has(id)) {
            await this.down(id, from);
            await this.waitFrames(1);
        }
        for (let k = 1; k <= steps; ++k) {
            const t = k / steps;
            await this.move(id, { x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t });
            await this.waitFrames(1);
        }
        if (!hold) {
            await this.up(id);
            await this.waitFrames(2);
        }
    }
    // Two fingers about `centre`, `from` apart to `to` apart, horizontally.
    async pinch(centre, from, to, { steps = 12 } = {}) {
        await this.down(0, { x: centre.x - from / 2, y: centre.y });
        await this.down(1, { x: centre.x + from / 2, y: centre.y });
        await this.waitFrames(1);
        for (let k = 1; k <= steps; ++k) {
            const d = from + ((to - from) * k) / steps;
            this.fingers.set(0, { x: centre.x - d / 2, y: centre.y });
            await this.move(1, { x: centre.x + d / 2, y: centre.y });
            await this.waitFrames(1);
        }
        await this.up(1);
        await this.up(0);
        await this.waitFrames(2);
    }

    // --- looking -----------------------------------------------------------

    // What the canvas shows, summed up in the page: how many distinct
    // colours (to 4 bits a channel) and the largest share one colour covers.
    async pictureStats() {
        const png = (await this.page.screenshot()).toString('base64');
        return this.page.evaluate(async (data) => {
            const img = new Image();
            img.src = 'data:image/png;base64,' + data;
            await img.decode();
            const c = document.createElement('canvas');
            c.width = img.width;
            c.height = img.height;
            const g = c.getContext('2d');
            g.drawImage(img, 0, 0);
            const px = g.getImageData(0, 0, c.width, c.height).data;
            const counts = new Map();
            for (let i = 0; i < px.length; i += 4) {
                const key = ((px[i] >> 4) << 8) | ((px[i + 1] >> 4) << 4) | (px[i + 2] >> 4);
                counts.set(key, (counts.get(key) || 0) + 1);
            }
            return { colours: counts.size, largestShare: Math.max(...counts.values()) / (px.length / 4) };
        }, png);
    }
}
