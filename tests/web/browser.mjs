// Debian's Chromium as the browser tests and the web benchmark start it: found on PATH (or
// $WHIRLWIND_CHROMIUM), headless, never a browser of the driver's own.
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

// A phone held upright: 360×640 CSS pixels at twice the density, touch and a mobile viewport.
export const kPhone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

export function findChromium() {
  if (process.env.WHIRLWIND_CHROMIUM) return process.env.WHIRLWIND_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not on PATH under this name
    }
  }
  throw new Error("no chromium on PATH (scripts/install-deps installs Debian's; or set WHIRLWIND_CHROMIUM)");
}

export function launchChromium() {
  return chromium.launch({
    executablePath: findChromium(),
    // Without the network-related flags Chromium keeps trying hosts this machine cannot reach.
    // (The driver passes --no-sandbox itself.)
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
}
