// The web pages in headless Chromium: the desktop end-to-end scripts
// (tests/e2e/*.sh) replayed on the canvas, the page's own parts (scale,
// focus, prevented keys, buttons, the end line, its languages, the focus
// key, the offline copy), drive C in IndexedDB and the served folder.
// Run by run.sh, which serves the pages and sets the environment.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import {Failure, check, chromium, equal, launchOptions, openPage, pixel, waitPixel, importFiles, listed, saveDownload, downloaded, playSteps} from './lib.mjs';

const URL_BASE = process.env.VELKORA_WEB_URL;
const TMP = process.env.VELKORA_WEB_TMP;
const VIEWPORT = {width: 1400, height: 1100};
const LAPTOP = {width: 1366, height: 768};
// The tests of the program read the page's English texts; the page's own
// languages are tested on their own.
const contextOptions = {viewport: VIEWPORT, acceptDownloads: true, locale: 'en-US'};

// ---- Helpers ------------------------------------------------------------------

async function expectPixels(page, table) {
  for (const [x, y, colour] of table) equal(await pixel(page, x, y), colour, `pixel ${x},${y}`);
}
async function waitEnded(page, program) {
  await page.waitForSelector('#ended:not([hidden])', {timeout: 15000});
  equal(await page.textContent('#ended-text'), `${program} ended`, 'the end line');
}
// A page point at the centre of screen pixel (x, y), through the scale.
async function pagePoint(page, x, y) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('screen').getBoundingClientRect();
    return {left: b.left, top: b.top, width: b.width};
  });
  const s = r.width / 640;
  return [r.left + (x + 0.5) * s, r.top + (y + 0.5) * s];
}
// The program's getch bytes from keyecho's lines.
const echoed = page => page.lines.filter(l => /^\d+$/.test(l)).map(Number);
// Chromium's main-thread busy time (s) from the DevTools metrics.
async function busySeconds(cdp) {
  const {metrics} = await cdp.send('Performance.getMetrics');
  return metrics.find(m => m.name === 'TaskDuration').value;
}
async function busyPercent(page, seconds) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const before = await busySeconds(cdp);
  await page.waitForTimeout(seconds * 1000);
  return (await busySeconds(cdp) - before) / seconds * 100;
}
// A key as a Turkish Q keyboard sends it: its physical key (code), the
// character (key) and Shift. Playwright's own keyboard only knows US keys.
const turkishQ = {
  'ş': ['Semicolon', 0], 'Ş': ['Semicolon', 8], 'ı': ['KeyI', 0], 'İ': ['Quote', 8],
  'ğ': ['BracketLeft', 0], 'ü': ['BracketRight', 0], 'ö': ['Comma', 0], 'ç': ['Period', 0],
  // AltGr+E as X11 reports it: no Ctrl or Alt, the character alone.
  '€': ['KeyE', 0],
};
async function typeTurkish(page, text) {
  const cdp = await page.context().newCDPSession(page);
  for (const ch of text) {
    if (!turkishQ[ch]) {  // the same key as on a US keyboard
      await page.keyboard.type(ch);
      continue;
    }
    const [code, modifiers] = turkishQ[ch];
    const key = {key: ch, code, modifiers, text: ch, unmodifiedText: ch};
    await cdp.send('Input.dispatchKeyEvent', {type: 'keyDown', ...key});
    await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', key: ch, code, modifiers});
  }
}
async function press(page, ...keys) {
  for (const k of keys) await page.keyboard.press(k);
}
// A PNG's pixels, decoded by the browser.
async function pngPixels(page, file, points) {
  const b64 = fs.readFileSync(file).toString('base64');
  return page.evaluate(async ([b64, points]) => {
    const blob = await (await fetch('data:image/png;base64,' + b64)).blob();
    const image = await createImageBitmap(blob);
    const c = new OffscreenCanvas(image.width, image.height).getContext('2d');
    c.drawImage(image, 0, 0);
    const hex = ([x, y]) => [...c.getImageData(x, y, 1, 1).data.slice(0, 3)]
        .map(v => v.toString(16).padStart(2, '0')).join('').toUpperCase();
    return {width: image.width, height: image.height, pixels: points.map(hex)};
  }, [b64, points]);
}

async function typeText(page, ...fields) {
  for (const f of fields) {
    if (/^[\x20-\x7e]*$/.test(f)) await page.keyboard.type(f);
    else await typeTurkish(page, f);
    await press(page, 'Enter');
  }
}
const X_KEYS = {Return: 'Enter', Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft',
                Right: 'ArrowRight', space: 'Space'};
// A scenario played by keys and text as a keyboard sends them.
const byKeyboard = {keys: (page, keys) => press(page, ...keys.map(k => X_KEYS[k] ?? k)),
                    field: typeText};
const playScenario = (page, name, ...args) => playSteps(page, name, args, byKeyboard);
// The main menu after the two opening screens.
const toMainMenu = page => playScenario(page, 'to-main-menu');
// "Aktif Dosya" with the class typed in lower case; a key leaves the screen.
async function makeActive(page, name) {
  await playScenario(page, 'make-active', name);
  await press(page, 'x');
  await waitPixel(page, 120, 110, '555555');
}
// new_class.sh's class, as the desktop writes it.
const classBytes = Buffer.concat([
  Buffer.from('ALI\x00\x00\x00\x00\x00\x00\x00VELI\x00\x00\x00\x00\x00\x00\x32\x00\x3c\x00\x46\x001234567\x00', 'latin1'),
  Buffer.from('AY\x9fE\x00\x00\x00\x00\x00\x00KAYA\x00\x00\x00\x00\x00\x00\x64\x00\x00\x00\x00\x004\x32\x00\x00\x00\x00\x00\x00', 'latin1')]);
const weightsBytes = Buffer.from('\x1e\x00\x1e\x00\x28\x00ALI.dat\x00\x00\x00\x00\x00', 'latin1');

// ---- The cases ------------------------------------------------------------------

const cases = [];
const test = (name, fn) => cases.push({name, fn});
let browser = null;  // for the cases that make contexts of their own

