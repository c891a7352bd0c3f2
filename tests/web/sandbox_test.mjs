// The sandbox in a real browser, played with real touch events: one finger
// drags a prop (on either platform), pans the camera on the background, two
// fingers pinch its size, a gun held by the first finger turns with the
// joystick worked by a second, the flip changes the side new things face and
// the bin empties the yard, time stops, steps and slows by the keyboard
// and by touch, and a long press (or a right click) opens the menu on a
// thing. Everything is read from the state dump.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Game, browserForThisFile } from './harness.mjs';

const play = browserForThisFile();

// The opening curtain takes presses for its first half second; the video ad
// card covers the sandbox at 10 s, so every test is done well before that.
const curtain = 0.6;

async function openSandbox(game) {
    await game.waitGameSeconds(curtain);
}

// Spawns `times` of `button` from the category `tab` through the menu, and
// closes the menu; returns the dump with the last of them beneath Trash.
async function spawn(game, tab, button, times = 1) {
    let d = await game.dump();
    if (!Game.object(d, 'MenuPanel')) {
        await game.tapElement(d, 'MenuPanelOpen');
        d = await game.waitForDump((d) => Game.object(d, tab), { what: 'the spawn menu' });
    }
    const before = things(d).length;
    await game.tapElement(d, tab);
    d = await game.waitForDump((d) => Game.object(d, button), { what: button });
    for (let k = 0; k < times; ++k) await game.tapElement(d, button);
    await game.tapElement(d, 'UnMenuPanel');
    return game.waitForDump((d) => things(d).length >= before + times && !Game.object(d, 'MenuPanel'), {
        what: `${times} ${button} beneath Trash`,
    });
}

// What the player spawned: the objects right beneath Trash.
function things(dump) {
    return dump.objects.filter((o) => /^Trash\/[^/]+$/.test(o.path));
}
function thing(dump, prefix) {
    return things(dump).find((o) => o.name.startsWith(prefix));
}
function camera(dump) {
    return dump.objects.find((o) => o.tag === 'MainCamera');
}
function hand(dump) {
    return camera(dump).behaviours.DragPlayer;
}
const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1]);
// The difference of two angles in degrees, in -180..180.
const turn = (a, b) => ((((a - b) % 360) + 540) % 360) - 180;

// Waits until what `prefix` names lies still beneath Trash; returns the dump.
function settled(game, prefix) {
    return game.waitForDump(
        (d) => {
            const o = thing(d, prefix);
            const v = o?.behaviours.Rigidbody2D.velocity;
            return v && Math.hypot(v[0], v[1]) < 0.05 && o.position[1] < 1;
        },
        { what: `${prefix} at rest` },
    );
}

test('one finger drags a plank through the air and lets it go, on either platform', async () => {
    for (const platform of ['android', 'desktop']) {
        await play({ query: `scene=SampleScene&platform=${platform}` }, async (game) => {
            await openSandbox(game);
            await spawn(game, 'ClothPanelOpen', 'Woodd');
            let d = await settled(game, 'Wood');
            const start = thing(d, 'Wood').position;
            const from = await game.worldToPage(d, start);
            const to = { x: from.x - 150, y: from.y - 120 };
            await game.press(0, from);
            // On android the frame that picks has already panned by the
            // finger's first move (the camera controller runs first); from
            // then on the view keeps still.
            d = await game.dump();
            assert.ok(hand(d).isdragging, `${platform}: the press took the plank`);
            const view = camera(d).position;
            const target = await game.pageToWorld(d, to);
            await game.drag(0, from, to, { steps: 10, hold: true });
            await game.waitFrames(15);
            d = await game.dump();
            const held = thing(d, 'Wood').position;
            assert.ok(hand(d).isdragging, `${platform}: the plank is held`);
            assert.ok(distance(held, target) < 0.5, `${platform}: the plank at ${held}, the finger ${target}`);
            assert.ok(distance(start, held) > 3, `${platform}: the plank moved from ${start} to ${held}`);
            assert.deepEqual(camera(d).position, view, `${platform}: the view keeps still while a body is held`);
            await game.up(0);
            d = await game.waitForDump((d) => thing(d, 'Wood').position[1] < held[1] - 0.5, {
                what: 'the plank to fall once let go',
            });
            assert.equal(hand(d).isdragging, false);
        });
    }
});

test('one finger on the sky pans the camera, in portrait', async () => {
    await play({ query: 'scene=SampleScene', width: 390, height: 844, scale: 2 }, async (game) => {
        await openSandbox(game);
        let d = await game.dump();
        const start = camera(d).position;
        const from = { x: 250, y: 330 };
        const to = { x: 130, y: 400 };
        const a = await game.pageToWorld(d, from);
        const b = await game.pageToWorld(d, to);
        await game.drag(0, from, to, { steps: 8 });
        d = await game.dump();
        const moved = [camera(d).position[0] - start[0], camera(d).position[1] - start[1]];
        // The world under the finger stays under it: the view moves the
        // other way by as much as the finger did.
        const want = [a[0] - b[0], a[1] - b[1]];
        assert.ok(distance(moved, want) < 0.05 * Math.hypot(...want), `moved ${moved}, wanted ${want}`);
        assert.equal(hand(d).isdragging, false, 'nothing was picked in the sky');
    });
});

