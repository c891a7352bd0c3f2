// The armed sandbox that the web benchmarks measure, set up the way a
// player does it: the video card closed by its X, then six ragdolls, ten
// guns and twenty props spawned through the menu with taps.
import { Game } from '../tests/web/harness.mjs';

// The middle of the video card's close button in page pixels: a square of
// 44 density-independent pixels, 12 from the top right corner (a density of
// one per 400 pixels of the screen's short side, at least 1).
async function closeButton(game) {
    const s = await game.screen();
    const density = Math.max(1, Math.min(s.width, s.height) / 400);
    const inset = (12 + 22) * density;
    return game.toPage([s.width - inset, s.height - inset]);
}

// What the yard holds: spawned objects (children of Trash) counted by kind.
export function spawnedKinds(dump) {
    const kinds = {};
    for (const o of dump.objects.filter((o) => /^Trash\/[^/]+$/.test(o.path))) {
        const kind = o.name.replace(/\(Clone\).*$/, '');
        kinds[kind] = (kinds[kind] || 0) + 1;
    }
    return kinds;
}

export const isFull = (kinds) =>
    kinds.RagdollBananaleft === 6 && kinds.RealGunR === 10 && kinds.BasketBall + kinds.RealBanana + kinds.Wood === 20;

// On a page opened on the sandbox (scene=SampleScene): waits for the video
// card and closes it (it comes up once, at 10 s, and takes every touch while
// it is up, so that the spawning taps all land), spawns the full set and
// closes the menu. Returns the spawned kinds.
export async function fillSandbox(game) {
    await game.waitForDump((d) => d.time >= 10.2, { timeout: 20000, what: 'the video card' });
    await game.tap(await closeButton(game));
    await game.tapElement(await game.dump(), 'MenuPanelOpen');
    await game.waitForDump((d) => Game.object(d, 'BananaHuman'), { what: 'the spawn menu' });
    const spawn = async (tab, button, times) => {
        let d = await game.dump();
        await game.tapElement(d, tab);
        d = await game.waitForDump((d) => Game.object(d, button), { what: button });
        const at = await game.centreOf(d, button);
        for (let k = 0; k < times; ++k) await game.tap(at);
    };
    await spawn('LivesPanelOpen', 'BananaHuman', 6);
    await spawn('GunsPanelOpen', 'GunnoObj', 10);
    await spawn('StuffPanelOpen', 'BasketBalll', 7);
    await spawn('StuffPanelOpen', 'BananaRealOne', 7);
    await spawn('ClothPanelOpen', 'Woodd', 6);
    await game.tapElement(await game.dump(), 'UnMenuPanel');
    return spawnedKinds(await game.dump());
}