// gradebook.sh on the canvas, with every menu of the bar, About and the end line.
test('gradebook: opening screens, menus, About, shutdown, start again', async context => {
  const page = await openPage(context, 'gradebook.html');
  await waitPixel(page, 630, 460, '555555');
  await expectPixels(page, [[630, 475, '000000']]);
  // The first opening adds a block of about 20 x 20 pixels a step: only the
  // rectangle that changed is drawn, not the rows across the screen.
  const opening = await page.evaluate(() => ({...Module.velkora.stats}));
  await page.waitForFunction(n => Module.velkora.stats.frames >= n, opening.frames + 20);
  const perFrame = await page.evaluate(o => (Module.velkora.stats.area - o.area) /
                                            (Module.velkora.stats.frames - o.frames), opening);
  check(perFrame > 0 && perFrame < 40 * 40, `pixels drawn a frame of the first opening: ${perFrame}`);
  await press(page, 'a');
  await waitPixel(page, 630, 460, '000000');
  await press(page, 'ArrowUp');
  await waitPixel(page, 300, 300, '555555');
  await expectPixels(page, [[109, 15, '0000AA'], [204, 15, 'AA0000'], [8, 200, 'AA0000'],
                            [100, 465, '0000AA'], [76, 70, '555555']]);
  // Each menu: its first entry highlighted (blue), the next plain (red); Esc closes it.
  const menus = [['F1', 119, 60, 119, 90], ['F2', 204, 60, 204, 90], ['F3', 419, 60, 419, 90],
                 ['F4', 544, 60, 544, 90]];
  const latencies = [], bands = [];
  for (const [key, x, y, x2, y2] of menus) {
    await page.evaluate(() => {
      addEventListener('keydown', () => { window.keyAt = performance.now(); }, {once: true});
      window.rowsBefore = Module.velkora.stats.rows;
    });
    await press(page, key);
    await waitPixel(page, x, y, '0000AA');
    latencies.push(await page.evaluate(() => Module.velkora.stats.lastFrameAt - keyAt));
    bands.push(await page.evaluate(() => Module.velkora.stats.rows - rowsBefore));
    equal(await pixel(page, x2, y2), 'AA0000', `${key} menu's second entry`);
    await press(page, 'Escape');
    await waitPixel(page, x, y, '555555');
  }
  console.log(`  key to the frame that shows its menu: ${latencies.map(l => l.toFixed(1)).join(', ')} ms`);
  // Only the rows a menu changed are converted and drawn (F1's menu: 107 of 480).
  check(bands.every(rows => rows > 0 && rows < 240), `rows drawn to open each menu: ${bands}`);

  // About: its bars and circles, drawn with its pauses (40 x 30 ms + 4 x 50 ms):
  // no pause ends early, so the drawing takes at least their sum.
  await press(page, 'F5');
  const before = await page.evaluate(() => {
    addEventListener('keydown', () => { window.enterAt = performance.now(); }, {once: true});
    window.statsBefore = {...Module.velkora.stats};
    return Module.velkora.pauses.count;
  });
  await press(page, 'Enter');
  await waitPixel(page, 350, 250, '0000AA');
  await waitPixel(page, 220, 185, '0000AA');
  await page.waitForFunction(n => Module.velkora.pauses.count >= n, before + 44);
  const about = await page.evaluate(() => ({...Module.velkora.pauses, took: Module.velkora.pauses.end - enterAt}));
  console.log(`  About: ${about.took.toFixed(1)} ms for pauses of 1400 ms; ` +
              `the largest shortfall of a pause ${about.shortfall.toFixed(3)} ms`);
  check(about.took >= 1400, `About took ${about.took} ms: its pauses were cut short`);
  const drawn = await page.evaluate(() => {
    const s = Module.velkora.stats;
    return {presents: s.presents - statsBefore.presents, frames: s.frames - statsBefore.frames,
            rows: s.rows - statsBefore.rows, turns: s.turns - statsBefore.turns};
  });
  console.log(`  About: ${drawn.presents} presents drawn in ${drawn.frames} frames, ` +
              `${(drawn.rows / Math.max(drawn.frames, 1)).toFixed(1)} rows a frame, ` +
              `${drawn.turns} turns of the event loop`);
  check(about.shortfall <= 0, `a pause was ${about.shortfall} ms short`);
  // A pause waits on a timer: turning the event loop until it ends would
  // keep a core busy for as long as the program pauses.
  check(drawn.turns <= 44, `About's 44 pauses took ${drawn.turns} turns of the event loop`);
  // Esc: the shutdown picture, then the page's end line and its button.
  await press(page, 'Escape');
  await waitEnded(page, 'gradebook');
  // A listener hears the end in the page's language, and the focus is on Start again.
  await waitSaid(page, 'gradebook ended');
  equal(await page.evaluate(() => document.activeElement.id), 'restart', 'the focus after the end');
  equal(await page.getAttribute('#announce p', 'lang'), 'en', "the end line's language");
  await page.screenshot({path: path.join(process.env.VELKORA_WEB_KEEP || TMP, 'web-gradebook-ended.png')});
  await expectPixels(page, [[300, 450, '555555'], [10, 470, '555555'], [350, 250, '0000AA']]);
  await page.click('#restart');
  await waitPixel(page, 630, 460, '555555');
  check(await page.isHidden('#ended'), 'the end line stays after Start again');
  equal(page.errors, [], 'page errors');
});

// pawnboard.sh at the page's scale (not a whole number here): the board, a
// drag through the scale, a key ends it.
test('pawnboard: board, drag and drop through the scale, any key ends it', async context => {
  const page = await openPage(context, 'pawnboard.html');
  await waitPixel(page, 505, 85, 'FFFFFF');
  // The program set its pointer to (50, 50) before any mouse event: its idea
  // of the pointer moved, and it draws the pointer there.
  await waitPixel(page, 50, 50, 'FFFFFF');
  check(!Number.isInteger(Number(await page.evaluate(() => document.getElementById('screen').dataset.scale))),
        'the drag is meant to go through a scale that is not a whole number');
  check(await page.isHidden('#file-tools'), 'class file buttons on a page without class files');
  // Its English line is announced in English, the rest in Turkish.
  await page.waitForSelector('#announce span[lang="en"]');
  equal(await page.textContent('#announce span[lang="en"]'), 'Press Any Key To EXIT', 'the English line');
  await expectPixels(page, [[480, 70, '555555'], [530, 120, '555555'], [484, 74, '000000'],
                            [505, 96, 'FFFFFF'], [505, 105, 'FFFFFF'], [505, 111, '000000'],
                            [60, 70, '555555'], [110, 120, '555555'], [64, 74, 'AA0000'],
                            [85, 85, 'AA0000'], [85, 105, 'AA0000']]);
  // The drag as a hand makes it.
  await page.mouse.move(...await pagePoint(page, 500, 80));
  await page.waitForTimeout(200);
  await page.mouse.down();
  await page.waitForTimeout(200);
  for (const [x, y] of [[420, 83], [340, 86], [260, 89], [180, 92], [110, 94], [85, 95]]) {
    await page.mouse.move(...await pagePoint(page, x, y));
    await page.waitForTimeout(100);
  }
  await page.waitForTimeout(200);
  await page.mouse.up();
  await page.waitForTimeout(200);
  await page.mouse.move(...await pagePoint(page, 300, 300));
  await waitPixel(page, 300, 300, 'FFFFFF');
  await expectPixels(page, [[85, 85, 'FFFFFF'], [85, 96, 'FFFFFF'], [85, 105, 'FFFFFF'],
                            [64, 74, 'AA0000'], [85, 111, 'AA0000'], [505, 85, 'FFFFFF'],
                            [505, 111, '000000'], [480, 70, '555555']]);
  // A polling loop that finds nothing for a while wakes a few times a second,
  // not once a frame (a mouse event still ends its wait at once: the drag).
  await page.waitForTimeout(1000);
  const polls = await page.evaluate(() => ({...Module.velkora.stats}));
  const cpu = await busyPercent(page, 2);
  const polled = await page.evaluate(() => ({...Module.velkora.stats}));
  console.log(`  idle pawnboard (a polling loop): ${cpu.toFixed(2)} % of a core, ` +
              `${polled.waits - polls.waits} waits and ${polled.turns - polls.turns} turns in 2 s`);
  check(polled.waits - polls.waits <= 12, `an idle polling loop waited ${polled.waits - polls.waits} times in 2 s`);
  await press(page, 'a');
  await waitEnded(page, 'pawnboard');
  equal(page.errors, [], 'page errors');
});

// keys.sh on the canvas: the bytes of every key, Turkish text, the window
// keys that never reach the program, the idle CPU of a blocked read.
test('keys: the BIOS bytes, Turkish text, Alt+Enter and PrintScreen, idle CPU', async context => {
  const page = await openPage(context, 'keyecho.html');
  await waitPixel(page, 639, 39, 'FFFFFF');
  const palette = ['000000', '0000AA', '00AA00', '00AAAA', 'AA0000', 'AA00AA', 'AA5500', 'AAAAAA',
                   '555555', '5555FF', '55FF55', '55FFFF', 'FF5555', 'FF55FF', 'FFFF55', 'FFFFFF'];
  for (let c = 0; c < 16; c++) {
    await expectPixels(page, [[c * 40, 0, palette[c]], [c * 40 + 39, 39, palette[c]]]);
  }
  // A blocked read: one wait, no timer, no turn of the event loop until a key.
  // Chromium's own housekeeping comes on top, and a loaded machine stretches
  // it: of three seconds measured the quietest counts.
  const idle = await page.evaluate(() => ({...Module.velkora.stats}));
  const cpu = [await busyPercent(page, 1), await busyPercent(page, 1), await busyPercent(page, 1)];
  const after = await page.evaluate(() => ({...Module.velkora.stats}));
  console.log(`  idle CPU of a blocked key read: ${cpu.map(c => c.toFixed(2)).join(', ')} % of a core`);
  equal([after.waits - idle.waits, after.turns - idle.turns], [0, 0],
        'waits and turns of a blocked read in 3 s');
  check(Math.min(...cpu) <= 1, `a blocked key read keeps Chromium busy ${cpu} % of the time`);

  await press(page, 'F1', 'Enter', 'Escape', 'ArrowLeft', 'Backspace');
  await typeTurkish(page, 'şa');
  await press(page, 'Space', 'Tab', 'NumpadEnter', 'ArrowUp', 'ArrowDown', 'Home', 'End', 'PageUp',
              'PageDown', 'Insert', 'Delete', 'F2', 'F5', 'F9');
  await typeTurkish(page, 'ıİğüöçŞ€Z');
  await press(page, 'Alt+Enter');
  await page.waitForFunction(() => document.fullscreenElement !== null, null, {timeout: 5000});
  await press(page, 'Alt+NumpadEnter');
  await page.waitForFunction(() => document.fullscreenElement === null, null, {timeout: 5000});
  const png = await saveDownload(page, () => press(page, 'PrintScreen'));
  await press(page, 'F10');
  await waitEnded(page, 'keyecho');
  equal(echoed(page).join(' '),
        '0 59 13 27 0 75 8 159 97 32 9 13 0 72 0 80 0 71 0 79 0 73 0 81 0 82 0 83 ' +
            '0 60 0 63 0 67 141 152 167 129 148 135 158 90 0 68',
        'bytes');
  check(/^keyecho-\d{8}-\d{6}\.png$/.test(path.basename(png)), `screenshot name ${png}`);
  const picture = await pngPixels(page, png, [[100, 10], [0, 40]]);
  equal([picture.width, picture.height, ...picture.pixels], [640, 480, '00AA00', '000000'],
        'the saved screen');
  equal(page.errors, [], 'page errors');
});

