// The page without a keyboard: the text entry that holds the focus while a
// soft keyboard, an input method, dictation or a paste types into the
// program; the key strip beside the picture, whose every press is the key
// event a keyboard gives; where a tap on the picture puts the focus.

// ---- The text entry ----------------------------------------------------------
// #text-entry (shell.html): one focusable input over the picture, unseen.
// What a keyboard sends it as key presses goes the canvas's way; what
// arrives as text (beforeinput / input, key code 229, a composition) is
// taken out of it as soon as it is final and reaches the program as the
// keys that type it, with the same refusals (web_keys.cpp, page_text).
const textEntry = $('text-entry');
keyHolders.push(textEntry);
textEntry.addEventListener('keydown', e => {
  if (e.isComposing || e.keyCode === 229) return;  // its text comes as input
  keyDown(e);
});
// A line break or a deletion that a soft keyboard sends as an edit is the
// key that makes it; a deletion inside a composition is the composition's.
const EDIT_KEYS = {insertLineBreak: 'Enter', insertParagraph: 'Enter',
                   deleteContentBackward: 'Backspace'};
textEntry.addEventListener('beforeinput', e => {
  const key = EDIT_KEYS[e.inputType];
  if (!key || e.isComposing) return;
  e.preventDefault();
  sendKey(key, key, 0);
});
function takeEntry() {
  const text = textEntry.value;
  textEntry.value = '';
  sendText(text);
}
textEntry.addEventListener('input', e => {
  if (!e.isComposing) takeEntry();
});
textEntry.addEventListener('compositionend', takeEntry);
textEntry.addEventListener('focus', hint);
textEntry.addEventListener('blur', hint);

// The one of the canvas and the text entry that had the focus last: a press
// on the strip gives it back, so a keyboard and a soft keyboard go on typing.
let keyHolder = canvas;
for (const e of keyHolders) e.addEventListener('focus', () => { keyHolder = e; });

// The on-screen keyboard follows the program's entry fields: a field that
// begins while the page is used by touch gives the text entry the focus
// (digits: the keyboard of numbers), and the end of the last field closes
// it. The fields of one form follow each other at once: the keyboard stays
// open between them, closed only when no field follows within CLOSE_AFTER.
const CLOSE_AFTER = 300;  // ms
let typing = false;       // a field is being typed into
let byTouch = false;      // the last press on the page was a finger's or a pen's
let closing = 0;
addEventListener('pointerdown', e => { byTouch = e.pointerType !== 'mouse'; }, {capture: true});
function entryField(open, digits) {
  typing = open;
  clearTimeout(closing);
  if (open) {
    textEntry.inputMode = digits ? 'numeric' : 'text';
    if (byTouch && document.activeElement !== textEntry) textEntry.focus({preventScroll: true});
  } else {
    closing = setTimeout(() => {
      if (document.activeElement === textEntry) canvas.focus({preventScroll: true});
    }, CLOSE_AFTER);
  }
}
// A press on the picture: a finger or a pen on a field's screen opens the
// on-screen keyboard (the text entry takes the focus); otherwise the canvas
// takes the keys.
function takeFocus(e) {
  const open = typing && e.pointerType !== 'mouse';
  (open ? textEntry : canvas).focus({preventScroll: true});
}
function toggleSoftKeyboard() {
  if (document.activeElement === textEntry) canvas.focus({preventScroll: true});
  else textEntry.focus({preventScroll: true});
}

