// What the browser tests share: playwright-core (as run.sh and print.sh find
// it), the checks and their failure, a program's page, and the screen's pixels
// as the program drew them (the page's 640x480 source of the canvas).
import {createRequire} from 'node:module';
import fs from 'node:fs';
import path from 'node:path';

const require = createRequire(process.env.VELKORA_WEB_MODULES + '/');
export const {chromium} = require('playwright-core');
export const launchOptions = {executablePath: '/usr/bin/chromium', args: ['--no-sandbox']};

// A record of a class file as the program writes it: name, surname (10
// bytes each), three grades, a 7-digit number; the bytes after a
// terminator are zeros.
export function student(name, surname, grades, number) {
  const b = Buffer.alloc(34);
  b.write(name, 0, 'latin1');
  b.write(surname, 10, 'latin1');
  grades.forEach((g, i) => b.writeInt16LE(g, 20 + 2 * i));
  b.write(number, 26, 'latin1');
  return b;
}

export class Failure extends Error {}
export function check(condition, message) {
  if (!condition) throw new Failure(message);
}
export function equal(got, expected, what) {
  const g = JSON.stringify(got), e = JSON.stringify(expected);
  check(g === e, `${what}: got ${g}, expected ${e}`);
}

// A page of the served folder with its console lines (the program's stdout)
// and its errors, once the program's module is there.
export async function openPage(context, file) {
  const page = await context.newPage();
  page.lines = [];
  page.errors = [];
  page.on('console', m => page.lines.push(m.text()));
  page.on('pageerror', e => page.errors.push(e.message));
  await page.goto(process.env.VELKORA_WEB_URL + file);
  await page.waitForFunction(() => window.Module && Module.velkora);
  return page;
}

// A screen pixel, 'RRGGBB'.
export async function pixel(page, x, y) {
  return page.evaluate(([x, y]) => {
    const d = Module.velkora.source.getContext('2d').getImageData(x, y, 1, 1).data;
    return [0, 1, 2].map(i => d[i].toString(16).padStart(2, '0')).join('').toUpperCase();
  }, [x, y]);
}
// Until the screen pixel (x, y) shows the colour, at most ms.
export async function waitPixel(page, x, y, colour, ms = 15000) {
  try {
    await page.waitForFunction(([x, y, c]) => {
      const d = Module.velkora.source.getContext('2d').getImageData(x, y, 1, 1).data;
      return ((d[0] << 16) | (d[1] << 8) | d[2]) === parseInt(c, 16);
    }, [x, y, colour], {timeout: ms, polling: 20});
  } catch (e) {
    throw new Failure(`pixel ${x},${y}: ${await pixel(page, x, y)}, waited for ${colour}`);
  }
}

// ---- Drive C through the page's file tools --------------------------------------

// The files given as [name, bytes] through "Import class files"; the status
// line it leaves (on an English or a Turkish page).
export async function importFiles(page, files) {
  await page.evaluate(() => { document.getElementById('status').textContent = ''; });
  await page.setInputFiles('#import-files',
                           files.map(([name, buffer]) => ({name, mimeType: 'application/octet-stream', buffer})));
  await page.waitForFunction(() => /imported|nothing|alındı|alınmadı/.test(document.getElementById('status').textContent));
  return page.textContent('#status');
}
// The names of the file list (an empty drive C's line is no file).
export async function listed(page) {
  await page.focus('#files');
  return page.$$eval('#files option:not([disabled])', options => options.map(o => o.value));
}
// What a click downloads, saved in the test's folder; its path.
export async function saveDownload(page, click) {
  const [download] = await Promise.all([page.waitForEvent('download'), click()]);
  const file = path.join(process.env.VELKORA_WEB_TMP, download.suggestedFilename());
  await download.saveAs(file);
  return file;
}
// The bytes of a file of drive C, as "Download" gives it.
export async function downloaded(page, name) {
  await page.selectOption('#files', name);
  return fs.readFileSync(await saveDownload(page, () => page.click('#download')));
}

// ---- Scenarios ------------------------------------------------------------------

// The scenarios of tests/scenarios/gradebook.steps, which the end-to-end
// tests play in the real window too (the file says what each step does).
const STEPS = fs.readFileSync(new URL('../scenarios/gradebook.steps', import.meta.url), 'utf8');
// A step's words; "" is an empty word.
const words = line => [...line.matchAll(/"([^"]*)"|(\S+)/g)].map(m => m[1] ?? m[2]);
export function scenarioSteps(name, args) {
  let steps = null, params = [];
  for (const raw of STEPS.split('\n')) {
    const line = raw.replace(/#.*/, '');
    const [first, ...rest] = words(line);
    if (first === undefined) continue;
    if (first === 'scenario') {
      if (steps) break;
      if (rest[0] === name) [steps, params] = [[], rest.slice(1)];
      continue;
    }
    if (!steps) continue;
    const bound = params.reduce((l, p, i) => l.replaceAll('$' + p, args[i]), line);
    steps.push(words(bound));
  }
  check(steps, `no scenario ${name}`);
  return steps;
}

// With VELKORA_WEB_KEEP=DIR the canvas is saved there at the named moments.
export async function keep(page, name) {
  const dir = process.env.VELKORA_WEB_KEEP;
  if (dir) await page.locator('#screen').screenshot({path: path.join(dir, `web-${name}.png`)});
}
// How many pixels of a screen rectangle have the colour.
export async function countColour(page, x, y, w, h, colour) {
  return page.evaluate(([x, y, w, h, colour]) => {
    const d = Module.velkora.source.getContext('2d').getImageData(x, y, w, h).data;
    const want = parseInt(colour, 16);
    let n = 0;
    for (let i = 0; i < d.length; i += 4) n += ((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]) === want;
    return n;
  }, [x, y, w, h, colour]);
}
export async function waitColour(page, x, y, w, h, colour, least) {
  for (let i = 0; i < 100; i++) {
    if (await countColour(page, x, y, w, h, colour) >= least) return;
    await page.waitForTimeout(50);
  }
  throw new Failure(`fewer than ${least} pixels of ${colour} in ${w}x${h} at ${x},${y}`);
}
// A scenario of gradebook.steps: its keys and fields by input.keys(page,
// names) and input.field(page, ...texts), the rest checked on the screen.
export async function playSteps(page, name, args, input) {
  for (const [step, ...a] of scenarioSteps(name, args)) {
    const n = a.map(Number);
    if (step === 'keys') await input.keys(page, a);
    else if (step === 'field') await input.field(page, ...a);
    else if (step === 'wait') await waitPixel(page, n[0], n[1], a[2]);
    else if (step === 'expect') equal(await pixel(page, n[0], n[1]), a[2], `pixel ${n[0]},${n[1]}`);
    else if (step === 'colour') await waitColour(page, n[0], n[1], n[2], n[3], a[4], n[5] + 1);
    else if (step === 'keep') await keep(page, a[0]);
    else throw new Failure(`unknown scenario step ${step}`);
  }
}