// The browser's own actions are prevented for the program's keys while the
// canvas has focus; without focus the page says so and the keys are not taken.
test('focus: prevented browser keys, the focus hint; the full-screen and PNG buttons', async context => {
  const page = await openPage(context, 'keyecho.html?arg=--until&arg=27');
  await waitPixel(page, 639, 39, 'FFFFFF');
  await page.evaluate(() => {
    window.seen = [];
    addEventListener('keydown', e => seen.push([e.key, e.defaultPrevented]));
  });
  const keys = ['F1', 'F2', 'F3', 'F4', 'F5', 'F7', 'F8', 'F9', 'F10', 'ArrowUp', 'ArrowDown',
                'ArrowLeft', 'ArrowRight', 'Backspace', 'Tab', 'Space', 'Enter'];
  check(await page.isHidden('#hint'), 'the hint shows while the canvas has focus');
  await press(page, ...keys);
  const seen = await page.evaluate(() => seen);
  equal(seen.filter(([, prevented]) => !prevented).map(([k]) => k), [], 'keys not prevented');
  equal(seen.length, keys.length, 'keys seen');
  equal(await page.evaluate(() => document.activeElement.id), 'screen', 'focus after Tab');
  // Away from the canvas: the hint shows, keys do not reach the program.
  await page.focus('#png');
  check(await page.isVisible('#hint'), 'no hint without focus');
  await press(page, 'x');
  await page.click('#screen');
  check(await page.isHidden('#hint'), 'the hint stays after a click on the screen');
  // The page's buttons: full screen filling the screen in 4:3, back by
  // Alt+Enter; the screen as a PNG file.
  await page.click('#fullscreen');
  await page.waitForFunction(() => document.fullscreenElement?.id === 'box', null, {timeout: 5000});
  await page.waitForTimeout(200);
  const full = await fitOf(page);
  check(full.shape && full.fills && full.centred && full.whole, `full screen: ${JSON.stringify(full)}`);
  check(await page.isHidden('#hint'), 'the canvas lost its focus to the full-screen button');
  await press(page, 'Alt+Enter');
  await page.waitForFunction(() => document.fullscreenElement === null, null, {timeout: 5000});
  const png = await saveDownload(page, () => page.click('#png'));
  check(/^keyecho-\d{8}-\d{6}\.png$/.test(path.basename(png)), `screenshot name ${png}`);
  const picture = await pngPixels(page, png, [[0, 0], [639, 39], [320, 240]]);
  equal([picture.width, picture.height, ...picture.pixels], [640, 480, '000000', 'FFFFFF', '000000'],
        'the saved screen');
  await page.click('#screen');
  await press(page, 'y', 'Escape');
  await waitEnded(page, 'keyecho');
  equal(await page.evaluate(() => seen.slice(-1)), [['Escape', true]], 'Escape prevented');
  equal(echoed(page).slice(-3), [13, 121, 27], 'the last bytes');
  check(!echoed(page).includes(120), 'x arrived without focus');
});

