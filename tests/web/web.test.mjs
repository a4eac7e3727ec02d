// The browser build end to end, as a phone player meets it: Debian's Chromium (headless, touch
// emulation, portrait) loads the page from a loopback server; the menu shows; taps, a typed name
// and a drag of the thumb play a match to its results; a reload keeps what was done; the same
// seed replays the same match. Screenshots land in $WHIRLWIND_WEB_SHOTS (default
// build-web/shots) to be looked at.
//
// Needs the site built by scripts/web (build-web/site, or $WHIRLWIND_WEB_SITE).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../../web/serve.mjs';
import { kPhone, launchChromium } from './browser.mjs';

// Software GL draws the City at a few frames a second here; a match of a few game seconds
// then takes a few real seconds too (a frame's step is capped at a quarter second).
const kLoadTimeout = 60_000;
const kMatchTimeout = 120_000;

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = process.env.WHIRLWIND_WEB_SITE || join(root, 'build-web/site');
const shots = process.env.WHIRLWIND_WEB_SHOTS || join(root, 'build-web/shots');

let server;
let address;
let browser;

before(async () => {
  assert.ok(existsSync(join(site, 'index.html')), `no site at ${site}: run scripts/web first`);
  mkdirSync(shots, { recursive: true });
  ({ server, url: address } = await serve(site));
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  server?.close();
});

// Opens the game with `query` (flags of the game) and waits for its first frame.
async function open(page, query) {
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(message.text());
  });
  await page.goto(`${address}?${query}`);
  await page.waitForFunction(() => window.Module && Module.firstFrameAt !== undefined, null, { timeout: kLoadTimeout });
  return problems;
}

async function readFile(page, file) {
  return page.evaluate((path) => {
    try {
      return new TextDecoder().decode(Module.FS.readFile(path));
    } catch {
      return null;
    }
  }, file);
}

// The screen trace the game appends to (one JSON state per change of its panels).
async function trace(page, file) {
  const text = (await readFile(page, file)) || '';
  return text.split('\n').filter(Boolean).map((line) => JSON.parse(line));
}

async function waitForReport(page, file) {
  await page.waitForFunction((path) => {
    try {
      return Module.FS.stat(path).size > 0;
    } catch {
      return false;
    }
  }, file, { timeout: kMatchTimeout, polling: 250 });
  return JSON.parse(await readFile(page, file));
}

// A finger put down at `from`, moved to `to` in steps, held there for `holdMs`, then lifted.
async function drag(page, from, to, holdMs) {
  const touch = await page.context().newCDPSession(page);
  const point = (x, y) => [{ x, y, id: 1, radiusX: 6, radiusY: 6, force: 1 }];
  await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from.x, from.y) });
  const steps = 8;
  for (let i = 1; i <= steps; i++) {
    const x = from.x + ((to.x - from.x) * i) / steps;
    const y = from.y + ((to.y - from.y) * i) / steps;
    await touch.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(x, y) });
    await page.waitForTimeout(60);
  }
  const end = Date.now() + holdMs;
  while (Date.now() < end) {
    // Moving on the spot keeps the drag alive, as a real thumb does.
    await touch.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(to.x, to.y) });
    await page.waitForTimeout(100);
  }
  await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await touch.detach();
}

// Takes a screenshot to `file` and tells how many distinct colours its sampled pixels hold: a
// blank or one-colour screen has very few, a drawn city many. (The WebGL canvas itself cannot be
// read back once shown, so the screenshot is decoded by the page.)
async function screenshot(page, file) {
  const png = await page.screenshot({ path: join(shots, file) });
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const probe = document.createElement('canvas');
    probe.width = 64;
    probe.height = 112;
    const context = probe.getContext('2d');
    context.drawImage(image, 0, 0, probe.width, probe.height);
    const pixels = context.getImageData(0, 0, probe.width, probe.height).data;
    const colours = new Set();
    for (let i = 0; i < pixels.length; i += 4) colours.add(((pixels[i] >> 4) << 8) | ((pixels[i + 1] >> 4) << 4) | (pixels[i + 2] >> 4));
    return colours.size;
  }, png.toString('base64'));
}

const distance = (a, b) => Math.hypot(a.x - b.x, a.z - b.z);

// Waits until the screen trace's newest state satisfies `predicate` (given as a function of the
// state, run in the page) and returns that state.
async function waitForState(page, file, predicate, what) {
  try {
    await page.waitForFunction(([path, source]) => {
      try {
        const lines = new TextDecoder().decode(Module.FS.readFile(path)).trim().split('\n');
        return new Function('state', `return (${source})(state)`)(JSON.parse(lines[lines.length - 1]));
      } catch {
        return false;
      }
    }, [file, predicate.toString()], { timeout: kMatchTimeout, polling: 250 });
  } catch (error) {
    throw new Error(`waiting for ${what}: ${error.message}; last state ${JSON.stringify((await trace(page, file)).at(-1))}`);
  }
  return (await trace(page, file)).at(-1);
}