// ---- The key strip -----------------------------------------------------------
// The keys the programs read, as [label, code, key, name]: code and key are
// the KeyboardEvent's, name a text of the label for screen readers; F1-F5
// carry the names of gradebook's menus under them.
const STRIP_KEYS = [
  ['F1', 'F1', 'F1'], ['F2', 'F2', 'F2'], ['F3', 'F3', 'F3'], ['F4', 'F4', 'F4'], ['F5', 'F5', 'F5'],
  ['Esc', 'Escape', 'Escape', 'keyEscape'], ['Enter', 'Enter', 'Enter', 'keyEnter'],
  ['␣', 'Space', ' ', 'keySpace'], ['⌫', 'Backspace', 'Backspace', 'keyBackspace'],
  ['↑', 'ArrowUp', 'ArrowUp', 'keyUp'], ['↓', 'ArrowDown', 'ArrowDown', 'keyDown'],
  ['←', 'ArrowLeft', 'ArrowLeft', 'keyLeft'], ['→', 'ArrowRight', 'ArrowRight', 'keyRight'],
  ['e', 'KeyE', 'e', 'keyYes'], ['h', 'KeyH', 'h', 'keyNo'],
];
const MENU_NAMES = ['Dosya', 'Öğrenci', 'Listeleme', 'Genel Bilgi', 'Hakkında'];
const strip = $('key-strip');
function stripButton(label, under, name) {
  const b = document.createElement('button');
  b.type = 'button';
  b.append(Object.assign(document.createElement('span'), {textContent: label}));
  if (under) b.append(Object.assign(document.createElement('small'), {textContent: under}));
  if (name) b.setAttribute('aria-label', under ? `${label} ${under}` : t(name));
  return b;
}
function buildStrip() {
  const menus = pageName === 'gradebook' ? MENU_NAMES : [];
  const keys = STRIP_KEYS.map(([label, code, key, name], i) => {
    const b = stripButton(label, menus[i], name || (menus[i] && label));
    Object.assign(b.dataset, {code, key});
    return b;
  });
  const keyboard = stripButton('⌨', '', 'softKeyboard');
  keyboard.id = 'soft-keyboard';
  keyboard.title = t('softKeyboard');
  strip.replaceChildren(...keys, keyboard);
  strip.setAttribute('aria-label', t('keyStripLabel'));
}
// A press of a strip key is its key's press, at once, as a key goes down;
// held, it repeats as a keyboard's key does. The focus stays where the keys
// went before (a press of the mouse or a finger would take it to the
// button: the press is held back from the browser).
const REPEAT_DELAY = 500, REPEAT_EVERY = 33;  // ms: a keyboard's usual typematic rate
let repeat = 0;
function stopRepeat() {
  clearTimeout(repeat);
  repeat = 0;
}
function pressStripKey(b) {
  if (b.id === 'soft-keyboard') return toggleSoftKeyboard();
  sendKey(b.dataset.code, b.dataset.key, 0);
  if (!holdsKeys(document.activeElement)) keyHolder.focus({preventScroll: true});
}
function holdStripKey(b) {
  stopRepeat();
  const again = () => {
    sendKey(b.dataset.code, b.dataset.key, 0);
    repeat = setTimeout(again, REPEAT_EVERY);
  };
  repeat = setTimeout(again, REPEAT_DELAY);
}
strip.addEventListener('pointerdown', e => {
  const b = e.target.closest('button');
  if (!b || !e.isPrimary) return;
  e.preventDefault();
  pressStripKey(b);
  if (b.id !== 'soft-keyboard') holdStripKey(b);
});
for (const type of ['pointerup', 'pointercancel', 'pointerout']) strip.addEventListener(type, stopRepeat);
// A long press is a held key, not the browser's menu.
strip.addEventListener('contextmenu', e => e.preventDefault());
// A keyboard's Enter or Space on a strip button (a click without a pointer).
strip.addEventListener('click', e => {
  const b = e.target.closest('button');
  if (b && e.detail === 0) pressStripKey(b);
});

// Shown by the user's choice, kept in this browser; until there is one, on
// a device whose main pointer is a finger, or from the first touch.
const STRIP_CHOICE = 'velkora-key-strip';  // localStorage: 'shown' or 'hidden'
function stripChoice() {
  try {
    return localStorage.getItem(STRIP_CHOICE);
  } catch (e) {
    return null;  // storage refused: the choice lasts as long as the page
  }
}
function showStrip(shown) {
  strip.hidden = !shown;
  $('key-strip-toggle').setAttribute('aria-pressed', String(shown));
  fit();
}
function chooseStrip() {
  const shown = strip.hidden;
  try {
    localStorage.setItem(STRIP_CHOICE, shown ? 'shown' : 'hidden');
  } catch (e) {
    // kept for this page only
  }
  showStrip(shown);
}
function startStrip() {
  buildStrip();
  const choice = stripChoice();
  showStrip(choice ? choice === 'shown' : matchMedia('(pointer: coarse)').matches);
  addEventListener('pointerdown', e => {
    if (e.pointerType === 'touch' && strip.hidden && !stripChoice()) showStrip(true);
  }, {capture: true});
  $('key-strip-toggle').addEventListener('click', chooseStrip);
}
// The room the strip takes under the picture (in portrait), 0 beside it.
function stripBelow() {
  if (strip.hidden || !matchMedia('(orientation: portrait)').matches) return 0;
  return strip.getBoundingClientRect().height + 8;
}

// ---- The file buttons on a narrow page ------------------------------------
// Folded into one menu button (shell.html's style decides when).
$('file-menu').addEventListener('click', () => {
  const open = $('file-tools').classList.toggle('open');
  $('file-menu').setAttribute('aria-expanded', String(open));
  fit();
});