// Where the canvas stands: its shape (4:3), whether it fills its room (the
// box beside the margins and the help, the window below the header; the
// whole screen in full screen) to within one 4x3 step, whether it is centred
// there, and whether the canvas holds the screen at the whole scale nearest
// above the displayed one.
async function fitOf(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const c = canvas.getBoundingClientRect();
    const box = document.getElementById('box');
    const b = box.getBoundingClientRect();
    const full = document.fullscreenElement === box;
    const room = full ? [innerWidth, innerHeight] : [b.width, innerHeight - b.top - 8];
    // Nearest neighbour all the way just above a whole scale, else the whole scale above.
    const scale = c.width * devicePixelRatio / 640;
    const whole = scale >= 1 && scale % 1 < 0.1 ? Math.floor(scale) : Math.max(1, Math.ceil(scale));
    return {
      size: [c.width, c.height], room, top: b.top, scale: c.width / 640,
      canvas: [Module.velkora.enlarged.width, Module.velkora.enlarged.height],
      // The canvas shown holds the page's pixels one for one.
      oneToOne: Module.velkora.shown.width === Math.round(c.width * devicePixelRatio) &&
                Module.velkora.shown.height === Math.round(c.height * devicePixelRatio),
      shape: Math.abs(c.width * 3 - c.height * 4) < 0.01,
      fills: c.width <= room[0] + 0.01 && c.height <= room[1] + 0.01 &&
             (c.width > room[0] - 4 || c.height > room[1] - 3),
      centred: Math.abs((c.left - b.left) - (b.right - c.right)) <= 1 &&
               Math.abs((c.top - b.top) - (b.bottom - c.bottom)) <= 1,
      whole: Module.velkora.enlarged.width === 640 * whole &&
             Module.velkora.enlarged.height === 480 * whole,
    };
  });
}
// The canvas as the page shows it: rows of its pixels, decoded by the browser.
async function shownRows(page, rows) {
  const shot = path.join(TMP, 'shown.png');
  await page.locator('#screen').screenshot({path: shot});
  const b64 = fs.readFileSync(shot).toString('base64');
  return page.evaluate(async ([b64, rows]) => {
    const image = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
    const c = new OffscreenCanvas(image.width, image.height).getContext('2d');
    c.drawImage(image, 0, 0);
    return rows.map(y => [...c.getImageData(0, y, image.width, 1).data]);
  }, [b64, rows]);
}
// Lines one screen pixel wide, across the given screen row, as the page
// shows them: for each, how many shown pixels look like the line (nearer
// its colour than the background's) and how many are a blend of the two
// (nearer neither). Sharp scaling keeps the first between the scale's whole
// numbers below and above, and the blend to about a pixel on either side.
async function lineWidths(page, y) {
  const lines = await page.evaluate(y => {
    const d = Module.velkora.source.getContext('2d').getImageData(0, y, 640, 1).data;
    const at = x => [d[4 * x], d[4 * x + 1], d[4 * x + 2]];
    const same = (a, b) => a.every((v, i) => v === b[i]);
    const found = [];
    for (let x = 2; x < 638; x++) {
      if (same(at(x - 1), at(x + 1)) && same(at(x - 2), at(x - 1)) && same(at(x + 1), at(x + 2)) &&
          !same(at(x), at(x - 1))) found.push({x, line: at(x), ground: at(x - 1)});
    }
    return found;
  }, y);
  check(lines.length > 0, `no line one pixel wide across row ${y}`);
  const {scale} = await fitOf(page);
  const row = Math.floor((y + 0.5) * scale);
  const [shown] = await shownRows(page, [row]);
  const distance = (x, c) => Math.hypot(...c.map((v, i) => shown[4 * x + i] - v));
  return lines.map(({x, line, ground}) => {
    let width = 0, blend = 0;
    for (let u = Math.floor((x - 1.5) * scale); u < Math.ceil((x + 2.5) * scale); u++) {
      const toLine = distance(u, line), toGround = distance(u, ground), apart = Math.hypot(...line.map((v, i) => v - ground[i]));
      if (toLine < toGround) width++;
      if (toLine > apart / 8 && toGround > apart / 8) blend++;
    }
    return {x, width, blend};
  });
}
function checkSharp(widths, scale, what) {
  const bad = widths.filter(w => w.width < Math.floor(scale) || w.width > Math.ceil(scale) || w.blend > 3);
  const blend = widths.reduce((a, w) => a + w.blend, 0) / widths.length;
  check(bad.length === 0 && blend <= 2.5,
        `${what} at scale ${scale.toFixed(3)}: ${blend} blended a line; lines ${JSON.stringify(bad)}`);
}
// The ways a browser can scale the screen, drawn onto the page's canvas
// while the program waits for a key: how sharp each shows the letters.
const scalings = {
  'whole below, then the filter': [Math.floor, 'auto'],
  'whole above, then the filter': [Math.ceil, 'auto'],
  'nearest neighbour all the way': [() => 1, 'pixelated'],
};
async function compareScalings(page, y) {
  const scale = (await fitOf(page)).scale;
  const result = {};
  for (const [name, [whole, rendering]] of Object.entries(scalings)) {
    await page.evaluate(([k, rendering]) => {
      const c = Module.velkora.shown;
      c.width = 640 * k;
      c.height = 480 * k;
      document.getElementById('screen').style.imageRendering = rendering;
      const context = c.getContext('2d');
      context.imageSmoothingEnabled = false;
      context.drawImage(Module.velkora.source, 0, 0, 640 * k, 480 * k);
    }, [Math.max(1, whole(scale)), rendering]);
    await page.waitForTimeout(100);
    const widths = await lineWidths(page, y);
    const uneven = widths.filter(w => w.width < Math.floor(scale) || w.width > Math.ceil(scale)).length;
    const spread = Math.max(...widths.map(w => w.width)) - Math.min(...widths.map(w => w.width));
    result[name] = `${uneven} of ${widths.length} too thin or thick, widths ${spread} apart, ` +
                   `${(widths.reduce((a, w) => a + w.blend, 0) / widths.length).toFixed(1)} blended a line`;
  }
  // The page's own again.
  await page.evaluate(() => {
    Module.velkora.shown.width = 1;
    dispatchEvent(new Event('resize'));
  });
  return result;
}
// The canvas after a menu opened and closed (its rectangles drawn one by
// one, each filtered down with the pixels around it) against the same
// screen drawn whole: the pixels that differ by more than rounding.
async function drawnAsAWhole(page) {
  await press(page, 'F1');
  await waitPixel(page, 119, 60, '0000AA');
  await press(page, 'Escape');
  await waitPixel(page, 119, 60, '555555');
  await page.waitForTimeout(100);
  return page.evaluate(() => {
    const c = Module.velkora.shown;
    const pixels = () => c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const parts = pixels();
    c.width = 1;  // fit draws the whole screen again
    dispatchEvent(new Event('resize'));
    const whole = pixels();
    let differ = 0;
    for (let i = 0; i < whole.length; i += 4) {
      if ([0, 1, 2].some(j => Math.abs(whole[i + j] - parts[i + j]) > 2)) differ++;
    }
    return whole.length === parts.length ? differ : -1;
  });
}
// With VELKORA_WEB_COMPARE=1 it also measures the other ways of scaling.
test('scale: the picture fills the room in 4:3, centred, at a whole scale and sharp', async context => {
  const page = await openPage(context, 'gradebook.html');
  await toMainMenu(page);
  // The 1-pixel strokes of the bottom bar's letters (row 465 of the main menu).
  // The viewport and the canvas's whole scale (the displayed one's in the comment).
  const cases = [[LAPTOP, 2, 'a laptop'],                                  // 1.51
                 [{width: 1920, height: 1080}, 3, 'full HD'],              // 2.16
                 [{width: 1300, height: 1100}, 2, 'just below scale 2'],   // 1.64
                 [{width: 1280 + 245, height: 960 + 42}, 2, 'exactly 2'],  // 2
                 [{width: 700, height: 620}, 1, 'a narrow window, the help below'],  // 1.06
                 [null, 2, 'the header wrapped by a long status line']];
  let top = 0;
  for (const [viewport, whole, what] of cases) {
    if (viewport) {
      await page.setViewportSize(viewport);
    } else {
      await page.setViewportSize({width: 1100, height: 900});
      await page.waitForTimeout(200);
      top = (await fitOf(page)).top;
      await page.evaluate(() => {
        document.getElementById('status').textContent = 'a long line of status text '.repeat(12);
      });
    }
    await page.waitForTimeout(200);
    const fit = await fitOf(page);
    equal([fit.shape, fit.fills, fit.centred, fit.whole, fit.oneToOne, fit.canvas[0] / 640],
          [true, true, true, true, true, whole],
          `${what}: ${JSON.stringify(fit)}; shape, fills, centred, whole, one to one, the whole scale`);
    if (!viewport) check(fit.top > top, `the header did not wrap: the box at ${fit.top}`);
    top = fit.top;
    if (fit.scale >= 1) checkSharp(await lineWidths(page, 465), fit.scale, what);
    check(await drawnAsAWhole(page) === 0, `${what}: the menu's rectangles left seams`);
    if (process.env.VELKORA_WEB_COMPARE && fit.scale >= 1) {
      console.log(`  ${what}, scale ${fit.scale.toFixed(3)}: ${JSON.stringify(await compareScalings(page, 465))}`);
    }
  }
  equal(page.errors, [], 'page errors');
});

// A browser without offscreen canvases gets the canvas itself, drawn at
// animation frames: the same fit, sharpness and seamless rectangles.
test('scale without an offscreen canvas: the canvas itself, as sharp and seamless', async context => {
  await context.addInitScript(() => { delete HTMLCanvasElement.prototype.transferControlToOffscreen; });
  const page = await openPage(context, 'gradebook.html');
  await toMainMenu(page);
  await page.setViewportSize(LAPTOP);
  await page.waitForTimeout(200);
  check(await page.evaluate(() => Module.velkora.shown === document.getElementById('screen')),
        'the page drew through an offscreen canvas although the browser had none');
  const fit = await fitOf(page);
  equal([fit.shape, fit.fills, fit.centred, fit.whole, fit.oneToOne], [true, true, true, true, true],
        `${JSON.stringify(fit)}; shape, fills, centred, whole, one to one`);
  checkSharp(await lineWidths(page, 465), fit.scale, 'the canvas itself');
  check(await drawnAsAWhole(page) === 0, "the canvas itself: the menu's rectangles left seams");
  equal(page.errors, [], 'page errors');
});

// What an import did lies over the top of the picture, which keeps its size
// at a laptop's 1366x768 (pushed down by twelve lines it shrank by a third),
// and folds away with its button, the keys going back to the screen.
test('imports: the summary folds away, and the picture keeps its size at 1366x768', async context => {
  const page = await openPage(context, 'gradebook.html');
  await page.setViewportSize(LAPTOP);
  await toMainMenu(page);
  const before = await fitOf(page);
  // A weights file of twelve classes: a line for each, and a status short
  // enough to leave the header one row.
  const weights = Buffer.concat('ABCDEFGHIJKL'.split('').map(c => {
    const record = Buffer.alloc(18);
    [30, 30, 40].forEach((w, i) => record.writeInt16LE(w, 2 * i));
    record.write(`${c}.DAT`, 6, 'latin1');
    return record;
  }));
  equal(await importFiles(page, [['YUZDE1.DAT', weights]]), 'imported: YUZDE1.DAT', 'the status');
  await page.waitForSelector('#import-summary:not([hidden])');
  equal(await page.$$eval('#import-report li', items => items.length), 12, 'the summary\'s lines');
  // The header may wrap below the status line (the file list's name is
  // longer now); the summary itself takes no room from the picture.
  const shown = await fitOf(page);
  check(shown.size[0] >= before.size[0] - 30, `the picture ${shown.size} beside ${before.size} before`);
  await page.click('#import-close');
  await page.waitForSelector('#import-summary', {state: 'hidden'});
  const after = await fitOf(page);
  equal([shown.size, shown.top, shown.fills], [after.size, after.top, true],
        'the picture with the summary over it, as once it is closed');
  equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the focus');
  equal(page.errors, [], 'page errors');
});

