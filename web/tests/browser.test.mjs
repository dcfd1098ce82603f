// The web build in a real browser: Debian's Chromium, headless, at a phone's viewport with touch.
// The game is played by touches on its real controls (their places come from the game's own
// console, see docs/automation.md); what the page shows is compared with the native headless
// build's screenshot of the same scene, and the store has to outlive a reload.
//
//   node --test web/tests/     (./test --web builds first and sets the variables below)
// HALVORN_WEB_ROOT: the built page's folder; HALVORN_NATIVE: the native executable;
// HALVORN_CHROMIUM: the browser (else chromium on PATH); HALVORN_WEB_REPORT: where the figures go.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { createRequire } from 'node:module';
import { serve } from '../serve.mjs';

// puppeteer-core comes from npm into the build folder (scripts/web-test).
const modules = resolve(process.env.HALVORN_NODE_MODULES || 'build/web-node/node_modules');
const puppeteer = createRequire(join(modules, 'index.js'))('puppeteer-core');

const root = resolve(process.env.HALVORN_WEB_ROOT || 'build/web/page');
const native = resolve(process.env.HALVORN_NATIVE || 'build/asan/app/halvorn');
const screenshots = resolve(process.env.HALVORN_SCREENSHOTS || 'build/web/screenshots');
const reportFile = resolve(process.env.HALVORN_WEB_REPORT || 'build/web/report.json');
const phone = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
// Same seed and clock as the native runs it is compared with.
const query = '?seed=1&clock-ms=0';
// A pixel differs when a channel is off by more than this; at most this share of them may. The
// page reaches each screen through the gate, the native run starts there, so what is drawn from
// the shared randomness differs: the banner stand-in shows another advert and a level another
// stain (about 3% of the screen); everything else is the same picture.
const kChannelTolerance = 40;
const kDifferingShare = 0.05;

const report = {};
let server, browser, page, profile, work, downloads;

function findChromium() {
  if (process.env.HALVORN_CHROMIUM) return process.env.HALVORN_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      if (dir && existsSync(join(dir, name))) return join(dir, name);
    }
  }
  throw new Error('no chromium on PATH: install Debian\'s chromium or set HALVORN_CHROMIUM');
}

const origin = () => `http://127.0.0.1:${server.address().port}`;
// The game is opened from another page, as a player comes from a link: leaving it goes back there.
const elsewhere = () => `${origin()}/elsewhere`;

async function openPage() {
  if (!page) {
    page = await browser.newPage();
    await page.emulate({
      viewport: phone,
      userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 (KHTML, like Gecko) ' +
        'Chrome/120.0 Mobile Safari/537.36',
    });
    page.on('pageerror', (error) => console.error('page error:', error.message));
  }
  await page.goto(elsewhere());
  await page.goto(`${origin()}/halvorn.html${query}`);
  await page.waitForFunction(() => window.Module && Module.halvornRunning, { timeout: 60000 });
  // How many fingers the page has seen on the screen at once.
  await page.evaluate(() => {
    window.mostTouches = 0;
    Module.canvas.addEventListener('touchstart', (e) => {
      window.mostTouches = Math.max(window.mostTouches, e.touches.length);
    });
  });
}

// One console command inside the page's game: its reply.
function game(line) {
  return page.evaluate((l) => Module.ccall('halvorn_console', 'string', ['string'], [l]), line);
}
async function value(line) {
  const reply = await game(line);
  assert.match(reply, /^ok/, `${line}: ${reply}`);
  return reply.slice(3);
}
async function waitFor(line, expected, timeout = 15000) {
  const end = Date.now() + timeout;
  let reply;
  while (Date.now() < end) {
    reply = await game(line);
    if (reply === `ok ${expected}`) return;
    await sleep(50);
  }
  assert.fail(`${line}: waited for "${expected}", last "${reply}"`);
}
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// A game pixel (y up from the bottom, as the console gives it) as a point of the page.
async function pagePoint(x, y) {
  return page.evaluate((px, py) => {
    const c = Module.canvas, r = c.getBoundingClientRect();
    return { x: r.left + px * r.width / c.width, y: r.top + (c.height - py) * r.height / c.height };
  }, x, y);
}
async function where(path) {
  const [x, y] = (await value(`where ${JSON.stringify(path)}`)).split(' ').map(Number);
  return { x, y };
}
async function tapAt(x, y) {
  const p = await pagePoint(x, y);
  await page.touchscreen.tap(p.x, p.y);
  await sleep(120);
}
async function tap(path) {
  const { x, y } = await where(path);
  await tapAt(x, y);
}
// The browser's back gesture or button.
async function back() {
  await page.evaluate(() => history.back());
  await sleep(300);
}
async function swipe(from, to, steps = 8) {
  const a = await pagePoint(from.x, from.y), b = await pagePoint(to.x, to.y);
  await page.touchscreen.touchStart(a.x, a.y);
  for (let i = 1; i <= steps; ++i) {
    await sleep(16);
    await page.touchscreen.touchMove(a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps);
  }
  await page.touchscreen.touchEnd();
  await sleep(120);
}

