// Importing files into drive C: class files and the weights file from a DOS
// disk or the desktop program, the zips of "Download all", and a roster
// from a spreadsheet through the program's --import.

// ---- Names of imported files ---------------------------------------------
// c:\zermin takes only files the program itself could have made, and the
// program says which (programRules.refusal: 8.3, no device, the letters the
// name field types, not its temporary files). The page's own part is how a
// message shows a name: control bytes and direction marks escaped, and a
// name holding any of them refused, so that the list shows every name as
// it is.
const unseen = /[\u0000-\u001f\u007f-\u009f\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]/;
// A backslash, u and 4 hex digits.
const escaped = code => String.fromCharCode(92) + 'u' + code.toString(16).padStart(4, '0');
// A name as a message shows it: control bytes and direction marks escaped.
const shown = name => name.replace(new RegExp(unseen.source, 'g'), c => escaped(c.charCodeAt(0)));
// Why such a file is refused (a key of the texts), or '' when it is taken.
function refusal(name) {
  return unseen.test(name) ? 'unseen' : programRules.refusal(name);
}

// ---- The weights file ------------------------------------------------------
// The program merges an imported weights file into the one there
// (programRules.mergeWeights); the page says what it did for each class.
const weightsTexts = {added: 'weightsAdded', same: 'weightsSame', replaced: 'weightsReplaced'};
const weightsLine = ([what, ...parts]) =>
    what === 'kept' ? t('weightsKept', Number(parts[0])) : t(weightsTexts[what], ...parts);
function mergeWeights(old, incoming) {
  const merged = programRules.mergeWeights(old, incoming);
  return {bytes: merged.bytes, lines: merged.changes.map(weightsLine)};
}