// axe-core on every page: no violation of WCAG 2.1 A and AA nor of its best
// practices (a heading, landmarks, every text in a region).
const AXE = path.join(path.dirname(new URL(import.meta.url).pathname), 'node_modules', 'axe-core', 'axe.min.js');
// axe's violations on the page as it is now.
async function axeViolations(page) {
  if (!(await page.evaluate(() => typeof axe !== 'undefined'))) await page.addScriptTag({path: AXE});
  return page.evaluate(async () => {
    const result = await axe.run(document, {runOnly: {type: 'tag',
        values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice']}});
    return result.violations.map(v => `${v.id}: ${v.nodes.map(n => n.target.join(' ')).join(', ')}`);
  });
}

test('axe: the pages without accessibility violations', async context => {
  for (const file of ['gradebook.html', 'pawnboard.html', 'index.html']) {
    let page;
    if (file === 'index.html') {  // no program on it
      page = await context.newPage();
      await page.goto(process.env.VELKORA_WEB_URL + file);
    } else {
      page = await openPage(context, file);
      await page.waitForFunction(() => Module.velkora.speech.said.length > 0);  // the program runs
    }
    equal(await axeViolations(page), [], `${file}: axe's violations`);
    await page.close();
  }
});

// The school form as a listener meets it: opened, it is said with its title
// in the page's status (a live region) and the focus is on its first field;
// every field is named by its label; a save is said there too. axe finds
// nothing on the page with the form open.
test('school form: said when it opens, its fields named, the save said; axe clean', async context => {
  const page = await openPage(context, 'gradebook.html');
  await waitPixel(page, 630, 460, '555555');
  await importFiles(page, [['ALI.DAT', classBytes], ['yuzde1.dat', weightsBytes]]);
  await listed(page);
  await page.click('#school summary');
  await page.waitForFunction(() => document.activeElement.id === 'school-school');
  equal(await page.getAttribute('#status', 'role'), 'status', 'the status line is a live region');
  equal(await page.textContent('#status'),
        'School: school, lesson, teacher, term and head of department; Save keeps them',
        'said when it opens');
  const tree = await page.locator('#school').ariaSnapshot();
  for (const name of ['School', 'Lesson', 'Teacher', 'Term', 'Head of department']) {
    check(tree.includes(`textbox "${name}"`), `the field ${name} in: ${tree}`);
  }
  equal(await axeViolations(page), [], "the open form: axe's violations");
  await page.fill('#school-school', 'Atatürk Lisesi');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => /saved/.test(document.getElementById('status').textContent), null,
                             {timeout: 15000});
  equal(await page.textContent('#status'),
        'the school\'s details are saved; the reports and sheets show them in their heading', 'said when saved');
  equal(page.errors, [], 'page errors');
});

// Low vision: a window smaller than the picture, and a laptop's page zoomed to
// 400 % (342 by 192 CSS pixels at 4 device pixels each): the picture keeps
// its 640 by 480 CSS pixels and the page scrolls to it.
test('zoom: the picture keeps its own size in CSS pixels, the page scrolls', async context => {
  const cases = [[{width: 500, height: 420}, 1, 'a window smaller than the screen'],
                 [{width: 342, height: 192}, 4, 'a laptop zoomed to 400 %']];
  for (const [viewport, deviceScaleFactor, what] of cases) {
    const zoomed = await context.browser().newContext({...contextOptions, viewport, deviceScaleFactor});
    try {
      const page = await openPage(zoomed, 'gradebook.html');
      await waitPixel(page, 630, 460, '555555');
      const seen = await page.evaluate(() => {
        const c = document.getElementById('screen').getBoundingClientRect();
        const e = document.scrollingElement;
        return {size: [c.width, c.height], scrolls: [e.scrollWidth > innerWidth, e.scrollHeight > innerHeight]};
      });
      equal(seen, {size: [640, 480], scrolls: [true, true]}, what);
      equal(page.errors, [], `${what}: page errors`);
    } finally {
      await zoomed.close();
    }
  }
});

// The program's echo of the typed letters is off while a screen reader says
// them itself; the page's setting turns it on, and the page keeps it.
test('echo: the typed letters said by the program only when the page asks', async context => {
  const page = await openPage(context, 'gradebook.html');
  await toMainMenu(page);
  await press(page, 'F1', 'Enter');
  await waitSaid(page, 'Sınıf Adını Giriniz, düzenleme alanı, en çok 8 harf. Yeni Kayıt');
  await press(page, 'a');
  await press(page, 'Control+F11');           // something to wait for after the letter
  await page.waitForFunction(() => Module.velkora.speech.said.at(-1).startsWith('Sınıf Adını Giriniz, düzenleme alanı, A'));
  check(!(await page.evaluate(() => Module.velkora.speech.said.includes('A'))), 'the letter echoed');
  await page.check('#echo');
  await page.focus('#screen');
  await press(page, 'b');
  await waitSaid(page, 'B');
  await page.reload();
  check(await page.isChecked('#echo'), 'the setting after a reload');
  equal(page.errors, [], 'page errors');
});

// gradebook's high contrast from the page's setting: the program starts
// again with --high-contrast (the explanation's blue axis white, its green
// line light green), the browser keeps the choice, and pawnboard, which has
// no such option, shows no setting.
test('high contrast: the setting starts gradebook again in high contrast, and the browser keeps it', async context => {
  const page = await openPage(context, 'gradebook.html');
  const explanation = async (axis, line) => {
    await toMainMenu(page);
    await press(page, 'F4', 'Enter');
    await waitPixel(page, 100, 150, axis);
    equal(await pixel(page, 150, 200), line, 'the green line');
  };
  check(await page.isVisible('#high-contrast'), 'the setting shown');
  equal((await page.textContent('#contrast-setting')).trim(), 'High contrast (for low vision; the program starts again)',
        'its label');
  check(!(await page.isChecked('#high-contrast')), 'off at first');
  await explanation('0000AA', '00AA00');
  await Promise.all([page.waitForNavigation(), page.check('#high-contrast')]);
  await page.waitForFunction(() => window.Module && Module.velkora);
  await explanation('FFFFFF', '55FF55');
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.velkora);
  check(await page.isChecked('#high-contrast'), 'the setting after a reload');
  await explanation('FFFFFF', '55FF55');
  await Promise.all([page.waitForNavigation(), page.uncheck('#high-contrast')]);
  await page.waitForFunction(() => window.Module && Module.velkora);
  await explanation('0000AA', '00AA00');
  // Asked for by the address: on, and the setting cannot turn it off.
  const asked = await openPage(context, 'gradebook.html?arg=--high-contrast');
  check(await asked.isChecked('#high-contrast'), 'checked by the address');
  check(await asked.isDisabled('#high-contrast'), 'kept by the address');
  const pawn = await openPage(context, 'pawnboard.html');
  check(!(await pawn.isVisible('#high-contrast')), 'no setting on pawnboard');
  equal([...page.errors, ...asked.errors, ...pawn.errors], [], 'page errors');
});

// keys.sh's mouse part: keyecho's polling loop at scale 2, the mouse in screen pixels.
test('mouse: screen pixels through the scale, left and right buttons only', async context => {
  const page = await openPage(context, 'keyecho.html?arg=--wait&arg=mouse');
  await waitPixel(page, 639, 39, 'FFFFFF');
  await page.mouse.move(...await pagePoint(page, 100, 50));
  await page.waitForTimeout(200);
  await page.mouse.down({button: 'left'});
  await page.waitForTimeout(100);
  await page.mouse.down({button: 'right'});
  await page.waitForTimeout(100);
  await page.mouse.down({button: 'middle'});
  await page.mouse.up({button: 'middle'});
  await page.waitForTimeout(100);
  await page.mouse.up({button: 'left'});
  await page.waitForTimeout(100);
  await page.mouse.up({button: 'right'});
  await page.waitForTimeout(100);
  // A drag past the canvas's right edge stays on the screen's last column.
  await page.mouse.down();
  await page.waitForTimeout(100);
  const [, y50] = await pagePoint(page, 100, 50);
  const right = await page.evaluate(() => document.getElementById('screen').getBoundingClientRect().right);
  await page.mouse.move(right + 40, y50);
  await page.waitForTimeout(100);
  await page.mouse.up();
  await page.waitForTimeout(100);
  await press(page, 'F10');
  await waitEnded(page, 'keyecho');
  equal(page.lines.filter(l => l.startsWith('mouse')).slice(-8),
        ['mouse 100 50 0', 'mouse 100 50 1', 'mouse 100 50 3', 'mouse 100 50 2', 'mouse 100 50 0',
         'mouse 100 50 1', 'mouse 639 50 1', 'mouse 639 50 0'],
        'mouse lines');
});

// Files move between the desktop and the browser: the import takes several
// .DAT files in any case (a name in another case replaces its file), the
// download gives each file back as itself, and drive C survives a restart.
const bytes = (n, seed) => Buffer.from(Array.from({length: n}, (_, i) => (i * 37 + seed) & 0xFF));
test('files: import in any case, download each as itself, kept across a browser restart', async () => {
  const profile = path.join(TMP, 'profile');
  const files = {'YUZDE1.DAT': bytes(36, 1), 'ALI.DAT': bytes(68, 2), 'Veli.dat': bytes(34, 3)};
  let context = await chromium.launchPersistentContext(profile, {...launchOptions, ...contextOptions});
  let page = await openPage(context, 'gradebook.html');
  await waitPixel(page, 630, 460, '555555');
  equal(await importFiles(page, [...Object.entries(files), ['notes.txt', bytes(3, 4)],
                                 ['toolongname.dat', bytes(3, 5)]]),
        'imported: YUZDE1.DAT, ALI.DAT, Veli.dat; refused: notes.txt, toolongname.dat',
        'the import line');
  // ali.dat replaces ALI.DAT, once the user says so: DOS would see two names as one file.
  files['ali.dat'] = bytes(34, 9);
  delete files['ALI.DAT'];
  const replaced = importFiles(page, [['ali.dat', files['ali.dat']]]);
  await page.click('#question-yes');
  equal(await replaced, 'imported: ali.dat', 'the import line');
  equal(await listed(page), Object.keys(files).sort(), 'the files of c:\\zermin');
  await context.close();  // the browser ends; its profile stays

  context = await chromium.launchPersistentContext(profile, {...launchOptions, ...contextOptions});
  page = await openPage(context, 'gradebook.html');
  await waitPixel(page, 630, 460, '555555');
  equal(await listed(page), Object.keys(files).sort(), 'the files after a browser restart');
  for (const [name, content] of Object.entries(files)) {
    check((await downloaded(page, name)).equals(content), `${name} came back changed`);
  }
  equal(page.errors, [], 'page errors');
  await context.close();
});

// new_class.sh on the canvas: a class made through the File screens (a
// Turkish letter typed into a name), still there after a reload with the
// bytes the desktop writes, and made active.
test('classes: a class created, kept across a reload, its bytes as the desktop writes them', async context => {
  let page = await openPage(context, 'gradebook.html');
  await toMainMenu(page);
  await playScenario(page, 'new-class-ali');

  // A reload: the program starts again from what IndexedDB holds.
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.velkora);
  await toMainMenu(page);
  equal(await listed(page), ['ALI.dat', 'yuzde1.dat'], 'the files of c:\\zermin');
  check((await downloaded(page, 'ALI.dat')).equals(classBytes), 'ALI.dat: not the desktop\'s bytes');
  check((await downloaded(page, 'yuzde1.dat')).equals(weightsBytes), 'yuzde1.dat: not the desktop\'s bytes');
  await page.click('#screen');
  await makeActive(page, 'ali');

  // The CSV export: what the desktop program's --export writes for these files.
  const drive = path.join(TMP, 'desktop-c');
  fs.mkdirSync(path.join(drive, 'zermin'), {recursive: true});
  fs.writeFileSync(path.join(drive, 'zermin', 'ALI.dat'), classBytes);
  fs.writeFileSync(path.join(drive, 'zermin', 'yuzde1.dat'), weightsBytes);
  const desktop = execFileSync(process.env.VELKORA_NATIVE_GRADEBOOK,
                               ['--drive-c', drive, '--export', 'ali']);
  check(desktop.includes(Buffer.from('AYŞE,KAYA,42,100,0,0,30.00')), `the desktop export: ${desktop}`);
  await page.selectOption('#files', 'ALI.dat');
  const csvFile = await saveDownload(page, () => page.click('#csv'));
  equal(path.basename(csvFile), 'ALI.csv', 'the CSV name');
  const csv = fs.readFileSync(csvFile);
  check(csv.equals(desktop), `the CSV download: ${csv}\nthe desktop's: ${desktop}`);
  // For Excel: what --export --excel writes (a byte-order mark, semicolons, a decimal comma).
  const excel = execFileSync(process.env.VELKORA_NATIVE_GRADEBOOK,
                             ['--drive-c', drive, '--export', 'ali', '--excel']);
  check(excel.includes(Buffer.from('\xEF\xBB\xBFAd;Soyad', 'latin1')) &&
        excel.includes(Buffer.from('AYŞE;KAYA;42;100;0;0;30,00')), `the desktop's Excel export: ${excel}`);
  const excelFile = await saveDownload(page, () => page.click('#csv-excel'));
  equal(path.basename(excelFile), 'ALI-excel.csv', 'the Excel CSV name');
  const excelCsv = fs.readFileSync(excelFile);
  check(excelCsv.equals(excel), `the Excel CSV download: ${excelCsv}\nthe desktop's: ${excel}`);
  equal(page.errors, [], 'page errors');
});