// The store is written to IndexedDB after each change: wait until nothing is left to write.
async function saved() {
  await sleep(100);
  await page.waitForFunction(() => !Module.halvornPending(), { timeout: 10000 });
}

// The canvas's own pixels, as a PNG, and the native build's picture of the same moment.
async function canvasPng() {
  const url = await page.evaluate(() => Module.canvas.toDataURL('image/png'));
  return Buffer.from(url.slice(url.indexOf(',') + 1), 'base64');
}
function nativeShot(name, scene, script, size) {
  const data = mkdtempSync(join(work, 'native-'));
  const file = join(work, `native-${name}.png`);
  writeFileSync(join(data, 'script.txt'), `${script}\nscreenshot ${file}\n`);
  execFileSync(native, ['--headless', '--scene', scene, '--seed', '1', '--clock-ms', '0',
    '--size', `${size.width}x${size.height}`, '--data-dir', data, '--script', join(data, 'script.txt')],
    { env: { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' }, stdio: ['ignore', 'pipe', 'pipe'] });
  return readFileSync(file);
}
// Compares two PNGs in the page (the browser decodes them): the share of differing pixels.
async function difference(a, b) {
  return page.evaluate(async (pa, pb, tolerance) => {
    const pixels = async (b64) => {
      const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${b64}`)).blob());
      const c = new OffscreenCanvas(image.width, image.height);
      const g = c.getContext('2d');
      g.drawImage(image, 0, 0);
      return g.getImageData(0, 0, image.width, image.height);
    };
    const [x, y] = [await pixels(pa), await pixels(pb)];
    if (x.width !== y.width || x.height !== y.height) return { size: [x.width, x.height, y.width, y.height] };
    let differing = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      for (let k = 0; k < 3; ++k) {
        if (Math.abs(x.data[i + k] - y.data[i + k]) > tolerance) { ++differing; break; }
      }
    }
    return { share: differing / (x.width * x.height) };
  }, a.toString('base64'), b.toString('base64'), kChannelTolerance);
}
async function compareWithNative(name, scene, script) {
  const size = await page.evaluate(() => ({ width: Module.canvas.width, height: Module.canvas.height }));
  const web = await canvasPng();
  await page.screenshot({ path: join(screenshots, `web-${name}.png`) });
  const nativePng = nativeShot(name, scene, script, size);
  const diff = await difference(web, nativePng);
  report[`differing-${name}`] = diff.share;
  if (diff.share === undefined || diff.share > kDifferingShare) {
    writeFileSync(join(work, `web-${name}.png`), web);
    assert.fail(`${name}: the page and the native build differ: ${JSON.stringify(diff)} (both in ${work})`);
  }
}

before(async () => {
  work = mkdtempSync(join(tmpdir(), 'halvorn-web-'));
  profile = join(work, 'profile');
  mkdirSync(screenshots, { recursive: true });
  server = await serve(root);
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  // Chromium's sandbox cannot start as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  // No address but the page's own server resolves: a link the game opens goes nowhere.
  args.push('--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1');
  browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args,
    userDataDir: profile, protocolTimeout: 120000 });
  downloads = join(work, 'downloads');
  mkdirSync(downloads);
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await openPage();
});

after(async () => {
  await browser?.close();
  server?.close();
  mkdirSync(resolve(reportFile, '..'), { recursive: true });
  writeFileSync(reportFile, JSON.stringify(report, null, 2) + '\n');
  console.log('web report:', JSON.stringify(report));
  if (!process.env.HALVORN_KEEP) rmSync(work, { recursive: true, force: true });
});

test('the page is small enough to load on a phone', () => {
  let raw = 0, zipped = 0;
  for (const name of readdirSync(root)) {
    const bytes = readFileSync(join(root, name));
    raw += bytes.length;
    zipped += gzipSync(bytes, { level: 6 }).length;
  }
  report.pageBytes = raw;
  report.pageBytesGzipped = zipped;
  assert.ok(zipped <= 12 * 1024 * 1024, `${zipped} bytes over the wire`);
});

test('the page fills the phone\'s screen and cannot be zoomed or scrolled', async () => {
  const layout = await page.evaluate(() => {
    const r = Module.canvas.getBoundingClientRect();
    return { w: r.width, h: r.height, cw: Module.canvas.width, ch: Module.canvas.height,
      scrollH: document.documentElement.scrollHeight, innerH: innerHeight,
      viewport: document.querySelector('meta[name=viewport]').content };
  });
  assert.equal(layout.w, phone.width);
  assert.equal(layout.h, phone.height);
  // Drawn in the screen's own pixels.
  assert.equal(layout.cw, Math.round(phone.width * phone.deviceScaleFactor));
  assert.equal(layout.ch, Math.round(phone.height * phone.deviceScaleFactor));
  assert.ok(layout.scrollH <= layout.innerH);
  assert.match(layout.viewport, /user-scalable=no/);
});

test('the back gesture on the first-start questions closes the game and leaves the page', async () => {
  await waitFor('scene', 'gate');
  await waitFor('visible Gate/Form', 'true');
  await back();
  await page.waitForFunction((url) => location.href === url, { timeout: 10000 }, elsewhere());
  // Nothing was answered, so the next visit asks again.
  await openPage();
  await waitFor('scene', 'gate');
  await waitFor('visible Gate/Form', 'true');
  assert.equal(await game('pref PlayerAge'), 'ok absent');
});

test('the gate is passed by taps, its documents open in a new tab', async () => {
  await waitFor('scene', 'gate');
  await waitFor('visible Gate/Form', 'true');
  await sleep(1500);
  await compareWithNative('gate', 'gate', 'wait 1.5');
  // Sound waits for the player's touches, as browsers want: nothing plays before them.
  assert.match(await page.evaluate(() => Module.SDL2?.audioContext?.state ?? 'none'), /^(none|suspended)$/);
  // The terms, shipped with the game, open beside it; the game stays where it was.
  const opened = browser.waitForTarget((t) => t.url().startsWith(`blob:${origin()}/`), { timeout: 10000 });
  await tap('Gate/Form/Panel/Terms/Read');
  const terms = await (await opened).page();
  await terms.waitForFunction(() => document.readyState === 'complete');
  assert.match(await terms.title(), /Terms of service/);
  await terms.close();
  assert.equal(page.url(), `${origin()}/halvorn.html${query}`);
  await waitFor('scene', 'gate');
  // A tap on the age slider's track, three quarters along, picks an adult age.
  const slider = await where('Gate/Form/Panel/AgeSlider');
  const handle = await where('Gate/Form/Panel/AgeSlider/HandleArea/Handle');
  await tapAt(slider.x + (slider.x - handle.x) * 0.5, slider.y);
  const age = Number(await value('text Gate/Form/Panel/Age'));
  assert.ok(age >= 18, `age ${age}`);
  await tap('Gate/Form/Panel/Terms/Box');
  await tap('Gate/Form/Panel/Privacy/Box');
  await tap('Gate/Form/Panel/Confirm');
  await waitFor('pref PlayerAge', `int ${age}`);
  report.age = age;
  await waitFor('scene', 'memory', 20000);
  await saved();
});

test('a memory level is played by taps', async () => {
  await waitFor('visible Memory/Screens/MainScreen', 'true');
  await sleep(1000);
  await tap('Memory/Screens/MainScreen/Easy');
  // The title music and the button's click play after the player's touches.
  await page.waitForFunction(() => Module.SDL2?.audioContext?.state === 'running', { timeout: 10000 });
  await waitFor('visible Memory/Screens/LevelScreen', 'true');
  // Once the level's title has come and gone.
  await sleep(4000);
  await compareWithNative('memory-level', 'memory', 'wait 1\ntap Memory/Screens/MainScreen/Easy\nwait 4');
  // The level waiting for its first card (the clock ticks, the cards sparkle)...
  report.memoryLevelFrames = await framesPerSecond();
  // The cards of the first board lie in its one grid.
  const board = 'Memory/Screens/LevelScreen/Container/Layout/Board0';
  const list = (reply) => reply.split('\t').filter(Boolean);
  const byFace = new Map();
  for (const row of list(await value(`children ${board}`)).filter((r) => r === 'Cards')) {
    for (const card of list(await value(`children ${board}/${row}`))) {
      const path = `${board}/${row}/${card}`;
      const character = await value(`get ${path} CardController Character`);
      const face = await value(`get ${JSON.stringify(character)} Image Picture`);
      byFace.set(face, [...(byFace.get(face) || []), path]);
    }
  }
  assert.ok(byFace.size > 0);
  // ...and while its cards turn.
  const playing = framesPerSecond(3000);
  for (const [face, cards] of byFace) {
    assert.equal(cards.length, 2, face);
    await tap(`${cards[0]}/Body`);
    await tap(`${cards[1]}/Body`);
    await sleep(900);
  }
  report.memoryPlayFrames = await playing;
  await waitFor('pref Achievementfirst_level', 'int 1', 20000);
  await saved();
});

// A PNG's size, from its header.
function pngSize(bytes) {
  assert.equal(bytes.subarray(1, 4).toString(), 'PNG');
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

test('sharing the results downloads the picture, or hands it to the browser\'s share sheet', async () => {
  await tap('Memory/Screens/LevelScreen/GiveUp');
  const share = 'Memory/Screens/EndGameScreen/Buttons/Share';
  await waitFor(`visible ${share}`, 'true', 20000);
  // Once the buttons have come in.
  await sleep(2500);
  const canvas = await page.evaluate(() => ({ width: Module.canvas.width, height: Module.canvas.height }));
  // This browser has no share sheet: the picture of the whole screen is downloaded.
  await tap(share);
  const file = join(downloads, 'shared img.png');
  const end = Date.now() + 10000;
  while (!existsSync(file) && Date.now() < end) await sleep(100);
  assert.ok(existsSync(file), `no download in ${downloads}: ${readdirSync(downloads)}`);
  assert.deepEqual(pngSize(readFileSync(file)), canvas);
  // A browser that has one, as a phone's does, gets the file itself.
  await page.evaluate(() => {
    window.shared = [];
    Object.defineProperty(navigator, 'canShare', { configurable: true, value: (d) => !!d.files });
    Object.defineProperty(navigator, 'share', { configurable: true, value: async (d) => {
      for (const f of d.files) window.shared.push({ name: f.name, type: f.type, bytes: [...new Uint8Array(await f.arrayBuffer())] });
    } });
  });
  await tap(share);
  await page.waitForFunction(() => window.shared.length > 0, { timeout: 10000 });
  const [sent] = await page.evaluate(() => window.shared);
  assert.equal(sent.name, 'shared img.png');
  assert.equal(sent.type, 'image/png');
  assert.deepEqual(pngSize(Buffer.from(sent.bytes)), canvas);
  assert.deepEqual(readdirSync(downloads), ['shared img.png']);
});

test('a merge move is made by a swipe', async () => {
  await value('call Memory SceneSwitcher LoadScene lead-merge');
  await waitFor('scene', 'merge', 20000);
  await waitFor('visible Merge/Screens/MainScreen', 'true');
  await sleep(800);
  await tap('Merge/Screens/MainScreen/Play');
  await waitFor('visible Merge/Screens/LevelScreen', 'true');
  await sleep(1500);
  await compareWithNative('merge-board', 'merge',
    'wait 0.8\ntap Merge/Screens/MainScreen/Play\nwait 1.5');
  const before = await value('text Merge/Screens/LevelScreen/Hud/Moves/Value');
  // The board stands on its corner: a move is a diagonal swipe, one for each stretch past the
  // detector's 20 pixels, so a single short stroke makes one. The first direction the board can
  // move in makes the move.
  const centre = await where('Merge/Screens/LevelScreen/Board');
  const reach = 45;
  let after = before;
  // Frames while the tiles slide.
  const moving = framesPerSecond(1500);
  for (const [dx, dy] of [[1, 1], [-1, -1], [1, -1], [-1, 1]]) {
    await swipe(centre, { x: centre.x + dx * reach, y: centre.y + dy * reach }, 1);
    await sleep(500);
    after = await value('text Merge/Screens/LevelScreen/Hud/Moves/Value');
    if (after !== before) break;
  }
  assert.equal(Number(after), Number(before) + 1);
  report.mergeMoveFrames = await moving;
  // ...and at rest.
  report.mergeBoardFrames = await framesPerSecond();
  await page.screenshot({ path: join(screenshots, 'web-merge-play.png') });
});

test('on the merge board only the first finger plays, and the back gesture stays in the game', async () => {
  const moves = () => value('text Merge/Screens/LevelScreen/Hud/Moves/Value');
  const board = await where('Merge/Screens/LevelScreen/Board');
  const centre = await pagePoint(board.x, board.y);
  // Page pixels: the diagonal strokes of the swipe test, a little longer.
  const reach = 30;
  const strokes = [[1, 1], [-1, -1], [1, -1], [-1, 1]];
  const stroke = async (finger, from, [dx, dy]) => {
    for (let i = 1; i <= 4; ++i) {
      await finger.move(from.x + dx * reach * i / 4, from.y + dy * reach * i / 4);
      await sleep(16);
    }
  };
  const before = await moves();
  // A second finger's strokes, while the first rests on the board, move nothing.
  const first = await page.touchscreen.touchStart(centre.x, centre.y);
  await sleep(50);
  for (const direction of strokes) {
    const second = await page.touchscreen.touchStart(centre.x - 40, centre.y);
    await stroke(second, { x: centre.x - 40, y: centre.y }, direction);
    await second.end();
    await sleep(400);
  }
  await first.end();
  assert.equal(await page.evaluate(() => window.mostTouches), 2, 'the page saw two fingers at once');
  assert.equal(await moves(), before);
  // The first finger plays while a second one rests.
  let after = before;
  for (const direction of strokes) {
    const finger = await page.touchscreen.touchStart(centre.x, centre.y);
    const resting = await page.touchscreen.touchStart(centre.x - 40, centre.y);
    await stroke(finger, centre, direction);
    await finger.end();
    await resting.end();
    await sleep(500);
    after = await moves();
    if (after !== before) break;
  }
  assert.equal(Number(after), Number(before) + 1);

  // The back key means nothing to the games: the page stays, and stays ready for the next one.
  await back();
  await back();
  assert.equal(page.url(), `${origin()}/halvorn.html${query}`);
  assert.equal(await page.evaluate(() => Module.halvornRunning && history.state?.halvorn), true);
  await waitFor('scene', 'merge');
});

test('the settings change the language', async () => {
  await value('call Merge SceneSwitcher LoadScene lead-memory');
  await waitFor('scene', 'memory', 20000);
  await waitFor('visible Memory/Screens/MainScreen', 'true');
  await sleep(800);
  await tap('Memory/Screens/MainScreen/Settings');
  const settings = 'Memory/Screens/SettingsScreen';
  await waitFor(`visible ${settings}/Panel/Language/Dropdown`, 'true');
  await sleep(500);
  await tap(`${settings}/Panel/Language/Dropdown`);
  await sleep(400);
  // The open list is a copy of the hidden one, with one row per language.
  const list = `${settings}/Panel/Language/Dropdown/Dropdown List`;
  const items = (await value(`children ${JSON.stringify(list)}`)).split('\t').filter((i) => i.startsWith('Item '));
  let picked;
  for (const item of items) {
    if (await value(`text ${JSON.stringify(`${list}/${item}/Label`)}`) === 'Deutsch') picked = item;
  }
  assert.ok(picked, `no German among ${items}`);
  await tap(`${list}/${picked}`);
  await waitFor('pref LangCode', 'text de_DE');
  await saved();
  await page.screenshot({ path: join(screenshots, 'web-settings-de.png') });
});

test('a reload keeps the age, the records and the language', async () => {
  const records = await value('pref Achievementfirst_level');
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.halvornRunning, { timeout: 60000 });
  await waitFor('pref PlayerAge', `int ${report.age}`);
  await waitFor('pref LangCode', 'text de_DE');
  assert.equal(await value('pref Achievementfirst_level'), records);
  // Past the gate straight into the game, in German.
  await waitFor('scene', 'memory', 20000);
});

// requestAnimationFrame timing over two seconds: frames per second as the page shows them, and
// how long the game's own part of a frame took (its median and its 95th percentile, in ms).
async function framesPerSecond(ms = 2000) {
  return page.evaluate((ms) => new Promise((done) => {
    const times = [], work = [];
    let began = 0;
    Module.preMainLoop = () => { began = performance.now(); };
    Module.postMainLoop = () => { work.push(performance.now() - began); };
    const step = (t) => {
      times.push(t);
      if (t - times[0] < ms) {
        requestAnimationFrame(step);
        return;
      }
      delete Module.preMainLoop;
      delete Module.postMainLoop;
      work.sort((a, b) => a - b);
      const at = (q) => Math.round(10 * work[Math.min(work.length - 1, Math.floor(q * work.length))]) / 10;
      done({ fps: Math.round(10 * (times.length - 1) * 1000 / (t - times[0])) / 10,
        frameMs: at(0.5), frameMs95: at(0.95) });
    };
    requestAnimationFrame(step);
  }), ms);
}
