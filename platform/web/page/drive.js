// Drive C of the page: the program's files in IndexedDB, saved after every
// change; the page's own changes one after another; one tab at a time as
// its writer; and the hidden frames that run the program's command-line
// tasks on a copy of it.

// ---- Drive C in IndexedDB ------------------------------------------------
// A failure is said on the page: the program goes on, but what it writes
// is then kept only until the page closes. Saves run one after another:
// each writes the whole drive, so two at once could undo each other. A
// save is one IndexedDB transaction: a tab closed in the middle of it
// leaves the last save whole.
let saving = Promise.resolve();
function sync(populate) {
  saving = saving.then(() => new Promise(resolve => FS.syncfs(populate, error => {
    if (error) {
      console.warn('drive C storage:', error);
      say(t(populate ? 'storageLoad' : 'storageSave', error.message || error));
    }
    resolve();
  })));
  return saving;
}
async function mountStorage(folder) {
  if (velkoraTask) return mountTaskDrive(folder);
  await claimDrive(folder);
  storage = folder;
  FS.mkdirTree(folder);
  FS.mount(IDBFS, {}, folder);
  // Grades are not a cache: ask the browser not to clear them when space runs short.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
  await sync(true);
}
const dataFolder = () => `${storage}/drive-c/zermin`;
const isFile = path => FS.isFile(FS.stat(path).mode);
function dataFiles() {
  try {
    return FS.readdir(dataFolder()).filter(n => isFile(`${dataFolder()}/${n}`)).sort();
  } catch (e) {
    return [];
  }
}
// Every file under a folder, as {path, data}, in the order of the names.
// (Here and below no destructuring: the toolchain's JS optimiser drops it.)
function filesUnder(folder) {
  if (!FS.analyzePath(folder).exists) return [];
  return FS.readdir(folder).filter(n => n !== '.' && n !== '..').sort().flatMap(n => {
    const path = `${folder}/${n}`, mode = FS.stat(path).mode;
    if (FS.isDir(mode)) return filesUnder(path);
    return FS.isFile(mode) ? [{path: path, data: FS.readFile(path)}] : [];
  });
}
const byPath = files => new Map(files.map(f => [f.path, f.data]));
const sameBytes = (a, b) => a.length === b.length && a.every((v, i) => v === b[i]);
// The page's own changes of drive C (imports, tasks, the hand-over) run
// one after another, never two at once.
let driveWork = Promise.resolve();
function onDrive(work) {
  const done = driveWork.then(work);
  driveWork = done.catch(error => console.warn('drive C:', error));
  return done;
}

// ---- One writer per drive C ------------------------------------------------
// Tabs of one browser share IndexedDB, and every save writes a tab's whole
// copy of drive C: two tabs at once would undo each other's classes. So
// one tab holds drive C (a Web Lock, released by the browser when the tab
// closes or reloads); another tab waits, and may ask for it. The holder
// then parks its program, saves, says why it ended, and only then lets go.
// The hidden task frames borrow their page's copy and take no lock.
let releaseDrive = () => {};
async function claimDrive(folder) {
  const name = `velkora drive C ${folder}`;
  const channel = new BroadcastChannel(name);
  const guard = navigator.locks ? lockGuard(name) : channelGuard(channel);
  // A reload's new page may ask before the old one has let go: a moment's
  // patience before saying another tab has it.
  const asked = setTimeout(() => showElsewhere(folder, channel), 1000);
  await guard.granted;
  clearTimeout(asked);
  releaseDrive = guard.release;
  $('elsewhere').hidden = true;
  channel.addEventListener('message', e => {
    if (e.data !== 'hand over') return;
    // A question of an import in this tab must not keep the other waiting:
    // the old file stays, as if the user had said so.
    if (openQuestion) openQuestion(false);
    onDrive(handOver);
  });
}
function lockGuard(name) {
  let release = () => {};
  const granted = new Promise(resolve => navigator.locks.request(name, () => {
    resolve();
    return new Promise(r => { release = r; });
  }));
  return {granted, release: () => release()};
}
// Without Web Locks (a page served over plain http from another machine
// is no secure context) the tabs ask each other over the channel: the
// holder answers "held" until it lets go, a waiting tab asks every second.
// Two tabs opened within the same fraction of a second could both start;
// every other case is guarded as by the lock.
const ASK_MS = 300, ASK_AGAIN_MS = 1000;
function channelGuard(channel) {
  let holding = false;
  channel.addEventListener('message', e => {
    if (holding && e.data === 'who holds') channel.postMessage('held');
  });
  const granted = (async () => {
    while (await someoneHolds(channel)) await new Promise(r => setTimeout(r, ASK_AGAIN_MS));
    holding = true;
  })();
  return {granted, release: () => { holding = false; }};
}
function someoneHolds(channel) {
  return new Promise(resolve => {
    const heard = e => {
      if (e.data === 'held') done(true);
    };
    const done = answer => {
      clearTimeout(timer);
      channel.removeEventListener('message', heard);
      resolve(answer);
    };
    const timer = setTimeout(() => done(false), ASK_MS);
    channel.addEventListener('message', heard);
    channel.postMessage('who holds');
  });
}
// The waiting tab's line and button. Should another waiting tab get drive
// C first, the button comes back after a while.
const ASK_BACK_MS = 5000;
function showElsewhere(folder, channel) {
  const name = folder.split('/').pop();
  open(name);
  const offer = () => {
    $('elsewhere-text').textContent = t('elsewhere', name);
    $('take-over').hidden = false;
  };
  $('take-over').onclick = () => {
    $('take-over').hidden = true;
    $('elsewhere-text').textContent = t('waitingForOther', name);
    channel.postMessage('hand over');
    setTimeout(() => { if (!storage) offer(); }, ASK_BACK_MS);
  };
  offer();
  $('elsewhere').hidden = false;
  fit();
}
async function handOver() {
  if (handedOver) return;
  running = false;
  handedOver = true;  // every wait of the program from now on never ends
  hint();
  await saving;
  await new Promise(resolve => setTimeout(resolve, 0));  // the program is at a wait
  await sync(false);
  for (const id of ['file-tools', 'roster', 'question', 'import-summary']) $(id).hidden = true;
  $('ended').hidden = false;
  $('ended-text').textContent = t('handedOver', program);
  fit();
  releaseDrive();
}


