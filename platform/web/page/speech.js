// Speech for screen readers: the screen's texts and the announcements of
// the program (platform/backends/web_speech.cpp) in the page.
//
// The program hands over the screen's texts in reading order whenever they
// change, and each announcement once: the texts replace the hidden mirror,
// an announcement replaces the live region's one paragraph, so a screen
// reader hears each announcement once and can read the screen at will.
//
// A screen reader says the keys typed itself: the program's own echo of
// them is off unless the page's setting asks for it (kept in the browser).
const speech = (() => {
  const mirror = $('screen-text'), live = $('announce'), echo = $('echo');
  const said = [];  // every announcement, for the tests
  // The program speaks Turkish; the page's own lines are in its language.
  const paragraph = (text, lang = 'tr') => {
    const p = document.createElement('p');
    p.lang = lang;
    p.textContent = text;
    return p;
  };
  const echoSetting = 'velkora-echo';
  const setEcho = () => {
    localStorage.setItem(echoSetting, echo.checked ? '1' : '0');
    if (Module._web_set_echo) Module._web_set_echo(echo.checked ? 1 : 0);
  };
  echo.checked = localStorage.getItem(echoSetting) === '1';
  echo.addEventListener('change', setEcho);
  Module.onRuntimeInitialized = setEcho;
  return {
    said,
    screen: lines => mirror.replaceChildren(...lines.split('\n').filter(l => l).map(l => paragraph(l))),
    say: (text, lang) => {
      said.push(text);
      live.replaceChildren(paragraph(text, lang));
    },
    // One announcement in runs of languages ('' the program's Turkish),
    // joined as the program joins its parts.
    sayRuns: (langs, texts) => {
      const p = paragraph('');
      texts.forEach((text, i) => {
        if (i) p.append(/[.?!:,]$/.test(texts[i - 1]) ? ' ' : '. ');
        const span = document.createElement('span');
        if (langs[i]) span.lang = langs[i];
        span.textContent = text;
        p.append(span);
      });
      said.push(p.textContent);
      live.replaceChildren(p);
    },
  };
})();