// A tap on a point the trace gives in the canvas's pixels.
async function tap(page, [x, y]) {
  const density = await page.evaluate(() => devicePixelRatio);
  await page.touchscreen.tap(x / density, y / density);
}

// On a first start: accepts the privacy note, taps the name field and types `name` over the
// default one on the phone's keyboard, without confirming it. Returns the screen's last state.
async function acceptNoteAndTypeName(page, ui, name) {
  let state = await waitForState(page, ui, (s) => s.scene === 'Menu' && s.frame >= 2 && s.panels.PrivacyPolicyOnStart,
    'the menu with the privacy note');
  await tap(page, state.buttons.AcceptButton);
  state = await waitForState(page, ui, (s) => !s.panels.PrivacyPolicyOnStart, 'the note to close');
  await tap(page, state.fields.PlayerNameField.at);
  await waitForState(page, ui, (s) => s.fields.PlayerNameField.focused, 'the name field to take the focus');
  await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'keyboard');
  for (let i = 0; i < 'Player'.length; i++) await page.keyboard.press('Backspace');
  await page.keyboard.insertText(name);
  return waitForState(page, ui, (s) => s.fields.PlayerNameField.focused && s.fields.PlayerNameField.text === name,
    'the name typed');
}

test('a phone player accepts the privacy note, types a name, plays a match by touch, sees the results and keeps it all after a reload', async () => {
  const context = await browser.newContext(kPhone);
  const page = await context.newPage();
  const ui = '/tmp/ui.jsonl';

  // The menu, first with the privacy note.
  const problems = await open(page, `match-seconds=5&ui-trace=${ui}`);
  await waitForState(page, ui, (s) => s.scene === 'Menu' && s.frame >= 2 && s.panels.PrivacyPolicyOnStart,
    'the menu with the privacy note');
  assert.ok((await screenshot(page, '1-menu.png')) > 40, 'the menu is drawn, not blank');

  // The name field by touch and the phone's keyboard (the page's hidden field takes the focus).
  let state = await acceptNoteAndTypeName(page, ui, 'Вихрь');
  await page.keyboard.press('Enter');
  state = await waitForState(page, ui, (s) => !s.fields.PlayerNameField.focused && s.fields.PlayerNameField.text === 'Вихрь',
    'the typed name');
  await screenshot(page, '2-named.png');

  // Start, through the shop and its boosters, steer with the thumb, and play to the results.
  await tap(page, state.buttons.StartButton);
  state = await waitForState(page, ui, (s) => s.scene === 'Shop' && s.buttons.GoBustersButton, 'the shop');
  await tap(page, state.buttons.GoBustersButton);
  state = await waitForState(page, ui, (s) => s.panels.BustersPanel && s.buttons.PlayButton, 'the boosters');
  await tap(page, state.buttons.PlayButton);
  await waitForState(page, ui, (s) => s.scene === 'City' && s.panels.TimerPanel, 'the match to start');
  await drag(page, { x: 180, y: 470 }, { x: 250, y: 380 }, 1500);
  state = await waitForState(page, ui, (s) => s.panels.ComplitePanel, 'the results');
  await page.waitForTimeout(1500);  // the panel's appearance plays out
  assert.ok((await screenshot(page, '3-results.png')) > 40, 'the results are drawn');

  // "Continue" by touch leads on to the next match, through the connection screen.
  await tap(page, state.buttons.ContinueButton);
  await waitForState(page, ui, (s) => !s.panels.ComplitePanel && (s.panels.ConnectingServer || s.arenasLoaded > 1),
    'the next match');
  await screenshot(page, '4-after-continue.png');
  await page.evaluate(() => Module.whirlwindStorage.settled());

  // A reload: the note stays accepted and the name stays typed.
  await open(page, 'ui-trace=/tmp/ui2.jsonl');
  state = await waitForState(page, '/tmp/ui2.jsonl', (s) => s.scene === 'Menu' && s.frame >= 2, 'the menu again');
  assert.equal(state.panels.PrivacyPolicyOnStart, false, 'the accepted note is remembered');
  assert.equal(state.fields.PlayerNameField.text, 'Вихрь', 'the name is remembered');
  await screenshot(page, '5-reloaded.png');

  // Another reload, straight into a match that reports where the tornado went: a drag of the
  // thumb takes it away from its spawn point, and the count of matches includes the first one.
  await open(page, 'match-seconds=6&report=/tmp/report.json');
  await page.waitForTimeout(500);
  await drag(page, { x: 180, y: 470 }, { x: 250, y: 380 }, 2500);
  const steered = await waitForReport(page, '/tmp/report.json');
  assert.equal(steered.completed, true);
  assert.ok(steered.playerPosition && steered.spawnPoint, JSON.stringify(steered));
  assert.ok(distance(steered.playerPosition, steered.spawnPoint) > 3,
    `the drag moved the tornado away from its spawn point: ${JSON.stringify(steered)}`);
  assert.equal(steered.GameCount, 2, 'the match before the reloads is counted');
  assert.equal(await page.evaluate(() => Module.whirlwindStorage.failures), 0);
  assert.deepEqual(problems.filter((text) => !text.includes('GL Driver')), []);
  await context.close();
});

