// The pages by touch and without a keyboard, in Chromium's mobile emulation:
// text as a soft keyboard inserts it, the key strip, pawnboard dragged by a
// finger, the phone-sized page. Run by run.sh (touch.test.mjs), which serves
// the pages and sets the environment.
import path from 'node:path';

import {Failure, check, chromium, equal, launchOptions, openPage, waitPixel, listed, downloaded,
        playSteps, pixel, waitColour, student} from './lib.mjs';

const TMP = process.env.VELKORA_WEB_TMP;
const require = (await import('node:module')).createRequire(process.env.VELKORA_WEB_MODULES + '/');
const {devices} = require('playwright-core');
const PHONE = {...devices['Pixel 7'], acceptDownloads: true, locale: 'en-US'};
const TABLET = {viewport: {width: 1024, height: 768}, hasTouch: true, acceptDownloads: true,
                locale: 'en-US'};
const DESKTOP = {viewport: {width: 1400, height: 1100}, locale: 'en-US'};

// ---- Helpers ------------------------------------------------------------------

// The program's getch bytes from keyecho's lines; until there are count of them.
const echoed = page => page.lines.filter(l => /^\d+$/.test(l)).map(Number);
async function waitEchoed(page, count) {
  while (echoed(page).length < count) {
    await page.waitForEvent('console', {timeout: 10000}).catch(() => {
      throw new Failure(`keyecho gave ${echoed(page)}, waited for ${count} bytes`);
    });
  }
}
// The strip's button for a key by its KeyboardEvent.code.
const stripKey = (page, code) => page.locator(`#key-strip button[data-code="${code}"]`);
// X key names of the scenarios as the strip's codes; a key the strip lacks
// is typed as a soft keyboard types it, opened by the strip's ⌨ if need be.
const STRIP_CODES = {Return: 'Enter', Escape: 'Escape', Up: 'ArrowUp', Down: 'ArrowDown',
                     Left: 'ArrowLeft', Right: 'ArrowRight', space: 'Space', BackSpace: 'Backspace',
                     F1: 'F1', F2: 'F2', F3: 'F3', F4: 'F4', F5: 'F5', e: 'KeyE', h: 'KeyH'};
async function tapKeys(page, keys) {
  for (const k of keys) {
    if (STRIP_CODES[k]) {
      await stripKey(page, STRIP_CODES[k]).tap();
      continue;
    }
    if (await page.evaluate(() => document.activeElement.id) !== 'text-entry') {
      await page.locator('#soft-keyboard').tap();
    }
    await page.keyboard.insertText(k);
  }
}
// The focus on an element, once it is there.
const focusOn = (page, id) => page.waitForFunction(id => document.activeElement.id === id, id,
                                                  {timeout: 10000});
// Each field's text inserted as a soft keyboard sends it, once the field has
// opened the keyboard, then Enter on the strip.
async function insertFields(page, ...fields) {
  for (const f of fields) {
    await focusOn(page, 'text-entry');
    if (f) await page.keyboard.insertText(f);
    await stripKey(page, 'Enter').tap();
  }
}
const byTouch = {keys: tapKeys, field: insertFields};
const playByTouch = (page, name, ...args) => playSteps(page, name, args, byTouch);

// The text entry has the focus: what a soft keyboard types goes there.
async function checkTyping(page, what) {
  equal(await page.evaluate(() => document.activeElement.id), 'text-entry', `the focus ${what}`);
}
// No part of the page reaches past the window's width.
async function checkNoSidewaysScroll(page, what) {
  const widths = await page.evaluate(() => [document.documentElement.scrollWidth, innerWidth]);
  check(widths[0] <= widths[1], `${what}: the page is ${widths[0]} px wide in a window of ${widths[1]}`);
}
// Every strip button at least 44 CSS px each way.
async function checkButtonSizes(page, what) {
  const small = await page.$$eval('#key-strip button', buttons => buttons
      .map(b => [b.textContent, b.getBoundingClientRect()])
      .filter(([, r]) => r.width < 44 || r.height < 44)
      .map(([text, r]) => `${text} ${r.width}x${r.height}`));
  equal(small, [], `${what}: strip buttons smaller than 44 px`);
}
const boxOf = (page, selector) => page.locator(selector).boundingBox();

// The scenario new-class-dokuz's files: "Işıl Öztürk" keeps its Ö as the
// field's small ö, as the capitals typed on a Turkish keyboard are kept;
// ş ı ü ğ ç stay small.
const dokuzBytes = Buffer.concat([
  student('I\x9f\x8dL', '\x94ZT\x81RK', [90, 80, 70], '101'),
  student('TU\xa7', '\x87ELIK', [55, 0, 65], '102'),
  student('AY\x9fE', 'KAYA', [100, 100, 100], '103')]);
