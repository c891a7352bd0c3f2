// The web build in a real browser, played with real touch events: the page
// opens on the main menu and draws it, fills the window and follows a
// rotation, picks the platform from what the browser reports, stops when
// told, keeps the screen on, lets sound start at the first touch, a tap on
// Play reaches the sandbox on either platform, no touch arrives as a mouse
// press too, a second finger works a joystick while the first stays down,
// the spawn menu puts a ragdoll in the yard, and the puzzle takes a swap.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Game, browserForThisFile } from './harness.mjs';

const play = browserForThisFile();

// The opening curtain takes presses for its first half second.
const curtain = 0.6;

test('the page opens on the main menu and draws it', async (t) => {
    await play({}, async (game) => {
        const firstFrame = await game.page.evaluate(() => Module.firstFrameMs);
        t.diagnostic(`navigation to the first frame: ${firstFrame.toFixed(0)} ms`);
        const d = await game.dump();
        assert.equal(d.scene, 'MainMenu');
        assert.ok(Game.object(d, 'Play'), 'the Play button');
        await game.waitFrames(5);
        // A drawn menu: sky, hills, title, buttons; not one flat colour.
        const picture = await game.pictureStats();
        assert.ok(picture.colours >= 40, `only ${picture.colours} colours`);
        assert.ok(picture.largestShare < 0.7, `one colour covers ${picture.largestShare}`);
        // Before its first picture the canvas is not shown (the status is).
        const shown = await game.page.evaluate(() => {
            const look = (state) => {
                document.body.dataset.state = state;
                return getComputedStyle(document.getElementById('canvas')).visibility;
            };
            const out = { loading: look('loading'), running: look('running') };
            return out;
        });
        assert.deepEqual(shown, { loading: 'hidden', running: 'visible' });
    });
});

test('the canvas fills the window in device pixels and follows a rotation', async () => {
    await play({ width: 360, height: 640, scale: 2 }, async (game) => {
        const fits = async (w, h) => {
            await game.waitForDump(
                (d) => {
                    const r = Game.object(d, 'Canvas')?.screenRect;
                    return r && r[2] === w && r[3] === h;
                },
                { what: `a ${w}x${h} screen` },
            );
            const s = await game.screen();
            assert.deepEqual([s.width, s.height], [w, h]);
        };
        await fits(720, 1280);
        await game.page.setViewportSize({ width: 640, height: 360 });
        await fits(1280, 720);
    });
});

test('the platform follows the pointer the browser reports', async () => {
    await play({ touch: true }, async (game) => assert.equal(await game.platform(), 'android'));
    await play({ touch: false }, async (game) => assert.equal(await game.platform(), 'desktop'));
    await play({ touch: true, query: 'platform=desktop' }, async (game) =>
        assert.equal(await game.platform(), 'desktop'),
    );
});

test('a frame limit in the address stops the loop and the page says so', async () => {
    await play({ query: 'frames=20' }, async (game) => {
        await game.page.waitForFunction(() => document.body.dataset.state === 'stopped');
        assert.equal(await game.frames(), 20);
        assert.match(await game.page.textContent('#status'), /stopped/);
    });
});

test('the screen stays on while the game runs, and again once the page is shown after a release', async () => {
    await play({}, async (game) => {
        const held = () =>
            game.page.evaluate(() => window.wakeLocks.filter((l) => !l.released && l.type === 'screen').length);
        await game.page.waitForFunction(() => window.wakeLocks.length > 0, null, { timeout: 5000 });
        await game.waitFrames(3);
        assert.equal(await held(), 1, 'one screen lock, held');
        // The browser lets go of the lock when the page is hidden; when it
        // is shown again the page asks again.
        await game.page.evaluate(() => Promise.all(window.wakeLocks.map((l) => l.release())));
        assert.equal(await held(), 0);
        await game.page.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
        await game.page.waitForFunction(() => window.wakeLocks.filter((l) => !l.released).length === 1, null, {
            timeout: 5000,
        });
        await game.waitFrames(3);
        assert.equal(await held(), 1, 'one screen lock again');
    });
});

test('sound waits for the first touch, and that touch\'s click is heard; a touch brings it back', async () => {
    await play({ query: 'scene=Match3' }, async (game) => {
        const state = () => game.page.evaluate(() => Module.SDL2?.audioContext?.state);
        await game.waitGameSeconds(curtain);
        assert.equal(await state(), 'suspended');
        assert.equal(await game.page.evaluate(() => window.audioPeak), 0, 'nothing reached the speakers');
        // The first gesture: the Hint button, whose click the game mixes.
        await game.tapElement(await game.dump(), 'ButtonHint');
        await game.page.waitForFunction(() => Module.SDL2.audioContext.state === 'running');
        await game.page.waitForFunction(() => window.audioPeak > 0.01, null, { timeout: 5000 });
        // A phone's browser stops the sound while something else has the
        // speakers; the next touch starts it again, however many came before.
        await game.tap({ x: 5, y: 5 });
        await game.page.evaluate(() => Module.SDL2.audioContext.suspend());
        assert.equal(await state(), 'suspended');
        await game.tap({ x: 5, y: 5 });
        await game.page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 });
    });
});

test('a tap on Play reaches the sandbox, as a touch on android and as the mouse on the desktop', async () => {
    for (const platform of ['android', 'desktop']) {
        await play({ query: `platform=${platform}` }, async (game) => {
            await game.waitGameSeconds(curtain);
            await game.tapElement(await game.dump(), 'Play');
            await game.waitForScene('SampleScene', 5000);
        });
    }
});