test('a name typed on the phone and never confirmed is kept when the player leaves the page', async () => {
  const context = await browser.newContext(kPhone);
  const page = await context.newPage();
  const ui = '/tmp/ui.jsonl';
  const problems = await open(page, `ui-trace=${ui}`);
  let state = await acceptNoteAndTypeName(page, ui, 'Смерч');

  // The player switches to another app: the page goes out of sight and a phone's browser runs no
  // more frames; then the tab is closed.
  await page.evaluate(() => {
    Module.pauseMainLoop();
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.evaluate(() => Module.whirlwindStorage.settled());

  await open(page, 'ui-trace=/tmp/ui2.jsonl');
  state = await waitForState(page, '/tmp/ui2.jsonl', (s) => s.scene === 'Menu' && s.frame >= 2, 'the menu again');
  assert.equal(state.fields.PlayerNameField.text, 'Смерч', 'the name is remembered');
  assert.deepEqual(problems.filter((text) => !text.includes('GL Driver')), []);
  await context.close();
});

test('the same seed replays the same match', async () => {
  const reports = [];
  for (let run = 0; run < 2; run++) {
    // A fresh context each time: no stored progress, as on a new phone.
    const context = await browser.newContext(kPhone);
    const page = await context.newPage();
    await open(page, 'seed=7&autoplay&fixed-dt=0.1&match-seconds=2&report=/tmp/replay.json');
    reports.push(await waitForReport(page, '/tmp/replay.json'));
    if (run === 0) await screenshot(page, '6-replay.png');
    await context.close();
  }
  assert.equal(reports[0].completed, true);
  assert.ok(reports[0].tornadoes.length > 1, 'bots played as well');
  assert.deepEqual(reports[1], reports[0]);
});

test("the phone's keyboard types into a text field that a tap focused, in the browser's language", async () => {
  const context = await browser.newContext({ ...kPhone, locale: 'ru-RU' });
  const page = await context.newPage();
  // The UI demo has a text field and reports its text (WHIRLWIND_UI_DEMO_REPORT).
  await page.addInitScript(() => {
    window.Module = { env: { WHIRLWIND_UI_DEMO_REPORT: '/tmp/demo.json' } };
  });
  const problems = await open(page, 'scene=UiDemo');
  const report = async () => JSON.parse((await readFile(page, '/tmp/demo.json')) || 'null');
  // A few frames first: the first ones lay the screen out.
  await page.waitForFunction(() => {
    try {
      return JSON.parse(new TextDecoder().decode(Module.FS.readFile('/tmp/demo.json'))).frames >= 10;
    } catch {
      return false;
    }
  }, null, { timeout: kLoadTimeout, polling: 100 });
  const { targets, language } = await report();
  assert.equal(language, 'ru', 'the language comes from the browser');
  const density = await page.evaluate(() => devicePixelRatio);
  await page.touchscreen.tap(targets.field[0] / density, targets.field[1] / density);
  // The page's hidden field takes the focus, which is what brings up a phone's keyboard.
  await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'keyboard', null,
    { timeout: kLoadTimeout });
  const before = (await report()).fieldText;
  await page.keyboard.insertText('Вихрь');
  await page.waitForFunction(async (expected) => {
    const text = new TextDecoder().decode(Module.FS.readFile('/tmp/demo.json'));
    return JSON.parse(text).fieldText === expected;
  }, before + 'Вихрь', { timeout: kLoadTimeout, polling: 100 });
  await page.keyboard.press('Backspace');
  await page.waitForFunction((expected) => {
    const text = new TextDecoder().decode(Module.FS.readFile('/tmp/demo.json'));
    return JSON.parse(text).fieldText === expected;
  }, before + 'Вихр', { timeout: kLoadTimeout, polling: 100 });
  await screenshot(page, '7-keyboard.png');
  assert.deepEqual(problems.filter((text) => !text.includes('GL Driver')), []);
  await context.close();
});