// Files from an old DOS disk, in capitals, imported and opened.
test('classes: DOS files imported (ALI.DAT, YUZDE1.DAT) and made active', async context => {
  const page = await openPage(context, 'gradebook.html');
  await toMainMenu(page);
  const dosWeights = Buffer.from(weightsBytes);
  dosWeights.write('ALI.DAT', 6, 'latin1');
  equal(await importFiles(page, [['ALI.DAT', classBytes], ['YUZDE1.DAT', dosWeights]]),
        'imported: ALI.DAT, YUZDE1.DAT', 'the import line');
  await page.click('#screen');
  await makeActive(page, 'ali');
  equal(page.errors, [], 'page errors');
});

// The desktop's report of a drive, with no settings file of the user's.
function desktopReport(drive, args) {
  const env = {...process.env, XDG_CONFIG_HOME: path.join(TMP, 'no-config')};
  return execFileSync(process.env.VELKORA_NATIVE_GRADEBOOK, ['--drive-c', drive, ...args, '--output', '-'],
                      {encoding: 'utf8', env});
}

// The report button: the chosen class's report, made in the page by the
// program's --report, opened in a new tab; the very HTML the desktop writes.
test('classes: the report of the chosen class in a new tab, as the desktop writes it', async context => {
  const page = await openPage(context, 'gradebook.html');
  await waitPixel(page, 630, 460, '555555');
  equal(await importFiles(page, [['ALI.DAT', classBytes], ['yuzde1.dat', weightsBytes]]),
        'imported: ALI.DAT, yuzde1.dat', 'the import line');
  await listed(page);
  await page.selectOption('#files', 'ALI.DAT');
  const [tab] = await Promise.all([context.waitForEvent('page'), page.click('#report')]);
  await tab.waitForURL(/^blob:/, {timeout: 15000});
  const html = await tab.evaluate(async () => (await fetch(location.href)).text());
  const drive = path.join(TMP, 'report-c');
  fs.mkdirSync(path.join(drive, 'zermin'), {recursive: true});
  fs.writeFileSync(path.join(drive, 'zermin', 'ALI.dat'), classBytes);
  fs.writeFileSync(path.join(drive, 'zermin', 'yuzde1.dat'), weightsBytes);
  const desktop = desktopReport(drive, ['--report', 'ali']);
  check(desktop.includes('<td>AYŞE</td><td>KAYA</td>'), `the desktop report: ${desktop.slice(0, 400)}`);
  check(html === desktop, `the page's report differs from the desktop's:\n${html.slice(0, 2000)}`);
  equal(await tab.title(), desktop.match(/<title>([^<]*)<\/title>/)[1], 'the tab title');
  check((await tab.pdf({format: 'A4'})).subarray(0, 5).toString() === '%PDF-', 'the tab prints');
  check(/new tab, ready to print/.test(await page.textContent('#status')), 'the status line');
  // A file that is no class: its tab goes again and the page says why.
  await page.selectOption('#files', 'yuzde1.dat');
  const [failed] = await Promise.all([context.waitForEvent('page'), page.click('#report')]);
  await failed.waitForEvent('close', {timeout: 15000});
  equal(await page.textContent('#status'),
        'gradebook: class name "yuzde1" holds "1", which the name field does not take', 'the status line');
  equal(page.errors, [], 'page errors');
});

