// Keys pressed with Shift, Caps Lock, Ctrl and Alt on a page, line by line of the table that the
// native end-to-end test checks against the native window (tests/e2e/modifier_keys.tsv): the
// page gives kendo_plain the same character, draws the same frames (one, or none for a press that
// gives no character) and the same picture as a page that is given the plain keys. Enter, Tab and
// Escape are the page's (they follow links, move the focus, leave fullscreen): natively they only
// draw the same picture again, and on the page they give the program nothing.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';

import * as web from './browser.mjs';

// Each line: the presses (X key names) and the character, or null for none.
function table() {
  const text = fs.readFileSync(path.join(web.root, 'tests', 'e2e', 'modifier_keys.tsv'), 'utf8');
  return text.split('\n').filter((l) => l && !l.startsWith('#')).map((l) => {
    const [presses, c] = l.split('\t');
    const character = c === '-' ? null : c === 'space' ? 32
      : c.length === 2 && c[0] === '^' ? c.charCodeAt(1) ^ 0x40 : c.charCodeAt(0);
    const last = presses.split(/[ +]/).at(-1);
    return {presses, character: ['Return', 'Tab', 'Escape'].includes(last) ? null : character};
  });
}

// X key names as the browser names the keys (by where they are, so that Shift acts on them).
const kKeys = {
  Shift_L: 'Shift', Control_L: 'Control', Alt_L: 'Alt', Caps_Lock: 'CapsLock', space: 'Space',
  Return: 'Enter', BackSpace: 'Backspace', Left: 'ArrowLeft', slash: 'Slash',
  bracketleft: 'BracketLeft',
};
const browserKey = (x) => kKeys[x] ?? (/^[a-z]$/.test(x) ? 'Key' + x.toUpperCase()
  : /^[0-9]$/.test(x) ? 'Digit' + x : x);
const kModifierBits = {Alt: 1, Control: 2, Shift: 8};

// The presses of a line on the page's keyboard. The system gives the page a letter typed under
// Caps Lock in its other case, which the browser's own keyboard cannot be told to do: that key
// event is sent as the system would send it.
async function press(page, client, presses, lock) {
  for (const chord of presses.split(' ')) {
    const keys = chord.split('+');
    const held = keys.slice(0, -1).map(browserKey), last = keys.at(-1);
    for (const k of held) await page.keyboard.down(k);
    if (last === 'Caps_Lock') lock.on = !lock.on;
    if (lock.on && /^[a-z]$/.test(last)) {
      const key = held.includes('Shift') ? last : last.toUpperCase();
      const modifiers = held.reduce((bits, k) => bits | kModifierBits[k], 0);
      const event = {modifiers, key, code: browserKey(last),
                     windowsVirtualKeyCode: last.toUpperCase().charCodeAt(0)};
      const typed = held.includes('Control') ? {} : {text: key, unmodifiedText: key};
      await client.send('Input.dispatchKeyEvent', {type: typed.text ? 'keyDown' : 'rawKeyDown',
                                                   ...event, ...typed});
      await client.send('Input.dispatchKeyEvent', {type: 'keyUp', ...event});
    } else {
      await page.keyboard.press(browserKey(last));
    }
    for (const k of held.reverse()) await page.keyboard.up(k);
  }
}

const env = web.browserAndSite();

test('keys with modifiers do on the page what they do in the native window', {timeout: 120000}, async () => {
  const page = await web.open(env.browser, env.site.base, 'kendo_plain');
  const plain = await web.open(env.browser, env.site.base, 'kendo_plain');
  const client = await page.createCDPSession();
  const programKeys = await page.$$eval('button[data-key]', (list) => list.map((b) => b.dataset.key));
  const given = () => page.evaluate(() => window.kendo.keys.slice());
  const lock = {on: false};
  for (const {presses, character} of table()) {
    const keys = (await given()).length, frames = await web.frameCount(page);
    await press(page, client, presses, lock);
    // A press that draws nothing can be told from a slow one by the frame of the key after it.
    await web.type(page, '1');
    const now = await given();
    assert.deepEqual(now.slice(keys, -1), character === null ? [] : [character], presses);
    assert.equal(await web.frameCount(page), frames + (character === null ? 1 : 2), presses);
    const typed = String.fromCharCode(character);
    const plainKeys = programKeys.includes(typed) ? `${typed === ' ' ? 'space' : typed} 1` : '1';
    await web.type(plain, plainKeys);
    assert.equal(await web.digest(page), await web.digest(plain), `${presses}: another picture`);
  }
  assert.equal(lock.on, false);
  assert.deepEqual([...page.errors, ...plain.errors], []);
  await page.close();
  await plain.close();
});