// ---- Importing files -------------------------------------------------------
// Imports add to drive C: the weights file is merged, a class file of a
// name already there with other content replaces it only when the user
// says so, and a zip (the page's "Download all") brings each of its files.
function importFiles(files) { return onDrive(() => importAll(files)); }
async function importAll(files) {
  const outcomes = {taken: [], kept: [], refused: []}, lines = [];
  FS.mkdirTree(dataFolder());
  const unpacked = await unpackedWithin(files, outcomes, lines);
  for (const entry of unpacked) {
    const name = entry.path.normalize('NFC');
    outcomes[await importOne(name, entry.data, lines)].push(shown(name));
  }
  await sync(false);
  const parts = [outcomes.taken.length ? t('imported', outcomes.taken) : t('nothing')];
  if (outcomes.kept.length) parts.push(t('keptList', outcomes.kept));
  if (outcomes.refused.length) parts.push(t('refusedList', outcomes.refused));
  say(parts.join('; '));
  report(lines);
}
// A file larger than this (a million records, thirty times what the
// screens count) is not unpacked at all, so a zip bomb costs nothing.
const largestFile = () => 1000000 * programRules.studentBytes();
// The bounds of one import, its files and zips together, checked before
// anything is read whole or unpacked: many entries each under the largest
// class unpack to no more either. Drive C's own zip is far inside them.
const importBounds = () => ({files: 1000, bytes: 2 * largestFile(), students: 1000000});
const isZip = file => /\.zip$/i.test(file.name);
// The files of the import as [{path, data}], each zip by its own files
// (folders inside it left out); nothing when the whole passes a bound,
// which the report then names.
async function unpackedWithin(files, outcomes, lines) {
  const most = importBounds();
  const given = files.reduce((sum, f) => sum + f.size, 0);
  if (given > most.bytes) return refuseAll(files, outcomes, lines, t('importBytes', given, most.bytes));
  const read = [];
  for (const file of files) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const entries = isZip(file) ? zipEntries(file.name, bytes, outcomes, lines)
                                : [{path: file.name, size: bytes.length}];
    if (entries) read.push({file, bytes, entries});
  }
  const all = read.flatMap(r => r.entries);
  const bytes = all.reduce((sum, e) => sum + e.size, 0);
  const students = all.filter(e => programRules.kind(e.path.split('/').pop()) !== 'weights')
      .reduce((sum, e) => sum + Math.floor(e.size / programRules.studentBytes()), 0);
  const over = all.length > most.files ? t('importFiles', all.length, most.files)
             : bytes > most.bytes ? t('importBytes', bytes, most.bytes)
             : students > most.students ? t('importStudents', students, most.students) : '';
  if (over) return refuseAll(read.map(r => r.file), outcomes, lines, over);
  return read.flatMap(r => (isZip(r.file) ? unzipped(r, outcomes, lines)
                                           : [{path: r.file.name, data: r.bytes}]));
}
function refuseAll(files, outcomes, lines, why) {
  for (const file of files) outcomes.refused.push(shown(file.name));
  lines.push(t('importRefused', why));
  return [];
}
// The files of a zip as its central directory lists them, nothing unpacked:
// {path, size} each, a file larger than the largest class refused with a
// line; nothing for a zip the page cannot read.
function zipEntries(zipName, bytes, outcomes, lines) {
  const entries = [], largest = largestFile();
  try {
    fflate.unzipSync(bytes, {filter: f => {
      if (f.name.endsWith('/')) return false;
      const name = f.name.split('/').pop();
      if (f.originalSize <= largest) {
        entries.push({path: f.name, size: f.originalSize});
      } else {
        outcomes.refused.push(shown(name));
        lines.push(`${shown(name)}: ${t('tooLarge', largest)}`);
      }
      return false;
    }});
    return entries;
  } catch (e) {
    outcomes.refused.push(shown(zipName));
    lines.push(`${shown(zipName)}: ${t('badZip')}`);
    return null;
  }
}
// The listed files of a zip unpacked, each by its own name. Each is
// unpacked into room of the size the directory gives, never more.
function unzipped({file, bytes, entries}, outcomes, lines) {
  const wanted = new Set(entries.map(e => e.path));
  try {
    const files = fflate.unzipSync(bytes, {filter: f => wanted.has(f.name)});
    return Object.keys(files).map(path => ({path: path.split('/').pop(), data: files[path]}));
  } catch (e) {
    outcomes.refused.push(shown(file.name));
    lines.push(`${shown(file.name)}: ${t('badZip')}`);
    return [];
  }
}
// One file into c:\zermin: 'taken', 'kept' (the old file stays) or 'refused'.
async function importOne(name, bytes, lines) {
  const why = refusal(name);
  if (why) {
    lines.push(`${shown(name)}: ${t(why)}`);
    return 'refused';
  }
  const old = dataFiles().find(n => programRules.sameName(n, name));
  const oldPath = old && `${dataFolder()}/${old}`;
  if (programRules.kind(name) === 'weights') {
    // Merged into the weights file there; the first one is taken as it is.
    const merged = mergeWeights(old ? FS.readFile(oldPath) : new Uint8Array(0), bytes);
    lines.push(...merged.lines);
    FS.writeFile(oldPath || `${dataFolder()}/${name}`, old ? merged.bytes : bytes);
    return 'taken';
  }
  if (old && sameBytes(FS.readFile(oldPath), bytes)) {
    lines.push(t('alreadyThere', shown(old)));
    return 'taken';
  }
  if (old && !(await ask(t('replaceQuestion', shown(old))))) {
    lines.push(t('notReplaced', shown(old)));
    return 'kept';
  }
  // Every other spelling of the name goes: DOS would see them as one file.
  for (const n of dataFiles()) if (programRules.sameName(n, name)) FS.unlink(`${dataFolder()}/${n}`);
  FS.writeFile(`${dataFolder()}/${name}`, bytes);
  return 'taken';
}
// A question on the page with two answers; resolves true for the first.
let openQuestion = null;  // answers the question on the page
function ask(question) {
  return new Promise(resolve => {
    const answer = yes => {
      openQuestion = null;
      $('question').hidden = true;
      resolve(yes);
    };
    openQuestion = answer;
    $('question-text').textContent = question;
    $('question-yes').onclick = () => answer(true);
    $('question-no').onclick = () => answer(false);
    $('question').hidden = false;
    fit();
  });
}
// The lines of what an import did, over the top of the picture (which
// keeps its size) until they are closed or the next import's replace them.
function report(lines) {
  $('import-report').replaceChildren(...lines.map(line => {
    const item = document.createElement('li');
    item.textContent = line;
    return item;
  }));
  $('import-summary').hidden = lines.length === 0;
}

