// temporary: where the slowed first frame's time goes
import { startBrowser } from './harness.mjs';
const folder = process.argv[2];
const env = await startBrowser(folder);
const results = [];
for (let k = 0; k < 3; ++k) {
  const context = await env.browser.newContext({ viewport: { width: 1688, height: 780 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
  await cdp.send('Profiler.start');
  await page.goto(env.server.url);
  await page.waitForFunction(() => window.Module && Module.firstFrameMs > 0, null, { timeout: 60000 });
  const { profile } = await cdp.send('Profiler.stop');
  const first = await page.evaluate(() => Module.firstFrameMs);
  const res = await page.evaluate(() => performance.getEntriesByType('resource').map(r => [r.name.split('/').pop(), Math.round(r.startTime), Math.round(r.responseEnd)]));
  const nav = await page.evaluate(() => { const n = performance.getEntriesByType('navigation')[0]; return [Math.round(n.responseEnd), Math.round(n.domContentLoadedEventEnd)]; });
  // self time by category
  const byId = new Map(profile.nodes.map(n => [n.id, n]));
  const self = new Map();
  const dt = profile.timeDeltas;
  for (let i = 0; i < profile.samples.length; ++i) {
    const n = byId.get(profile.samples[i]);
    const key = n.callFrame.functionName || '(anon)';
    const url = (n.callFrame.url || '').split('/').pop();
    const kk = key + ' ' + url;
    self.set(kk, (self.get(kk) || 0) + (dt[i] || 0) / 1000);
  }
  const top = [...self.entries()].sort((a, b) => b[1] - a[1]).slice(0, 14);
  results.push({ first, nav, res, top });
  await context.close();
}
for (const r of results) {
  console.log('first', r.first.toFixed(0), 'nav', r.nav, 'res', JSON.stringify(r.res));
  for (const [k, v] of r.top) console.log('   ', v.toFixed(0).padStart(5), k);
}
await env.browser.close(); env.server.close?.();
process.exit(0);
