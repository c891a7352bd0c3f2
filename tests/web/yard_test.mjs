// The kept yard in the browser: the spawn menu's SaveYard puts the yard in
// the page's storage (IndexedDB), and the next load of the page starts the
// sandbox with it; LoadYard then brings it back after a clear. The page
// says how long its storage took to read and to write.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Game, browserForThisFile } from './harness.mjs';

const play = browserForThisFile();

// The opening curtain takes presses for its first half second.
const curtain = 0.6;

const things = (d) => d.objects.filter((o) => /^Trash\/[^/]+$/.test(o.path)).map((o) => o.name);

test('a yard kept in the page is there at its next load, and loads back after a clear', async () => {
    await play({ query: 'scene=SampleScene' }, async (game) => {
        await game.waitGameSeconds(curtain);
        assert.deepEqual(things(await game.dump()), []);
        await game.tapElement(await game.dump(), 'MenuPanelOpen');
        let d = await game.waitForDump((d) => Game.object(d, 'BananaHuman'), { what: 'the spawn menu' });
        await game.tapElement(d, 'BananaHuman');
        d = await game.waitForDump((d) => things(d).length === 1, { what: 'a figure in the yard' });
        await game.tapElement(d, 'SaveYard');
        await game.page.waitForFunction(() => Module.keptWriteMs >= 0, null, { timeout: 10000 });
        const written = await game.page.evaluate(() => Module.keptWriteMs);
        const kept = things(await game.dump());

        await game.reload();
        d = await game.waitForDump((d) => things(d).length === kept.length, {
            what: 'the kept yard after the page loaded again',
        });
        assert.deepEqual(things(d), kept);
        const read = await game.page.evaluate(() => Module.keptReadMs);
        assert.ok(read >= 0, `read the storage in ${read} ms`);

        await game.waitGameSeconds(curtain);
        await game.tapElement(d, 'TakeOutTheTrash');
        d = await game.waitForDump((d) => things(d).length === 0, { what: 'the yard cleared' });
        await game.tapElement(d, 'MenuPanelOpen');
        d = await game.waitForDump((d) => Game.object(d, 'LoadYard')?.active, { what: 'the spawn menu' });
        await game.tapElement(d, 'LoadYard');
        d = await game.waitForDump((d) => things(d).length === kept.length, { what: 'the yard loaded' });
        assert.deepEqual(things(d), kept);
        console.log(`kept yard: written to the page's storage in ${written.toFixed(1)} ms, ` +
                    `read in ${read.toFixed(1)} ms`);
    });
});

// The storage is read while the game starts; a browser that refuses it at
// once (storage switched off) still starts the game, which then keeps its
// yard only until the page closes.
test('a page whose storage is refused at once still starts and plays', async () => {
    const refuse = () => {
        Object.defineProperty(window, 'indexedDB', {
            get() {
                throw new Error('storage is off');
            },
        });
    };
    await play({ query: 'scene=SampleScene', init: refuse }, async (game) => {
        await game.waitGameSeconds(curtain);
        const d = await game.dump();
        assert.equal(d.scene, 'SampleScene');
        await game.tapElement(d, 'MenuPanelOpen');
        await game.waitForDump((d) => Game.object(d, 'BananaHuman'), { what: 'the spawn menu' });
    });
});