// ---- Command tasks ---------------------------------------------------------
// Runs the program with args in a hidden frame of this page and gives back
// its status, its output text and its messages (in the page's language,
// programLines). The frame works on a copy of this page's drive C (taken
// when it starts); with `writes` the program here is held meanwhile, and
// what the task changed in c:\zermin comes back into this page's drive C
// and is saved. `input` is a file written at
// the top of the task's drive C, its working folder.
let tasks = 0;
const taskOrders = new Map();  // id -> {writes, input} for the frame's start
const TASK_TIMEOUT_MS = 60000;
function runTask(args, order = {}) {
  return new Promise(resolve => {
    const frame = document.createElement('iframe');
    frame.hidden = true;
    const id = String(++tasks);
    taskOrders.set(id, order);
    const query = new URLSearchParams([['task', id], ...args.map(a => ['arg', a])]);
    const finish = data => {
      clearTimeout(timer);
      removeEventListener('message', answer);
      taskOrders.delete(id);
      frame.remove();
      resolve(data);
    };
    const answer = e => {
      if (e.source === frame.contentWindow && e.data && e.data.task === id) {
        finish(Object.assign({}, e.data, {err: programLines(e.data.err)}));
      }
    };
    // A frame that never answers (its files failed to load) must not hold
    // the program and every later import for ever.
    const timer = setTimeout(() => finish({status: -1, out: '', err: [t('taskSilent')]}),
                             TASK_TIMEOUT_MS);
    addEventListener('message', answer);
    frame.src = `${location.pathname}?${query}`;
    document.body.appendChild(frame);
  });
}
// Called by a task frame as its program mounts drive C.
function taskStart(id) {
  const order = taskOrders.get(id) || {};
  return {files: filesUnder(storage), writes: !!order.writes, input: order.input || null};
}
let taskWrites = false;
async function mountTaskDrive(folder) {
  storage = folder;
  const order = parent.Module.velkora.taskStart(velkoraTask);
  for (const file of order.files) {
    FS.mkdirTree(file.path.slice(0, file.path.lastIndexOf('/')));
    FS.writeFile(file.path, new Uint8Array(file.data));
  }
  taskWrites = order.writes;
  const top = `${folder}/drive-c`;
  FS.mkdirTree(top);
  if (order.input) FS.writeFile(`${top}/${order.input.name}`, new Uint8Array(order.input.bytes));
  FS.chdir(top);
}
async function runWritingTask(args, input) {
  await holdProgram();
  try {
    const before = byPath(filesUnder(dataFolder()));
    const answer = await runTask(args, {writes: true, input});
    answer.changed = answer.status === 0 && answer.files ? takeChanges(before, answer.files) : [];
    await sync(false);
    return answer;
  } finally {
    releaseProgram();
  }
}
// What a task changed in c:\zermin, into this page's drive C: the names
// of the files it wrote.
function takeChanges(before, files) {
  const after = byPath(files.filter(f => f.path.startsWith(`${dataFolder()}/`)));
  const changed = [];
  for (const file of after.keys()) {
    const data = after.get(file);
    if (before.has(file) && sameBytes(before.get(file), data)) continue;
    FS.mkdirTree(dataFolder());
    FS.writeFile(file, new Uint8Array(data));
    changed.push(file.slice(dataFolder().length + 1));
  }
  for (const file of before.keys()) if (!after.has(file)) FS.unlink(file);
  return changed;
}
