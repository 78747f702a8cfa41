// The pages through the Orca screen reader, as a blind teacher works: keys
// pressed on the X server (Orca sees them before the page, as it sees a real
// keyboard), and what Orca says as speech-dispatcher hands it on, each
// utterance with its language. Run by orca.sh (which starts the X server, the
// dbus session, speech-dispatcher and Orca) through run.sh (which serves the
// pages). Every step waits for what Orca must say, bounded.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import {Failure, check, chromium, downloaded, equal} from './lib.mjs';

const URL_BASE = process.env.VELKORA_WEB_URL;
const SPOKEN = process.env.VELKORA_ORCA_SPOKEN;
const DEBUG = process.env.VELKORA_ORCA_DEBUG;
const WAIT = 30000;  // ms: long enough for a loaded machine

// ---- What Orca says ---------------------------------------------------------------

// Every utterance so far as {lang, text} (the capture writes LANGUAGE|TEXT).
function utterances() {
  return fs.readFileSync(SPOKEN, 'utf8').split('\n').filter(l => l).map(line => {
    const bar = line.indexOf('|');
    return {lang: line.slice(0, bar), text: line.slice(bar + 1).trim()};
  });
}
const lastSaid = () => utterances().slice(-8).map(u => `${u.lang}|${u.text}`).join(' / ');
const pause = ms => new Promise(resolve => setTimeout(resolve, ms));
// Until test() holds, polled, at most WAIT ms.
async function until(what, test) {
  const end = Date.now() + WAIT;
  while (!(await test())) {
    if (Date.now() > end) throw new Failure(`waited for ${what}; Orca's last words: ${lastSaid()}`);
    await pause(50);
  }
}
// The words Orca said since utterance `from`, joined as one text: Orca
// speaks an announcement in parts, one a sentence.
const saidSince = from => utterances().slice(from).map(u => u.text).join(' ');
// Until Orca has said the text since utterance `from`.
const hears = (text, from) => until(`Orca to say "${text}"`, () => saidSince(from).includes(text));
// Orca's debug file from byte `from` on: what it did and why.
const debugSince = from => fs.readFileSync(DEBUG).subarray(from).toString();

// ---- Keys on the X server -----------------------------------------------------------

const xdotool = (...args) => execFileSync('xdotool', args, {encoding: 'utf8'}).trim();
// Chromium's window (the only one on the test's X server), given the focus.
function focusWindow() {
  const windows = xdotool('search', '--sync', '--onlyvisible', '--class', 'chromium');
  const window = windows.split('\n').pop();
  xdotool('windowfocus', '--sync', window);
}
// A key by its X name (Return, Escape, F1, a, 3), pressed and released.
const press = name => xdotool('key', name);
// Each character of text as its key; each waits for Orca to say it once
// (Orca says every printable key as it goes down).
async function type(text) {
  for (const c of text) {
    const before = utterances().filter(u => u.text === c).length;
    press(c);
    await until(`Orca to say the key "${c}"`,
                () => utterances().filter(u => u.text === c).length > before);
  }
}
// The program's announcements so far (the page keeps them for the tests).
const announced = page => page.evaluate(() => Module.velkora.speech.said.slice());
// Presses the keys, then waits until the program has made the announcement
// that matches and Orca has said it: its text.
async function step(page, keys, pattern) {
  const from = utterances().length, known = (await announced(page)).length;
  for (const k of keys) press(k);
  let text = '';
  await until(`an announcement matching ${pattern}`, async () => {
    text = (await announced(page)).slice(known).find(a => pattern.test(a)) || '';
    return text !== '';
  });
  await hears(text, from);
  return text;
}

// ---- The cases ----------------------------------------------------------------------

const cases = [];
const test = (name, fn) => cases.push({name, fn});

