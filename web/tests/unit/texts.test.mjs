// The list's captions, the filter and the progress line.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { amountText, folderProgressText, onTheBar, progressText, sizeText } from '../../page/amounts.js';
import { captionText, filterCountText, otherFilesText } from '../../page/captions.js';
import { matches } from '../../page/filter.js';

const loaded = { state: 'loaded', loaded: true, role: 'tank' };
const script = (path, changes = {}) => ({ path, state: 'done', head: null, info: loaded, ...changes });
const damaged = script('cut.qcs', { info: { state: 'header only', loaded: false, role: 'tank' } });

const noScript = script('notes.qcs', { info: { state: 'not loaded', loaded: false, role: '' } });
const unreadable = script('gone.qcs', { state: 'failed', info: null });

// Scripts are the files with a script's header; each other kind is counted
// on its own, the files not listed included.
test('the caption says what the folder holds', () => {
  const folder = { name: 'mods', reading: false, others: 0 };
  const cases = [
    { name: 'files chosen one by one', folder: { name: '', reading: false }, entries: [script('a'), script('b')], caption: 'Chosen scripts' },
    { name: 'while reading', folder: { name: 'mods', reading: true }, entries: [], caption: 'Scripts in the folder mods' },
    { name: 'several folders while reading', folder: { name: '', reading: true }, entries: [], caption: 'Scripts in the folders' },
    { name: 'nothing', folder, entries: [], caption: 'The folder mods holds no compiled scripts.' },
    { name: 'one', folder, entries: [script('a')], caption: 'The folder mods holds 1 script.' },
    { name: 'one damaged', folder, entries: [damaged], caption: 'The folder mods holds 1 script, which is damaged.' },
    { name: 'thousands', folder, entries: [...Array.from({ length: 1200 }, (_, i) => script(`u${i}`)), damaged], caption: 'The folder mods holds 1,201 scripts, 1 of them damaged.' },
    { name: 'a file named as a script is none', folder, entries: [script('a'), noScript], caption: 'The folder mods holds 1 script; 1 file is not a script.' },
    { name: 'files not listed are no scripts either', folder: { ...folder, others: 7 }, entries: [script('a'), script('b'), noScript], caption: 'The folder mods holds 2 scripts; 8 files are not scripts.' },
    { name: 'only files that are none', folder: { ...folder, others: 2 }, entries: [], caption: 'The folder mods holds no compiled scripts; 2 files are not scripts.' },
    { name: 'every kind', folder: { ...folder, others: 1 }, entries: [script('a'), damaged, damaged, noScript, unreadable], caption: 'The folder mods holds 3 scripts, 2 of them damaged; 2 files are not scripts; 1 file could not be read.' },
  ];
  for (const { name, folder: where, entries, caption } of cases) assert.equal(captionText(where, entries), caption, name);
});

test('the other files and the filter\'s count', () => {
  assert.equal(otherFilesText({ others: 0 }), '');
  assert.equal(otherFilesText({ others: 1 }), '1 other file not shown: they are not compiled scripts.');
  assert.equal(otherFilesText({ others: 3000 }), '3,000 other files not shown: they are not compiled scripts.');
  assert.equal(filterCountText('', 3, 10), '');
  assert.equal(filterCountText('tank', 3, 10000), '3 of 10,000 shown');
});

test('the filter matches the path or the role, or the one its prefix names', () => {
  const cases = [
    { filter: 'harvester', path: 'harvester/a.qcs', role: 'tank', shown: true },
    { filter: 'role:harvester', path: 'harvester/a.qcs', role: 'tank', shown: false },
    { filter: 'role:harvester', path: 'a.qcs', role: 'ai harvester', shown: true },
    { filter: 'role: harvester', path: 'a.qcs', role: 'harvester', shown: true },
    { filter: 'name:harvester', path: 'a.qcs', role: 'harvester', shown: false },
    { filter: 'name:harvester', path: 'Harvester/a.qcs', role: 'tank', shown: true },
    { filter: 'name:', path: 'a.qcs', role: 'tank', shown: true },
    // Only a prefix at the start is one.
    { filter: 'x role:tank', path: 'a.qcs', role: 'tank', shown: false },
    { filter: '', path: 'a.qcs', role: 'tank', shown: true },
    { filter: 'mod1', path: 'Mod1/a.qcs', role: 'tank', shown: true },
    { filter: 'tank', path: 'a.qcs', role: 'advanced tank', shown: true },
    { filter: 'scout', path: 'a.qcs', role: 'tank', shown: false },
    { filter: 'unknown', path: 'a.qcs', role: '', shown: true },
  ];
  for (const { filter, path, role, shown } of cases) {
    assert.equal(matches(script(path, { info: { ...loaded, role } }), filter), shown, `${filter} in ${path}, ${role}`);
  }
});

test('sizes and the progress line', () => {
  const sizes = [[0, '0 bytes'], [1023, '1023 bytes'], [1024, '1.0 KiB'], [1536, '1.5 KiB'], [1048576, '1.0 MiB'], [67108864, '64.0 MiB']];
  for (const [bytes, text] of sizes) assert.equal(sizeText(bytes), text);
  const big = { path: 'big.qcs', size: 8 << 20, progress: { stage: 'reading', done: 3 << 20, total: 8 << 20 } };
  assert.equal(progressText(big), 'Reading big.qcs');
  assert.equal(amountText(big), ': 3.0 MiB of 8.0 MiB');
  assert.equal(amountText({ ...big, progress: { stage: 'loading', done: 0, total: 0 } }), '');
  assert.equal(progressText({ ...big, progress: null }), '');
  assert.equal(onTheBar(big), big);
  assert.equal(onTheBar({ ...big, size: 1000 }), null);
  assert.equal(onTheBar(null), null);
});

test('the progress line of a folder', () => {
  const folder = { name: 'mods', found: 0, total: 0, read: 0, reading: true };
  assert.equal(folderProgressText(folder), '');
  assert.equal(folderProgressText({ ...folder, found: 1200 }), 'Looking for scripts in mods: 1,200 files so far …');
  assert.equal(folderProgressText({ ...folder, name: '', found: 3 }), 'Looking for scripts in the folder: 3 files so far …');
  assert.equal(folderProgressText({ ...folder, found: 2000, total: 2000, read: 128 }), 'Reading 128 of 2,000 files …');
  assert.equal(folderProgressText({ ...folder, reading: false, total: 5 }), '');
});