test('a touch never arrives as a mouse press too', async () => {
    for (const platform of ['android', 'desktop']) {
        await play({ query: `platform=${platform}` }, async (game) => {
            await game.page.evaluate(() => {
                window.mouseEvents = 0;
                for (const type of ['mousedown', 'mouseup', 'click'])
                    window.addEventListener(type, () => ++window.mouseEvents, true);
            });
            await game.tap({ x: 30, y: 200 });
            await game.drag(0, { x: 100, y: 200 }, { x: 200, y: 220 }, { steps: 4 });
            await game.waitFrames(5);
            assert.equal(await game.page.evaluate(() => window.mouseEvents), 0, `on ${platform}`);
        });
    }
});

test('the spawn menu puts a ragdoll in the yard', async () => {
    await play({ query: 'scene=SampleScene' }, async (game) => {
        await game.waitGameSeconds(curtain);
        await game.tapElement(await game.dump(), 'MenuPanelOpen');
        const menu = await game.waitForDump((d) => Game.object(d, 'BananaHuman'), { what: 'the spawn menu' });
        await game.tapElement(menu, 'BananaHuman');
        const d = await game.waitForDump(
            (d) => d.objects.some((o) => /^Trash\/[^/]*\(Clone\)$/.test(o.path) && o.path.includes('Ragdoll')),
            { what: 'a ragdoll beneath Trash' },
        );
        const parts = d.objects.filter((o) => o.path.startsWith('Trash/') && o.tag === 'Player');
        assert.ok(parts.length >= 5, `${parts.length} ragdoll parts`);
    });
});

test('a second finger works the joystick while the first stays down', async () => {
    await play({ query: 'scene=Demo' }, async (game) => {
        await game.waitGameSeconds(curtain);
        const d = await game.dump();
        const knob = await game.centreOf(d, 'Canvas/Joystick');
        const [, , w] = Game.object(d, 'Canvas/Joystick').screenRect;
        const reach = w / (await game.screen()).ratio / 2;
        const axes = async () => {
            const j = Game.object(await game.dump(), 'Canvas/Joystick').behaviours.Joystick;
            return [j.Horizontal, j.Vertical];
        };
        await game.down(0, { x: 600, y: 120 });
        await game.waitFrames(2);
        await game.drag(1, knob, { x: knob.x + reach, y: knob.y }, { steps: 6, hold: true });
        const [h, v] = await axes();
        assert.ok(h > 0.8 && Math.abs(v) < 0.2, `axes ${h}, ${v} pushed right`);
        await game.drag(1, { x: knob.x + reach, y: knob.y }, { x: knob.x, y: knob.y - reach }, { steps: 6, hold: true });
        const [h2, v2] = await axes();
        assert.ok(v2 > 0.8 && Math.abs(h2) < 0.2, `axes ${h2}, ${v2} pushed up`);
        await game.up(1);
        await game.up(0);
        await game.waitFrames(3);
        assert.deepEqual(await axes(), [0, 0]);
    });
});

// The board from the pieces' cells: board[i][j], i along x, j up.
function board(dump) {
    const cells = [];
    for (const o of dump.objects) {
        const p = o.behaviours.PieceController;
        if (!p || !o.path.startsWith('container/')) continue;
        const i = Math.round(p.DesiredPosition[0] + 4.5);
        const j = Math.round(p.DesiredPosition[1] + 4.5);
        (cells[i] ??= [])[j] = { variety: p.Variety, position: p.DesiredPosition };
    }
    return cells;
}

// A swap of neighbours that makes a run of three, or null.
function findMove(cells) {
    const n = cells.length;
    const at = (g, i, j) => (i >= 0 && j >= 0 && i < n && j < n ? g[i][j] : -1);
    const runAt = (g, i, j) => {
        const v = g[i][j];
        let h = 1, w = 1;
        for (let k = i - 1; at(g, k, j) === v; --k) ++h;
        for (let k = i + 1; at(g, k, j) === v; ++k) ++h;
        for (let k = j - 1; at(g, i, k) === v; --k) ++w;
        for (let k = j + 1; at(g, i, k) === v; ++k) ++w;
        return h >= 3 || w >= 3;
    };
    for (let i = 0; i < n; ++i)
        for (let j = 0; j < n; ++j)
            for (const [di, dj] of [[1, 0], [0, 1]]) {
                if (i + di >= n || j + dj >= n) continue;
                const g = cells.map((col) => col.map((c) => c.variety));
                [g[i][j], g[i + di][j + dj]] = [g[i + di][j + dj], g[i][j]];
                if (runAt(g, i, j) || runAt(g, i + di, j + dj)) return [cells[i][j], cells[i + di][j + dj]];
            }
    return null;
}

test('the puzzle takes a swap', async () => {
    await play({ query: 'scene=Match3' }, async (game) => {
        await game.waitGameSeconds(curtain);
        const before = await game.dump();
        const puzzle = Game.object(before, 'Match3').behaviours.Match3;
        assert.equal(puzzle.movesRemaining, 25);
        const move = findMove(board(before));
        assert.ok(move, 'the board offers a move');
        const from = await game.worldToPage(before, move[0].position);
        const to = await game.worldToPage(before, move[1].position);
        await game.drag(0, from, to);
        const d = await game.waitForDump((d) => Game.object(d, 'Match3').behaviours.Match3.movesRemaining === 24, {
            what: 'the move to be taken',
        });
        assert.ok(Game.object(d, 'Match3').behaviours.Match3.currentPlayerScore >= 20);
    });
});