// The browser with its accessibility on for the screen reader, and the page
// in Turkish; where Orca's words and its debug file stood as it began to load.
async function openWithOrca(file) {
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium', headless: false,
    args: ['--no-sandbox', '--force-renderer-accessibility',
           '--window-position=0,0', '--window-size=1400,1100']});
  const context = await browser.newContext({viewport: null, locale: 'tr-TR',
                                            acceptDownloads: true});
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', e => page.errors.push(e.message));
  focusWindow();
  const from = {said: utterances().length, debug: fs.statSync(DEBUG).size};
  await page.goto(URL_BASE + file);
  await page.waitForFunction(() => window.Module && Module.velkora);
  return {browser, page, from};
}

// Until Orca has gone into focus mode on the program's screen by itself as
// the page opened, without reading the page from its top first (browse mode
// would). What the program announced while the page was still loading may
// come before Orca listens: Ctrl+F11 says the screen again.
async function focusMode(from) {
  await until('Orca to enter focus mode on the screen by itself', () =>
    debugSince(from.debug).includes('Using focus mode because [embedded |'));
  check(!saidSince(from.said).includes('Tam ekran'), 'Orca read the whole page on loading');
}
// Every word Orca said since the page began to load went out in Turkish.
function allTurkish(from) {
  const others = utterances().slice(from.said).filter(u => u.lang !== 'tr');
  equal(others.map(u => `${u.lang}|${u.text}`), [], 'utterances in another language');
}
// The end: the program's end said, the focus on "Yeniden başlat".
async function ends(page, program, keys, from) {
  const end = await step(page, keys, /sona erdi/);
  equal(end, `${program} sona erdi`, 'the end');
  equal(await page.evaluate(() => document.activeElement.id), 'restart', 'the focus at the end');
  check(debugSince(from.debug).includes('to [push button | Yeniden başlat]'),
        'Orca\'s focus at the end');
}

// A new class by keys alone, through Orca as it comes but for its voice (set
// to Turkish): the screen is an application Orca enters in focus mode by
// itself, so the letters reach the program (no Insert+A); each typed key is said once (by
// Orca; the program's own echo is off); every word goes out in Turkish; the
// end is said and the focus waits on "Yeniden başlat".
test('gradebook: a new class by keys, through Orca', async () => {
  const {browser, page, from} = await openWithOrca('gradebook.html');
  try {
    await focusMode(from);
    // The second opening screen says "bir tuşa basın", then its letters as
    // they come: Orca may leave out the first when the second follows at once.
    await step(page, ['Return'], /^O\. R\. V\. E$/);
    await step(page, ['Up'], /^Dosya\b/);
    await step(page, ['F1'], /^Dosya menüsü/);
    await step(page, ['Return'], /^Sınıf Adını Giriniz/);

    const typed = [], typing = utterances().length;
    const field = async (text, pattern) => {
      await type(text);
      typed.push(...text);
      return step(page, ['Return'], pattern);
    };
    const confirmation = await field('kalem', /Onaylıyor/);
    check(confirmation.includes('Kalem.dat'), `the confirmation: ${confirmation}`);
    await step(page, ['e'], /^1\.Vize/);
    typed.push('e');
    for (const [text, pattern] of [['30', /^2\.Vize/], ['30', /^Final/], ['40', /kaydedildi/]])
      await field(text, pattern);
    await step(page, ['Return'], /bir tuşa basın/);
    await step(page, ['space'], /^Ad,/);
    for (const [text, pattern] of [['ali', /^Soyad,/], ['veli', /^1\. Vize,/],
                                   ['50', /^2\. Vize,/], ['60', /^Final,/], ['70', /^Öğr No,/],
                                   ['1234567', /^Yeni, düğme/]])
      await field(text, pattern);
    await step(page, ['Down'], /^Tamam, düğme/);
    await step(page, ['Return'], /kayıt eklendi/);

    await ends(page, 'gradebook', ['Escape'], from);

    // Each typed key once: Orca's word for it, never the program's too (the
    // name fields echo their capitals).
    const words = utterances().slice(typing);
    const sayKey = text => text.toLowerCase();
    for (const c of new Set(typed))
      equal(words.filter(u => sayKey(u.text) === c).length, typed.filter(t => t === c).length,
            `the times "${c}" was said`);
    const echoed = (await announced(page)).filter(a => typed.includes(sayKey(a)));
    equal(echoed, [], 'the program\'s echo of typed keys');
    // Every word in Turkish, the page's announcements in a Turkish part.
    allTurkish(from);
    equal(await page.evaluate(() => document.getElementById('announce').lang), 'tr',
          'the live region\'s language');
    // The letters reached drive C: the class file with the student typed.
    await page.evaluate(() => Module.velkora.listFiles());
    const files = await page.$$eval('#files option', options => options.map(o => o.value));
    check(files.includes('KALEM.dat'), `drive C holds ${files}`);
    const record = await downloaded(page, 'KALEM.dat');
    equal(record.subarray(0, 3).toString('latin1'), 'ALI', 'the name of the student typed');
    equal(page.errors, [], 'page errors');
  } finally {
    await browser.close();
  }
});