const dokuzWeights = Buffer.from('\x1e\x00\x1e\x00\x28\x00DOKUZ.dat\x00\x00\x00', 'latin1');

// ---- The cases ------------------------------------------------------------------

const cases = [];
const test = (name, options, fn) => cases.push({name, options, fn});

// Text that arrives without key presses: every character as the byte its
// key gives, with the key path's refusals; what arrives in one piece (a
// paste, a composition's end) as the keys in order; line breaks and
// deletions as the keys Enter and Backspace.
test('text: inserted text, compositions and edits reach the program as their keys', DESKTOP,
     async context => {
  const page = await openPage(context, 'keyecho.html?arg=--until&arg=27');
  await waitPixel(page, 639, 39, 'FFFFFF');
  await page.focus('#text-entry');
  await checkTyping(page, 'after focusing the text entry');
  check(await page.isHidden('#hint'), 'the focus hint shows while the text entry has the focus');
  await page.keyboard.insertText('Işıl');
  await page.keyboard.insertText('tuğ€');  // € is not in the code page: dropped
  await page.keyboard.insertText('İŞĞÜÖÇ\n');
  // A composition: nothing until it ends, then its text once.
  const cdp = await context.newCDPSession(page);
  await cdp.send('Input.imeSetComposition', {text: 'ş', selectionStart: 1, selectionEnd: 1});
  await cdp.send('Input.imeSetComposition', {text: 'şö', selectionStart: 2, selectionEnd: 2});
  await page.keyboard.insertText('şö');
  // A soft keyboard's Enter and Backspace as edits, not key presses.
  await page.evaluate(() => {
    const entry = document.getElementById('text-entry');
    for (const inputType of ['insertLineBreak', 'deleteContentBackward']) {
      entry.dispatchEvent(new InputEvent('beforeinput', {inputType, bubbles: true, cancelable: true}));
    }
  });
  // A key press on the text entry is the canvas's: F1's bytes, then Esc ends keyecho.
  await page.keyboard.press('F1');
  await page.keyboard.press('Escape');
  await page.waitForSelector('#ended:not([hidden])', {timeout: 15000});
  equal(echoed(page).join(' '),
        '73 159 141 108 116 117 167 152 158 166 154 153 128 159 148 13 8 0 59 27', 'bytes');
  equal(await page.inputValue('#text-entry'), '', 'text left in the text entry');
  equal(page.errors, [], 'page errors');
});

// The strip's keys as a keyboard's: a tap is one press; a key held repeats
// until it is let go; a keyboard's Enter on a focused strip button presses
// that button's key.
test('strip: a tap is one press, a held key repeats, Enter on a button presses it', TABLET,
     async context => {
  const page = await openPage(context, 'keyecho.html?arg=--until&arg=27');
  await waitPixel(page, 639, 39, 'FFFFFF');
  await page.locator('#screen').tap();
  await page.waitForSelector('#key-strip:not([hidden])', {timeout: 5000});
  equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the focus after a tap on a page other than gradebook\'s');
  await tapKeys(page, ['F1', 'e']);
  await waitEchoed(page, 3);
  const down = await boxOf(page, '#key-strip button[data-code="ArrowDown"]');
  const cdp = await context.newCDPSession(page);
  const point = {x: down.x + down.width / 2, y: down.y + down.height / 2};
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [point]});
  await waitEchoed(page, 3 + 2 * 4);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the focus after the strip');
  await page.focus('#key-strip button[data-code="F2"]');
  await page.keyboard.press('Enter');
  await tapKeys(page, ['Escape']);
  await page.waitForSelector('#ended:not([hidden])', {timeout: 15000});
  const bytes = echoed(page);
  const held = bytes.slice(3, -3);
  check(held.length >= 8 && held.join(' ') === '0 80 '.repeat(held.length / 2).trim(),
        `the held Down gave ${held}`);
  equal([...bytes.slice(0, 3), ...bytes.slice(-3)], [0, 59, 101, 0, 60, 27], 'the taps\' bytes');
  equal(page.errors, [], 'page errors');
});