// The school form: its fields kept with drive C (a reload finds them), and
// given to both reports; the sheets button opens the student sheets, the
// very HTML the desktop writes with the same fields.
test('classes: the school form, kept with drive C, heads the report and the student sheets', async context => {
  let page = await openPage(context, 'gradebook.html');
  await waitPixel(page, 630, 460, '555555');
  equal(await importFiles(page, [['ALI.DAT', classBytes], ['yuzde1.dat', weightsBytes]]),
        'imported: ALI.DAT, yuzde1.dat', 'the import line');
  await listed(page);
  const fields = {school: 'Atatürk Lisesi', lesson: 'Tarih', teacher: 'Ayşe <Kaya>', term: '2026 Güz',
                  head: 'Mehmet Demir'};
  const labels = {school: 'School', lesson: 'Lesson', teacher: 'Teacher', term: 'Term', head: 'Head of department'};
  await page.click('#school summary');
  // Found by their labels, as a screen reader names them.
  for (const [key, value] of Object.entries(fields)) await page.getByLabel(labels[key], {exact: true}).fill(value);
  await page.getByRole('button', {name: 'Save', exact: true}).click();
  await page.waitForFunction(() => /saved/.test(document.getElementById('status').textContent), null,
                             {timeout: 15000});
  await page.close();
  page = await openPage(context, 'gradebook.html');
  await waitPixel(page, 630, 460, '555555');
  await listed(page);
  for (const [key, value] of Object.entries(fields)) {
    equal(await page.inputValue(`#school-${key}`), value, `${key} after a reload`);
  }
  await page.selectOption('#files', 'ALI.DAT');
  const drive = path.join(TMP, 'school-c');
  fs.mkdirSync(path.join(drive, 'zermin'), {recursive: true});
  fs.writeFileSync(path.join(drive, 'zermin', 'ALI.dat'), classBytes);
  fs.writeFileSync(path.join(drive, 'zermin', 'yuzde1.dat'), weightsBytes);
  const options = Object.entries(fields).map(([key, value]) => `--${key}=${value}`);
  for (const [button, args, ready] of [['#report', [], /report of ALI/], ['#sheets', ['--students'], /sheets of ALI/]]) {
    const [tab] = await Promise.all([context.waitForEvent('page'), page.click(button)]);
    await tab.waitForURL(/^blob:/, {timeout: 15000});
    const html = await tab.evaluate(async () => (await fetch(location.href)).text());
    const desktop = desktopReport(drive, ['--report', 'ali', ...args, ...options]);
    check(html === desktop, `${button}: the page's differs from the desktop's:\n${html.slice(0, 1500)}`);
    for (const shown of ['<dd>Atatürk Lisesi</dd>', '<dd>Ayşe &lt;Kaya&gt;</dd>']) {
      check(html.includes(shown), `${button}: no ${shown}`);
    }
    check(html.includes('Mehmet Demir') === (button === '#report'), `${button}: the head's line`);
    check(html.includes('Öğrenci Sonuç Belgesi') === (button === '#sheets'), `${button}: the kind`);
    check(ready.test(await page.textContent('#status')), `${button}: the status line`);
    await tab.close();
  }
  equal(page.errors, [], 'page errors');
});

// The page as a screen reader gets it: Chromium's accessibility tree (CDP),
// each node that is not ignored with its role, name, live setting and the
// texts under it in order.
async function accessibilityTree(page) {
  const cdp = await page.context().newCDPSession(page);
  const {nodes} = await cdp.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map(n => [n.nodeId, n]));
  const texts = n => n.role && n.role.value === 'StaticText' ? [n.name.value]
                                                             : (n.childIds || []).flatMap(id => byId.has(id) ? texts(byId.get(id)) : []);
  return nodes.filter(n => !n.ignored).map(n => ({
    role: n.role && n.role.value,
    name: (n.name && n.name.value) || '',
    description: (n.description && n.description.value) || '',
    live: ((n.properties || []).find(p => p.name === 'live') || {value: {}}).value.value,
    texts: texts(n),
  }));
}
async function waitSaid(page, text) {
  try {
    await page.waitForFunction(t => Module.velkora.speech.said.includes(t), text, {timeout: 15000});
  } catch (e) {
    throw new Failure(`not announced: ${text}; said: ${JSON.stringify(await page.evaluate(() => Module.velkora.speech.said))}`);
  }
}

test('speech: the canvas named, the screen mirrored, announcements in a live region', async context => {
  const page = await openPage(context, 'gradebook.html');
  await toMainMenu(page);
  const menu = 'Dosya menüsü, Yeni Kayıt, menü öğesi, 1/3';
  await press(page, 'F1');
  await waitSaid(page, menu);
  let tree = await accessibilityTree(page);
  const canvas = tree.filter(n => n.role === 'application');
  equal(canvas.map(n => n.name), ["gradebook: the program's screen"], 'the canvas');
  check(/Ctrl\+F11 reads the whole screen again/.test(canvas[0].description),
        `the canvas's description: ${canvas[0].description}`);
  const live = () => tree.filter(n => n.live === 'polite' && n.role !== 'StaticText' && n.texts.length);
  equal(live().map(n => n.texts.join(' ')), [menu], 'the live region after F1');
  const mirror = () => tree.find(n => n.name === 'Ekrandaki yazılar');
  check(mirror(), 'no region of the screen\'s texts');
  equal(mirror().texts, ['Dosya', 'Öğrenci', 'Listeleme', 'Genel Bilgi', 'Hakkında', 'Yeni Kayıt',
                         'Aktif Dosya', 'Çıkış', 'F1 Dosya', 'F2 Arama', 'F3 Listeleme',
                         'F4 Genel Bilgi', 'F5 Hakkında'], 'the screen in reading order');
  equal(await page.getAttribute('#announce', 'lang'), 'tr', 'the language of the announcements');

  // A message box: no class is active, so editing cannot open one.
  await press(page, 'Escape', 'F2', 'ArrowDown', 'Enter');
  const box = 'Yazdığınız Dosya Açılamıyor. Yazdığınız Dosya C:\\zermin Dizininde ' +
              'Bulunmuyor. Veya Şu Anda Aktif Değil. Aktif Dosya İsmine Bu Dosyanın İsmini Veriniz. ' +
              'bir tuşa basın';
  await waitSaid(page, box);
  tree = await accessibilityTree(page);
  equal(live().map(n => n.texts.join(' ')), [box], 'the live region after the message box');
  check(mirror().texts.includes('Veya Şu Anda Aktif Değil'), `the box in the mirror: ${mirror().texts}`);

  // Ctrl+F11 reads the screen again, into the live region.
  await press(page, 'Control+F11');
  await page.waitForFunction(() => Module.velkora.speech.said.length > 0 &&
                             Module.velkora.speech.said.at(-1).startsWith('Öğrenci, menü öğesi, 2/5. Dosya. Listeleme'),
                             null, {timeout: 15000});
  const said = await page.evaluate(() => Module.velkora.speech.said);
  equal(said.length, new Set(said).size, `announcements said twice: ${JSON.stringify(said)}`);
  equal(page.errors, [], 'page errors');
});


// ---- The page as people meet it -------------------------------------------------

// Turkish unless the browser asks for English: the buttons, the how-to, the
// file list, the end line, the page's language.
const languages = [
  {locale: 'tr-TR', lang: 'tr', fullScreen: 'Tam ekran', import: 'Sınıf dosyalarını al', report: 'Rapor',
   help: 'F1–F5 menüleri açar', empty: 'C sürücüsü boş: henüz sınıf yok', ended: 'gradebook sona erdi'},
  {locale: 'de-DE', lang: 'tr', fullScreen: 'Tam ekran', import: 'Sınıf dosyalarını al', report: 'Rapor',
   help: 'F1–F5 menüleri açar', empty: 'C sürücüsü boş: henüz sınıf yok', ended: 'gradebook sona erdi'},
  {locale: 'en-GB', lang: 'en', fullScreen: 'Full screen', import: 'Import class files', report: 'Report',
   help: 'F1–F5 open the menus', empty: 'drive C is empty: no classes yet', ended: 'gradebook ended'},
];
test('languages: the page in Turkish, English when the browser asks for it', async () => {
  for (const want of languages) {
    const context = await browser.newContext({...contextOptions, viewport: LAPTOP, locale: want.locale});
    try {
      const page = await openPage(context, 'gradebook.html');
      await toMainMenu(page);
      const got = await page.evaluate(() => ({
        lang: document.documentElement.lang,
        fullScreen: document.getElementById('fullscreen').textContent,
        import: document.getElementById('import').textContent,
        report: document.getElementById('report').textContent,
        help: document.getElementById('help').innerText.replace(/\s+/g, ' '),
        empty: document.getElementById('files').selectedOptions[0]?.textContent,
      }));
      equal([got.lang, got.fullScreen, got.import, got.report, got.empty],
            [want.lang, want.fullScreen, want.import, want.report, want.empty],
            `${want.locale}: lang, buttons, the empty drive`);
      check(got.help.includes(want.help), `${want.locale}: the how-to says "${got.help}"`);
      await page.click('#screen');
      await press(page, 'Escape');
      await page.waitForSelector('#ended:not([hidden])', {timeout: 15000});
      equal(await page.textContent('#ended-text'), want.ended, `${want.locale}: the end line`);
      equal(page.errors, [], 'page errors');
    } finally {
      await context.close();
    }
  }
});

