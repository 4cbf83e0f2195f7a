// Typing with the 2-set layout on the page: with the switch on, the keys pressed in
// the text box go through the core's input automaton in han.wasm instead of the
// operating system's input method. The syllable being composed stands selected at
// the caret (and so is drawn too), and is named beside the switch.
'use strict';

(() => {
  const box = document.getElementById('text');
  const on = document.getElementById('type2set');
  const shown = document.getElementById('preedit');
  let wasm = null;
  let composing = 0;  // UTF-16 units of the syllable being composed, selected in the box

  const read = (count) =>
    String.fromCodePoint(...new Uint32Array(wasm.memory.buffer, wasm.han_web_ime_text(), count));

  // Puts the committed text and the new syllable being composed in place of the old
  // one, the new one selected, and redraws.
  function show(committed) {
    const preedit = read(wasm.han_web_ime_preedit());
    const start = box.selectionStart;
    const end = composing ? start + composing : box.selectionEnd;
    box.setRangeText(committed + preedit, start, end, 'end');
    const caret = start + committed.length + preedit.length;
    box.setSelectionRange(caret - preedit.length, caret);
    composing = preedit.length;
    shown.textContent = preedit ? 'composing ' + preedit : '';
    box.dispatchEvent(new Event('input'));
  }

  // The syllable being composed stays where it is, as typed text.
  function commit() {
    if (!wasm) return;
    wasm.han_web_ime_flush();
    if (composing) box.setSelectionRange(box.selectionStart + composing, box.selectionStart + composing);
    composing = 0;
    shown.textContent = '';
  }

  // The ASCII character a key gives on a US keyboard, whatever layout the system
  // has: the key's own character when it is one, else the letter of its place.
  function asciiOf(event) {
    if (event.key.length === 1 && event.key >= ' ' && event.key <= '~') return event.key;
    const letter = /^Key([A-Z])$/.exec(event.code);
    if (letter) return event.shiftKey ? letter[1] : letter[1].toLowerCase();
    return null;
  }

  box.addEventListener('keydown', (event) => {
    if (!on.checked || !wasm || event.isComposing) return;
    if (event.ctrlKey || event.metaKey || event.altKey) {
      commit();
      return;
    }
    if (event.key === 'Backspace') {
      if (!composing) return;  // the box deletes the character before the caret
      event.preventDefault();
      wasm.han_web_ime_backspace();
      show('');
      return;
    }
    const key = asciiOf(event);
    if (key === null) {
      commit();  // Enter, the arrows, Tab...: the syllable ends and the key acts
      return;
    }
    event.preventDefault();
    show(read(wasm.han_web_ime_key(key.charCodeAt(0))));
  });
  box.addEventListener('pointerdown', commit);
  box.addEventListener('blur', commit);
  on.addEventListener('change', () => {
    commit();
    box.focus();
  });

  window.playground.ready.then(() => { wasm = window.playground.exports(); });
})();
