// The browser build's figures (docs/web.md): module size raw and gzipped, time from page load to
// the first frame on loopback, and the City's frame time against a clear-only frame (the Empty
// scene) in the same run of headless Chromium. Run after scripts/web:
//   node bench/web.mjs [SECONDS_PER_SCENE]
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { serve } from '../web/serve.mjs';
import { kPhone, launchChromium } from '../tests/web/browser.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const site = process.env.WHIRLWIND_WEB_SITE || join(root, 'build-web/site');
const seconds = Number(process.argv[2] || 10);

const kib = (bytes) => `${(bytes / 1024).toFixed(0)} KiB`;
console.log('file              raw         gzip -9');
let rawTotal = 0;
let gzipTotal = 0;
for (const file of ['whirlwind.wasm', 'whirlwind.js', 'whirlwind.data', 'index.html']) {
  const bytes = readFileSync(join(site, file));
  const packed = gzipSync(bytes, { level: 9 }).length;
  rawTotal += bytes.length;
  gzipTotal += packed;
  console.log(`${file.padEnd(16)}  ${kib(bytes.length).padStart(9)}  ${kib(packed).padStart(9)}`);
}
console.log(`${'all'.padEnd(16)}  ${kib(rawTotal).padStart(9)}  ${kib(gzipTotal).padStart(9)}`);

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[sorted.length >> 1] : NaN;
};

const { server, url } = await serve(site);
const browser = await launchChromium();
try {
  for (const scene of ['Empty', 'City', 'Empty', 'City']) {
    const context = await browser.newContext(kPhone);
    const page = await context.newPage();
    await page.goto(`${url}?scene=${scene}`);
    await page.waitForFunction(() => window.Module && Module.firstFrameAt !== undefined, null, { timeout: 60_000 });
    const firstFrame = await page.evaluate(() => Module.firstFrameAt);
    // Frame intervals as the page sees them, and the game's own work per frame.
    await page.evaluate(() => {
      window.intervals = [];
      let last = performance.now();
      const tick = (now) => {
        window.intervals.push(now - last);
        last = now;
        requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
      Module.frameTimes.length = 0;
    });
    await page.waitForTimeout(seconds * 1000);
    const { intervals, work } = await page.evaluate(() => ({ intervals: window.intervals.slice(1), work: Module.frameTimes }));
    console.log(`${scene.padEnd(6)} first frame ${firstFrame.toFixed(0)} ms after navigation; ` +
      `${intervals.length} frames in ${seconds} s: median interval ${median(intervals).toFixed(1)} ms, ` +
      `median game work ${median(work).toFixed(2)} ms`);
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