test('two fingers pinch the camera\'s size out and back in', async () => {
    await play({ query: 'scene=SampleScene' }, async (game) => {
        await openSandbox(game);
        const size = async () => camera(await game.dump()).behaviours.Camera.orthographicSize;
        const start = await size();
        // Fingers closing to half their distance show twice as much.
        await game.pinch({ x: 400, y: 170 }, 240, 120);
        const out = await size();
        assert.ok(Math.abs(out / start - 2) < 0.1, `size ${start} → ${out}`);
        await game.pinch({ x: 400, y: 170 }, 100, 250);
        const back = await size();
        assert.ok(Math.abs(back / out - 0.4) < 0.03, `size ${out} → ${back}`);
    });
});

test('a held gun turns with the joystick worked by a second finger', async () => {
    await play({ query: 'scene=SampleScene' }, async (game) => {
        await openSandbox(game);
        await spawn(game, 'GunsPanelOpen', 'GunnoObj');
        let d = await settled(game, 'RealGun');
        assert.equal(Game.object(d, 'Canvas/Joystick').active, false, 'the joystick waits hidden');
        // Take it by the middle of its barrel's box, wherever it lies.
        const gun = thing(d, 'RealGun');
        const r = (gun.rotation * Math.PI) / 180;
        const [ox, oy] = gun.behaviours.BoxCollider2D.offset;
        const grip = [
            gun.position[0] + ox * Math.cos(r) - oy * Math.sin(r),
            gun.position[1] + ox * Math.sin(r) + oy * Math.cos(r),
        ];
        const from = await game.worldToPage(d, grip);
        await game.press(0, from);
        await game.drag(0, from, { x: from.x + 60, y: from.y - 150 }, { steps: 6, hold: true });
        d = await game.waitForDump((d) => Game.object(d, 'Canvas/Joystick').active, { what: 'the joystick' });
        assert.equal(hand(d).thinggg, gun.name);
        assert.equal(thing(d, 'RealGun').behaviours.Rigidbody2D.freezeRotation, true);
        const angle = async () => thing(await game.dump(), 'RealGun').rotation;
        // The stick at rest aims straight up.
        await game.waitFrames(2);
        assert.ok(Math.abs(turn(await angle(), 90)) < 1, `at rest ${await angle()}`);
        const stick = Game.object(d, 'Canvas/Joystick');
        const knob = await game.centreOf(d, 'Canvas/Joystick');
        const reach = stick.screenRect[2] / (await game.screen()).ratio / 2;
        const right = { x: knob.x + reach, y: knob.y };
        await game.drag(1, knob, right, { steps: 5, hold: true });
        await game.waitFrames(2);
        assert.ok(Math.abs(turn(await angle(), 0)) < 5, `pushed right ${await angle()}`);
        await game.drag(1, right, { x: knob.x, y: knob.y + reach }, { steps: 5, hold: true });
        await game.waitFrames(2);
        assert.ok(Math.abs(turn(await angle(), -90)) < 5, `pushed down ${await angle()}`);
        assert.ok(hand(await game.dump()).isdragging, 'the first finger still holds the gun');
        await game.up(1);
        await game.up(0);
        d = await game.waitForDump((d) => !Game.object(d, 'Canvas/Joystick').active, {
            what: 'the joystick to hide',
        });
        assert.equal(thing(d, 'RealGun').behaviours.Rigidbody2D.freezeRotation, false);
    });
});

test('the flip changes the side new things face, and the bin empties the yard', async () => {
    await play({ query: 'scene=SampleScene' }, async (game) => {
        await openSandbox(game);
        const ui = (d) => Game.object(d, 'UIStuff').behaviours.UIStuff;
        const picture = (d) => Game.object(d, 'Canvas/MenuPanel/Lives/BananaHuman/BananaHumanPic');
        let d = await spawn(game, 'GunsPanelOpen', 'GunnoObj');
        assert.ok(thing(d, 'RealGunR').behaviours.Gun, 'a gun facing right');
        assert.equal(ui(d).rescaleobj, 2);
        const facing = Math.sign(picture(d).scale[0]);
        await game.tapElement(d, 'Rechanger');
        d = await game.waitForDump((d) => ui(d).rescaleobj === 1, { what: 'the flip' });
        assert.equal(Math.sign(picture(d).scale[0]), -facing, 'the menu\'s ragdoll faces the other way');
        d = await spawn(game, 'GunsPanelOpen', 'GunnoObj');
        assert.ok(thing(d, 'RealGunL')?.behaviours.Gunl, 'a gun facing left');
        await spawn(game, 'LivesPanelOpen', 'BananaHuman');
        d = await game.dump();
        assert.ok(things(d).length >= 3 && ui(d).amount === 1);
        await game.tapElement(d, 'TakeOutTheTrash');
        d = await game.waitForDump((d) => things(d).length === 0, { what: 'an empty yard' });
        assert.equal(ui(d).amount, 0);
        assert.ok(!d.objects.some((o) => o.path.startsWith('Trash/')), 'nothing is left beneath Trash');
    });
});