// ---- A roster from a spreadsheet -------------------------------------------
// The desktop's --import in a task: the same checks and the same messages,
// listed on the page; the new class comes back into this page's drive C.
function rosterName(name) {
  const clean = name.normalize('NFC').replace(/[/\0]/g, '_');
  return clean === '.' || clean === '..' || !clean ? 'roster.csv' : clean;
}
// A workbook (xlsx, ods, xls, told by its bytes as the program tells them)
// is read here by SheetJS (xlsx.js, loaded at the first one) into the CSV
// of its first sheet: each row one line, empty rows kept, numbers in
// digits. The program's --import reads that as it reads the workbook on the
// desktop; any other file goes to it as it is, to be named there.
function workbookKind(bytes) {
  const head = new TextDecoder('latin1').decode(bytes.subarray(0, Math.min(bytes.length, 1 << 20)));
  const tail = new TextDecoder('latin1').decode(bytes.subarray(Math.max(0, bytes.length - 65536)));
  if (head.startsWith('PK\x03\x04')) {
    if (head.includes('mimetypeapplication/vnd.oasis.opendocument.spreadsheet')) return 'ods';
    if (head.includes('xl/workbook.xml') || tail.includes('xl/workbook.xml')) return 'xlsx';
  }
  const utf16 = name => [...name].map(c => c + '\0').join('');
  if (head.startsWith('\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1') && !head.includes(utf16('EncryptedPackage')) &&
      (head.includes(utf16('Workbook')) || head.includes(utf16('Book')))) return 'xls';
  return null;
}
let sheetJs = null;
function loadSheetJs() {
  if (sheetJs) return sheetJs;
  sheetJs = new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = 'xlsx.js';
    script.onload = () => resolve(window.XLSX);
    script.onerror = () => { sheetJs = null; reject(new Error('xlsx.js did not load')); };
    document.head.append(script);
  });
  return sheetJs;
}
async function rosterBytes(bytes) {
  if (!workbookKind(bytes)) return bytes;
  const XLSX = await loadSheetJs();
  const book = XLSX.read(bytes, {type: 'array', cellDates: false, cellHTML: false, cellStyles: false});
  const sheet = book.Sheets[book.SheetNames[0]];
  if (!sheet) return new Uint8Array();
  // From A1, as the sheet's own rows count, so the lines the program names are the sheet's.
  if (sheet['!ref']) sheet['!ref'] = XLSX.utils.encode_range({s: {r: 0, c: 0}, e: XLSX.utils.decode_range(sheet['!ref']).e});
  // A line break in a cell is a space, as the desktop reads it, so each row stays one line.
  for (const at of Object.keys(sheet)) {
    const cell = sheet[at];
    if (!at.startsWith('!') && typeof cell.v === 'string') cell.w = cell.v = cell.v.replace(/[\r\n]/g, ' ');
  }
  const csv = XLSX.utils.sheet_to_csv(sheet, {FS: ',', RS: '\r\n', blankrows: true, rawNumbers: true});
  return new TextEncoder().encode(csv);
}

