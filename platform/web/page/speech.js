// Speech for screen readers: the screen's texts and the announcements of
// the program (platform/backends/web_speech.cpp) in the page.
//
// The program hands over the screen's texts in reading order whenever they
// change, and each announcement once: the texts replace the hidden mirror,
// an announcement replaces the live region's one paragraph, so a screen
// reader hears each announcement once and can read the screen at will.
const speech = (() => {
  const mirror = $('screen-text'), live = $('announce');
  const said = [];  // every announcement, for the tests
  const paragraph = text => {
    const p = document.createElement('p');
    p.textContent = text;
    return p;
  };
  return {
    said,
    screen: lines => mirror.replaceChildren(...lines.split('\n').filter(l => l).map(paragraph)),
    say: text => {
      said.push(text);
      live.replaceChildren(paragraph(text));
    },
  };
})();