test('P pauses and the period steps on a desktop; the time buttons work by touch on a phone', async () => {
    const control = (d) => Game.object(d, 'TimeControl').behaviours.TimeControl;
    await play({ query: 'scene=SampleScene&platform=desktop', touch: false }, async (game) => {
        await openSandbox(game);
        await game.page.keyboard.press('KeyP');
        let d = await game.waitForDump((d) => control(d).paused, { what: 'the pause by P' });
        await game.waitFrames(5);
        d = await game.dump();
        const held = d.time;
        await game.waitFrames(10);
        assert.equal((await game.dump()).time, held, 'paused, game time stands still');
        await game.page.keyboard.press('Period');
        d = await game.waitForDump((d) => d.time > held, { what: 'one step by the period' });
        await game.waitFrames(10);
        d = await game.dump();
        assert.ok(Math.abs(d.time - held - 0.02) < 1e-4, `one step of 0.02 s, not ${d.time - held}`);
        await game.page.keyboard.press('KeyP');
        await game.waitForDump((d) => !control(d).paused && d.time > held + 0.1, { what: 'time running again' });
    });
    await play({ query: 'scene=SampleScene&platform=android' }, async (game) => {
        await openSandbox(game);
        let d = await game.dump();
        await game.tapElement(d, 'SlowMotion');
        d = await game.waitForDump((d) => control(d).timeScale === 0.5, { what: 'half speed' });
        await game.tapElement(d, 'Pause');
        d = await game.waitForDump((d) => control(d).paused && Game.object(d, 'StepFrame'), {
            what: 'the pause and its step button',
        });
        const held = d.time;
        await game.tapElement(d, 'StepFrame');
        d = await game.waitForDump((d) => d.time > held, { what: 'one step by touch' });
        assert.ok(Math.abs(d.time - held - 0.02) < 1e-4);
        await game.tapElement(d, 'Pause');
        await game.waitForDump((d) => !control(d).paused && !Game.object(d, 'StepFrame'), {
            what: 'running, the step button hidden',
        });
    });
});

test('a long press on a thing opens its menu on a phone, a right click on a desktop, and its items act on that thing', async () => {
    const menu = (d) => Game.object(d, 'ThingMenu').behaviours.ThingMenu;
    await play({ query: 'scene=SampleScene&platform=android' }, async (game) => {
        await openSandbox(game);
        await spawn(game, 'ClothPanelOpen', 'Woodd');
        let d = await settled(game, 'Wood');
        const plank = thing(d, 'Wood');
        const at = await game.worldToPage(d, plank.position);
        // A real finger held still for over half a second.
        await game.down(0, at);
        d = await game.waitForDump((d) => menu(d).open, { what: 'the menu on the plank' });
        await game.up(0);
        assert.equal(menu(d).target, plank.path);
        await game.tapElement(d, 'Freeze');
        d = await game.waitForDump((d) => thing(d, 'Wood').behaviours.Frozen && !menu(d).open, {
            what: 'the plank frozen and the menu closed',
        });
        // Frozen, it hangs where it is while time runs.
        const still = thing(d, 'Wood').position;
        await game.waitFrames(20);
        assert.deepEqual(thing(await game.dump(), 'Wood').position, still);
    });
    await play({ query: 'scene=SampleScene&platform=desktop', touch: false }, async (game) => {
        await openSandbox(game);
        await spawn(game, 'ClothPanelOpen', 'Woodd');
        let d = await settled(game, 'Wood');
        const at = await game.worldToPage(d, thing(d, 'Wood').position);
        await game.page.mouse.click(at.x, at.y, { button: 'right' });
        d = await game.waitForDump((d) => menu(d).open, { what: 'the menu by a right click' });
        assert.equal(hand(d).isdragging, false, 'a right click takes no hold');
        const [x, y, w, h] = Game.object(d, 'Delete').screenRect;
        const del = await game.toPage([x + w / 2, y + h / 2]);
        await game.page.mouse.click(del.x, del.y);
        await game.waitForDump((d) => !thing(d, 'Wood') && !menu(d).open, { what: 'the plank deleted' });
    });
});