// A phone, as a new user has it: the strip shows by itself, each field
// opens the soft keyboard and the end of the last closes it, and a class of
// three is made by taps on the strip and inserted text; drive C holds it
// byte for byte, through the folded file menu. The class is made active,
// listed and charted; a tap on a field's screen opens the keyboard again.
test('phone: a class of three by taps on the strip and a soft keyboard\'s text', PHONE,
     async context => {
  const page = await openPage(context, 'gradebook.html');
  check(await page.isVisible('#key-strip'), 'the strip is hidden on a phone');
  equal(await page.getAttribute('#key-strip-toggle', 'aria-pressed'), 'true', 'the strip button');
  await checkButtonSizes(page, 'Pixel 7');
  const canvas = await boxOf(page, '#screen'), strip = await boxOf(page, '#key-strip');
  const width = await page.evaluate(() => innerWidth);
  check(Math.abs(canvas.width - width) <= 4, `the picture is ${canvas.width} px of ${width}`);
  check(strip.y >= canvas.y + canvas.height, 'the strip is not under the picture in portrait');
  await page.locator('#screen').tap();
  equal(await page.evaluate(() => document.activeElement.id), 'screen',
        'the focus after a tap on a screen without a field');
  await playByTouch(page, 'to-main-menu');
  await playByTouch(page, 'new-class-dokuz');
  await focusOn(page, 'screen');  // the keyboard closed with the last field
  await checkNoSidewaysScroll(page, 'Pixel 7');
  // The file buttons are one menu button until it is opened.
  check(await page.isHidden('#download'), 'the file buttons are not folded');
  await page.locator('#file-menu').tap();
  equal(await listed(page), ['DOKUZ.dat', 'yuzde1.dat'], 'drive C');
  equal((await downloaded(page, 'DOKUZ.dat')).toString('hex'), dokuzBytes.toString('hex'),
        'the class file');
  equal((await downloaded(page, 'yuzde1.dat')).toString('hex'), dokuzWeights.toString('hex'),
        'the weights file');
  await checkNoSidewaysScroll(page, 'Pixel 7 with the file menu open');
  // The class made active, listed and charted, by touch alone.
  await playByTouch(page, 'make-active', 'dokuz');
  await tapKeys(page, ['space']);
  await waitPixel(page, 120, 110, '555555');
  await tapKeys(page, ['F3', 'Down', 'Return']);
  await waitColour(page, 180, 420, 120, 8, 'FFFF55', 1);  // "Listeleme Bitti": the whole class
  await tapKeys(page, ['Escape']);
  await waitPixel(page, 300, 200, '555555');
  await tapKeys(page, ['F4', 'Return']);
  await waitPixel(page, 100, 150, '0000AA');
  await tapKeys(page, ['space']);
  await waitPixel(page, 300, 300, '000000');
  // The first exam's bars at grades 55, 90 and 100 (6 pixels a grade from 12).
  for (const grade of [55, 90, 100]) {
    equal(await pixel(page, 6 * grade + 12, 419), 'FFFF55', `the bar of grade ${grade}`);
  }
  // A new class's name field: the keyboard opens; closed by the strip's ⌨,
  // a tap on the screen opens it again; the weights get the keyboard of
  // numbers; Esc ends the field and closes it.
  await tapKeys(page, ['space']);
  await waitPixel(page, 110, 110, '555555');  // the report's question: h, no
  await tapKeys(page, ['h']);
  await waitPixel(page, 300, 300, '555555');
  await tapKeys(page, ['F1', 'Return']);
  await waitPixel(page, 300, 250, 'AA0000');
  await focusOn(page, 'text-entry');
  equal(await page.evaluate(() => document.getElementById('text-entry').inputMode), 'text',
        'the keyboard of a name');
  await page.locator('#soft-keyboard').tap();
  await focusOn(page, 'screen');
  await page.locator('#screen').tap();
  await insertFields(page, 'deneme');
  await waitPixel(page, 270, 215, '000000');
  await tapKeys(page, ['e']);
  await waitPixel(page, 175, 270, '000000');  // the weights: the keyboard of numbers
  await focusOn(page, 'text-entry');
  equal(await page.evaluate(() => document.getElementById('text-entry').inputMode), 'numeric',
        'the keyboard of a weight');
  await tapKeys(page, ['Escape']);
  await focusOn(page, 'screen');
  // The narrowest phones: 360 px.
  await page.setViewportSize({width: 360, height: 740});
  await page.waitForFunction(() => innerWidth === 360);
  await checkNoSidewaysScroll(page, '360 px');
  await checkButtonSizes(page, '360 px');
  if (process.env.VELKORA_WEB_KEEP) {
    await page.screenshot({path: path.join(process.env.VELKORA_WEB_KEEP, 'touch-phone-360.png')});
  }
  equal(page.errors, [], 'page errors');
});