// F6, which no program reads, takes the focus from the screen to the first
// button; Tab goes on through the buttons and back to the screen, so the
// keyboard is never trapped. The program sees neither F6 nor those Tabs.
test('focus key: F6 leaves the screen, Tab goes through the buttons and back', async context => {
  const page = await openPage(context, 'keyecho.html?arg=--until&arg=27');
  await waitPixel(page, 639, 39, 'FFFFFF');
  await page.setViewportSize(LAPTOP);
  await page.click('#screen');
  await press(page, 'a', 'F6');
  const focused = () => page.evaluate(() => document.activeElement.id);
  equal(await focused(), 'fullscreen', 'the focus after F6');
  check(await page.isVisible('#hint'), 'no hint once the screen has lost the focus');
  // Tab from the buttons, and back to the screen after the last of them.
  const order = [];
  for (let i = 0; i < 3; i++) {
    await press(page, 'Tab');
    order.push(await focused());
  }
  equal(order, ['png', 'key-strip-toggle', 'screen'], 'the focus after each Tab');
  await press(page, 'Shift+F6', 'b', 'Escape');
  await waitEnded(page, 'keyecho');
  // a, then Shift+F6 (0 89: not the focus key), b and Esc: no byte of F6 or of the Tabs.
  equal(echoed(page), [97, 0, 89, 98, 27], 'the bytes the program read');
  const help = await page.textContent('#help');
  check(help.includes('F6'), `the how-to does not name the focus key: ${help}`);
});

// The file list: each class with its number of students (34-byte records),
// the weights and temporary files named as such, and an empty drive C said.
test('file list: classes with their students, an empty drive C said', async context => {
  const page = await openPage(context, 'gradebook.html');
  await toMainMenu(page);
  const labels = () => page.$$eval('#files option', options => options.map(o => [o.value, o.textContent]));
  equal(await labels(), [['', 'drive C is empty: no classes yet']], 'an empty drive C');
  await importFiles(page, [['ALI.DAT', bytes(68, 1)], ['YUZDE1.DAT', bytes(36, 2)], ['Veli.dat', bytes(34, 3)],
                           ['BOS.DAT', bytes(0, 4)], ['YARIM.DAT', bytes(60, 6)]]);
  await page.focus('#files');
  equal(await labels(), [['ALI.DAT', 'ALI.DAT: 2 students'], ['BOS.DAT', 'BOS.DAT: 0 students'],
                         ['Veli.dat', 'Veli.dat: 1 student'],
                         ['YARIM.DAT', 'YARIM.DAT: 1 student'], ['YUZDE1.DAT', 'YUZDE1.DAT: exam weights']],
        'the files of c:\\zermin');
  equal(page.errors, [], 'page errors');
});

// Once opened, the pages work without the network; a new build is what the
// next visit gets, and the old copy goes.
test('offline: the pages without the network after a first visit; a new build replaces the old', async context => {
  const site = process.env.VELKORA_WEB_SITE;
  let page = await openPage(context, 'gradebook.html');
  await page.evaluate(() => navigator.serviceWorker.ready);
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const m = await (await fetch(link.href)).json();
    const icon = await fetch(new URL(m.icons[0].src, link.href));
    return {start: m.start_url, icon: icon.ok && icon.headers.get('content-type')};
  });
  equal(manifest, {start: 'gradebook.html', icon: 'image/svg+xml'}, 'the manifest and its icon');
  // What Chromium itself says against installing it (a test's context is a
  // private window, which it always names).
  const cdp = await context.newCDPSession(page);
  const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
  equal(installabilityErrors.map(e => e.errorId).filter(id => id !== 'in-incognito'), [],
        'why the browser would not install the page');
  equal((await cdp.send('Page.getAppManifest')).errors, [], 'the manifest\'s errors');
  await waitPixel(page, 630, 460, '555555');
  await context.setOffline(true);
  for (const file of ['gradebook.html', 'pawnboard.html']) {
    await page.close();  // one tab holds a program's drive C
    page = await openPage(context, file);
    await waitPixel(page, file === 'gradebook.html' ? 630 : 505, file === 'gradebook.html' ? 460 : 85,
                    file === 'gradebook.html' ? '555555' : 'FFFFFF');
    equal(page.errors, [], `page errors of ${file} offline`);
  }
  await context.setOffline(false);
  // A new build: another index.html is what the next visit opens, and a
  // worker of another version drops the old copy.
  const files = ['index.html', 'sw.js'].map(f => [f, fs.readFileSync(path.join(site, f))]);
  try {
    fs.writeFileSync(path.join(site, 'index.html'), 'a new build');
    const next = await context.newPage();
    await next.goto(URL_BASE + 'index.html');
    equal(await next.textContent('body'), 'a new build', 'index.html opened after the new build');
    fs.writeFileSync(path.join(site, 'sw.js'), String(files[1][1]).replace(/const VERSION = '[^']*'/, "const VERSION = 'next'"));
    await page.close();
    page = await openPage(context, 'gradebook.html');
    await page.waitForFunction(async () => {
      const keys = await caches.keys();
      return keys.length === 1 && keys[0] === 'velkora-next';
    }, null, {timeout: 10000});
    await context.setOffline(true);
    equal(await page.evaluate(async () => (await fetch('index.html')).text()), 'a new build',
          'index.html kept offline after the new build');
    await context.setOffline(false);
  } finally {
    for (const [f, content] of files) fs.writeFileSync(path.join(site, f), content);
  }
});

// The served folder holds what is served and nothing of the build; the
// worker keeps every file of it; a folder of other files is not emptied.
test('site: the served folder holds only the pages', async () => {
  const site = process.env.VELKORA_WEB_SITE;
  const programs = ['gradebook', 'keyecho', 'pawnboard'];
  const served = [...programs.flatMap(p => ['html', 'js', 'wasm', 'data'].map(e => `${p}.${e}`)),
                  'index.html', 'GPL-2.txt', 'console-data-copyright.txt', 'hershey-fonts-copyright.txt',
                  'fflate.js', 'fflate-LICENSE.txt', 'xlsx.js', 'xlsx-LICENSE.txt',
                  'gradebook.webmanifest', 'pawnboard.webmanifest', 'gradebook.svg', 'pawnboard.svg'];
  equal(fs.readdirSync(site).sort(), [...served, 'sw.js'].sort(), 'the files of the served folder');
  const worker = String(fs.readFileSync(path.join(site, 'sw.js')));
  const kept = JSON.parse(/const FILES = (\[.*\]);/.exec(worker)[1].replaceAll("'", '"'));
  equal(kept.sort(), served.sort(), 'the files the worker keeps');
  check(/const VERSION = '[0-9a-f]{16}';/.test(worker), 'the worker has no version of the build');
  const foreign = path.join(TMP, 'foreign');
  fs.mkdirSync(foreign);
  fs.writeFileSync(path.join(foreign, 'notes.txt'), 'mine');
  let refused = '';
  try {
    execFileSync(path.join(process.env.VELKORA_WEB_ROOT, 'scripts/build-web'), [foreign], {stdio: 'pipe'});
  } catch (e) {
    refused = String(e.stderr);
  }
  check(/holds other files/.test(refused), `build-web into a folder of other files: "${refused}"`);
  equal(fs.readdirSync(foreign), ['notes.txt'], 'the other folder after build-web');
});

// ---- The run ----------------------------------------------------------------------

const only = process.argv[2];
let failed = 0;
browser = await chromium.launch(launchOptions);
for (const c of cases) {
  if (only && !c.name.includes(only)) continue;
  const started = Date.now();
  const context = await browser.newContext(contextOptions);
  try {
    await c.fn(context);
    console.log(`ok   ${c.name} (${Date.now() - started} ms)`);
  } catch (e) {
    failed++;
    console.log(`FAIL ${c.name}: ${e instanceof Failure ? e.message : e.stack}`);
    for (const p of context.pages()) {
      const shot = path.join(TMP, '..', `velkora-web-fail-${cases.indexOf(c)}.png`);
      await p.screenshot({path: shot}).catch(() => {});
      console.log(`     page screenshot: ${shot}; last lines: ${p.lines.slice(-5).join(' | ')}`);
    for (const l of p.lines.filter(l => /full screen|error|warn/i.test(l))) console.log(`     page: ${l}`);
    }
  } finally {
    await context.close();
  }
}
await browser.close();
console.log(failed ? `${failed} web test(s) failed` : 'all web tests passed');
process.exit(failed ? 1 : 0);