// The column pick: the file's first rows, and under its header row a choice
// for each column of what it holds, given to --columns. The choices are
// kept in this browser by the header row's cells, so the next file with the
// same headers comes in with them.
const COLUMN_WORDS = ['', 'name', 'ad', 'soyad', 'number', '1', '2', '3', 'skip'];
const columnsKey = headers => 'velkora-columns:' + JSON.stringify(headers.map(h => h.trim().toLowerCase()));
async function rosterRows(bytes) {
  const XLSX = await loadSheetJs();
  const text = new TextDecoder().decode(await rosterBytes(bytes));
  const sheet = XLSX.read(text, {type: 'string', raw: true}).Sheets.Sheet1;
  return sheet ? XLSX.utils.sheet_to_json(sheet, {header: 1, raw: false, defval: '', blankrows: true}) : [];
}
// The header row: the first of the top ten with two cells or more.
const headerOf = rows => rows.slice(0, 10).find(r => r.filter(c => String(c).trim()).length >= 2) || [];
function savedColumns(headers) {
  try { return JSON.parse(localStorage.getItem(columnsKey(headers)) || '{}'); } catch (e) { return {}; }
}
// "HEADER=WHAT,..." of the choices made (headers with a comma or "=" cannot be named).
function columnsArgument(headers) {
  const chosen = savedColumns(headers);
  return headers.filter(h => chosen[h] && !/[,=]/.test(h)).map(h => `${h}=${chosen[h]}`).join(',');
}
async function pickColumns() {
  const file = $('roster-file').files[0];
  if (!file) return say(t('noRoster'));
  const rows = await rosterRows(new Uint8Array(await file.arrayBuffer()));
  const headers = headerOf(rows).map(String);
  const chosen = savedColumns(headers);
  const table = $('column-rows');
  table.replaceChildren(...rows.slice(0, 6).map(r => {
    const tr = document.createElement('tr');
    for (const cell of r) tr.append(Object.assign(document.createElement('td'), {textContent: cell}));
    return tr;
  }));
  const picks = document.createElement('tr');
  headers.forEach((h, c) => {
    const select = document.createElement('select');
    select.id = `column-${c}`;
    select.setAttribute('aria-label', h);
    t('columnTargets').forEach((label, i) => select.append(new Option(label, COLUMN_WORDS[i])));
    select.value = chosen[h] || '';
    select.addEventListener('change', () => {
      const now = savedColumns(headers);
      now[h] = select.value;
      localStorage.setItem(columnsKey(headers), JSON.stringify(now));
    });
    const td = document.createElement('td');
    td.append(select);
    picks.append(td);
  });
  table.append(picks);
  $('column-pick').hidden = false;
}
const anyColumnsSaved = () => Object.keys(localStorage).some(k => k.startsWith('velkora-columns:'));

async function importRoster() {
  const file = $('roster-file').files[0];
  if (!file) return say(t('noRoster'));
  const name = rosterName(file.name), cls = $('roster-class').value;
  const weights = ['roster-w1', 'roster-w2', 'roster-w3'].map(id => $(id).value.trim()).join(',');
  const args = ['--import', name, '--class', cls, '--weights', weights];
  if ($('roster-replace').checked) args.push('--replace');
  if ($('roster-cut').checked) args.push('--cut-names');
  let bytes = new Uint8Array(await file.arrayBuffer());
  try {
    if (anyColumnsSaved()) {
      const columns = columnsArgument(headerOf(await rosterRows(bytes)).map(String));
      if (columns) args.push('--columns', columns);
    }
    bytes = await rosterBytes(bytes);
  } catch (e) {
    say(t('rosterUnread', name));
    return report([String(e.message || e)]);
  }
  await onDrive(async () => {
    say(t('rosterRunning', name));
    const answer = await runWritingTask(args, {name, bytes});
    const lines = answer.err;
    if (answer.status === 0) {
      say(t('rosterDone', name, shown(cls)));
    } else {
      say(t('rosterFailed', name, answer.status));
    }
    report(lines);
    listFiles();
  });
}