// The text entry over the screen (where the keys go while a soft keyboard
// types) is an entry, which Orca keeps in focus mode too: the keys typed into
// it reach the program, each said once.
test('gradebook: the keys through the text entry, through Orca', async () => {
  const {browser, page, from} = await openWithOrca('gradebook.html');
  try {
    await focusMode(from);
    await page.focus('#text-entry');
    await until('Orca to keep focus mode in the text entry', () =>
      debugSince(from.debug).includes('Using focus mode because [entry |'));
    await step(page, ['Return'], /^O\. R\. V\. E$/);
    await step(page, ['Up'], /^Dosya\b/);
    await step(page, ['F1'], /^Dosya menüsü/);
    await step(page, ['Return'], /^Sınıf Adını Giriniz/);
    const typing = utterances().length;
    await type('kalem');
    const confirmation = await step(page, ['Return'], /Onaylıyor/);
    check(confirmation.includes('Kalem.dat'), `the confirmation: ${confirmation}`);
    const words = utterances().slice(typing).map(u => u.text.toLowerCase());
    for (const c of 'kalem') equal(words.filter(w => w === c).length, 1, `the times "${c}" was said`);
    allTurkish(from);
    equal(page.errors, [], 'page errors');
  } finally {
    await browser.close();
  }
});

// pawnboard by keys through Orca: the arrows carry the pawn and Orca says
// where it is, Enter drops it on the target, another key ends the program.
test('pawnboard: the pawn carried by keys, through Orca', async () => {
  const {browser, page, from} = await openWithOrca('pawnboard.html');
  try {
    await focusMode(from);
    await step(page, ['ctrl+F11'], /^Press Any Key To EXIT\. Piyon sağdaki siyah karede/);
    for (const steps of [6, 5, 4, 3, 2, 1])
      await step(page, ['Left'], new RegExp(`^Piyon hedefin ${steps} adım sağında$`));
    await step(page, ['Left'], /^Piyon hedefin üzerinde/);
    await step(page, ['Return'], /hedefe ulaşıldı/);
    await ends(page, 'pawnboard', ['q'], from);
    allTurkish(from);
    equal(page.errors, [], 'page errors');
  } finally {
    await browser.close();
  }
});

// ---- The run ----------------------------------------------------------------------

const only = process.argv[2];
let failed = 0, ran = 0;
for (const c of cases) {
  if (only && !c.name.includes(only)) continue;
  ran++;
  const started = Date.now();
  try {
    await c.fn();
    console.log(`ok   ${c.name} (${Date.now() - started} ms)`);
  } catch (e) {
    failed++;
    console.log(`FAIL ${c.name}: ${e instanceof Failure ? e.message : e.stack}`);
  }
}
if (!ran) {
  console.log(`FAIL no case is named ${only}`);
  failed = 1;
}
console.log(failed ? `${failed} Orca test(s) failed` : 'all Orca tests passed');
process.exit(failed ? 1 : 0);