// A touch tablet without a keyboard, landscape: the strip beside the
// picture from the first touch on; the user's choice kept over a reload;
// the strip's keys are the keyboard's (F1 opens the File menu, Esc closes
// it); a desktop page starts without the strip.
test('tablet: the strip beside the picture, shown and hidden, the choice kept', TABLET,
     async context => {
  const page = await openPage(context, 'gradebook.html');
  await waitPixel(page, 630, 460, '555555');
  await page.locator('#screen').tap();
  await page.waitForSelector('#key-strip:not([hidden])', {timeout: 5000});
  await checkButtonSizes(page, 'tablet');
  const canvas = await boxOf(page, '#screen'), strip = await boxOf(page, '#key-strip');
  check(strip.x >= canvas.x + canvas.width, 'the strip is not beside the picture in landscape');
  check(canvas.y + canvas.height <= 768, 'the picture reaches below the window');
  await checkNoSidewaysScroll(page, 'tablet');
  await playByTouch(page, 'to-main-menu');
  await tapKeys(page, ['F1']);
  await waitPixel(page, 119, 60, '0000AA');
  await tapKeys(page, ['Escape']);
  await waitPixel(page, 119, 60, '555555');
  // Hidden by its button: the picture takes the room, and stays so.
  await page.locator('#key-strip-toggle').tap();
  check(await page.isHidden('#key-strip'), 'the strip after its button hid it');
  const wider = await boxOf(page, '#screen');
  check(wider.width > canvas.width, `the picture ${wider.width} px wide without the strip, ${canvas.width} with`);
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.velkora);
  await page.locator('#screen').tap();
  check(await page.isHidden('#key-strip'), 'the strip came back after a reload and a touch');
  equal(await page.getAttribute('#key-strip-toggle', 'aria-pressed'), 'false', 'the strip button');
  await page.locator('#key-strip-toggle').tap();
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.velkora);
  check(await page.isVisible('#key-strip'), 'the strip shown by its button is hidden after a reload');
  const desktop = await context.browser().newContext(DESKTOP);
  const plain = await openPage(desktop, 'gradebook.html');
  check(await plain.isHidden('#key-strip'), 'the strip on a page without touch');
  await desktop.close();
  equal(page.errors, [], 'page errors');
});

// A phone turned on its side: the strip beside the picture, both in the
// window's height, nothing sideways.
test('phone, landscape: the strip beside the picture, all of it in the window',
     {...devices['Pixel 7 landscape'], locale: 'en-US'}, async context => {
  const page = await openPage(context, 'gradebook.html');
  await waitPixel(page, 630, 460, '555555');
  const canvas = await boxOf(page, '#screen'), strip = await boxOf(page, '#key-strip');
  const [width, height] = await page.evaluate(() => [innerWidth, innerHeight]);
  check(strip.x >= canvas.x + canvas.width, 'the strip is not beside the picture');
  check(strip.x + strip.width <= width, 'the strip reaches past the window');
  check(canvas.y + canvas.height <= height, 'the picture reaches below the window');
  await checkButtonSizes(page, 'Pixel 7 landscape');
  await checkNoSidewaysScroll(page, 'Pixel 7 landscape');
  equal(page.errors, [], 'page errors');
});

// pawnboard dragged by a finger: touch events, as a touch screen sends
// them, do what the mouse's drag does.
test('pawnboard: the pawn dragged onto its target by a finger', PHONE, async context => {
  const page = await openPage(context, 'pawnboard.html');
  await waitPixel(page, 505, 85, 'FFFFFF');
  const r = await boxOf(page, '#screen');
  const at = (x, y) => ({x: r.x + (x + 0.5) * r.width / 640, y: r.y + (y + 0.5) * r.height / 480});
  const cdp = await context.newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {type, touchPoints: points});
  await touch('touchStart', [at(500, 80)]);
  for (const [x, y] of [[420, 83], [340, 86], [260, 89], [180, 92], [110, 94], [85, 95]]) {
    await touch('touchMove', [at(x, y)]);
    await page.evaluate(() => new Promise(requestAnimationFrame));
  }
  await touch('touchEnd', []);
  await waitPixel(page, 85, 96, 'FFFFFF');
  equal([await pixel(page, 85, 85), await pixel(page, 505, 111), await pixel(page, 64, 74)],
        ['FFFFFF', '000000', 'AA0000'], 'the pawn on the target, the source square empty');
  check(await page.evaluate(() => document.scrollingElement.scrollTop) === 0, 'the drag scrolled the page');
  equal(page.errors, [], 'page errors');
});

// ---- The run ----------------------------------------------------------------------

const only = process.argv[2];
let failed = 0;
const browser = await chromium.launch(launchOptions);
for (const c of cases) {
  if (only && !c.name.includes(only)) continue;
  const started = Date.now();
  const context = await browser.newContext(c.options);
  try {
    await c.fn(context);
    console.log(`ok   ${c.name} (${Date.now() - started} ms)`);
  } catch (e) {
    failed++;
    console.log(`FAIL ${c.name}: ${e instanceof Failure ? e.message : e.stack}`);
    for (const p of context.pages()) {
      const shot = path.join(TMP, '..', `velkora-touch-fail-${cases.indexOf(c)}.png`);
      await p.screenshot({path: shot}).catch(() => {});
      console.log(`     page screenshot: ${shot}; last lines: ${(p.lines || []).slice(-5).join(' | ')}`);
    }
  } finally {
    await context.close();
  }
}
await browser.close();
console.log(failed ? `${failed} touch test(s) failed` : 'all touch tests passed');
process.exit(failed ? 1 : 0);
