// What the page says of one script, for each way its load can end.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  announcement, currentOption, identityCounts, sharedText, kChooseAgain, plainSentence, roleText, roleWords, saveText, saveWayText, unsaveableText, warningLine,
} from '../../page/words.js';

const loaded = { state: 'loaded', loaded: true, role: 'tank', failure: '' };
const entry = (changes) => ({ path: 'mods/a.qcs', name: 'a.qcs', state: 'done', reason: '', head: null, info: loaded, ...changes });

// Each case: the entry, then its role, why it cannot be saved, the Save
// column in place, and the sentence first read.
const kCases = [
  { name: 'loaded whole', entry: entry({}), role: 'tank', unsaveable: '', save: 'in place', plain: '' },
  { name: 'still loading', entry: entry({ state: 'loading', info: null }), role: '', unsaveable: '', save: '', plain: '' },
  { name: 'a head read whole', entry: entry({ state: 'read', info: null, head: { ...loaded, complete: true } }), role: 'tank', unsaveable: '', save: 'in place', plain: '' },
  { name: 'a head of a larger file', entry: entry({ state: 'read', info: null, head: { state: 'header only', loaded: false, role: 'tank', complete: false } }), role: 'tank', unsaveable: '', save: 'in place', plain: '' },
  { name: 'no script', entry: entry({ info: { state: 'not loaded', loaded: false, role: '', failure: 'bad magic' } }), role: '', unsaveable: 'no: not a script', save: 'no: not a script', plain: 'This is not a compiled QuorlC script.' },
  { name: 'body not found', entry: entry({ info: { state: 'header only', loaded: false, role: 'tank', failure: 'cut' } }), role: 'tank', unsaveable: 'no: body not found', save: 'no: body not found', plain: 'No body was found after the script\'s header: the file is damaged or cut short. Only its header could be read.' },
  { name: 'body damaged', entry: entry({ info: { state: 'body rejected', loaded: false, role: '', failure: 'bad' } }), role: 'unknown', unsaveable: 'no: body damaged', save: 'no: body damaged', plain: 'The script\'s body is damaged or of another version: only its header could be read.' },
  { name: 'unreadable', entry: entry({ state: 'failed', info: null, reason: 'cannot be read: gone' }), role: '', unsaveable: 'no: unreadable', save: 'no: unreadable', plain: 'The page could not read this file.' },
  { name: 'moved', entry: entry({ state: 'failed', info: null, reason: kChooseAgain }), role: '', unsaveable: 'no: unreadable', save: 'no: unreadable', plain: `${kChooseAgain}.` },
  { name: 'too big', entry: entry({ state: 'failed', reason: 'out of memory', info: { ...loaded, loaded: false, state: 'header only', headerOnly: true } }), role: 'tank', unsaveable: 'no: body not found', save: 'no: body not found', plain: 'This script\'s body is too big for the page: it needs more than the 1 GiB of memory the page allows, as a decompression bomb does. Only its header could be read.' },
];

test('the words for each way a load ends', () => {
  for (const { name, entry: found, role, unsaveable, save, plain } of kCases) {
    assert.equal(roleText(found), role, `${name}: role`);
    assert.equal(unsaveableText(found), unsaveable, `${name}: unsaveable`);
    assert.equal(saveText(found, true), save, `${name}: save`);
    assert.equal(plainSentence(found, '1 GiB'), plain, `${name}: plain sentence`);
  }
});

test('a script saved as a download says so in its row', () => {
  assert.equal(saveText(entry({}), false), 'as a download');
});

test('the announcement gives the role, or the first sentence of what went wrong', () => {
  assert.equal(announcement(entry({}), '1 GiB'), 'mods/a.qcs: role tank.');
  assert.equal(announcement(kCases[4].entry, '1 GiB'), 'mods/a.qcs: This is not a compiled QuorlC script.');
});

test('the tool\'s warning line', () => {
  const cases = [
    { info: loaded, line: '' },
    { info: null, line: '' },
    { info: { state: 'not loaded', loaded: false, failure: 'no magic' }, line: 'warning: a.qcs: this is not a compiled QuorlC script (no magic)' },
    { info: { state: 'header only', loaded: false, failure: 'no body stream' }, line: 'warning: a.qcs: no body stream' },
    { info: { state: 'header only', loaded: false, failure: 'x', headerOnly: true }, line: '' },
  ];
  for (const { info, line } of cases) assert.equal(warningLine('a.qcs', info), line);
});

test('how Save keeps the file', () => {
  assert.equal(saveWayText(entry({}), true, true), 'Save writes over mods/a.qcs where it is, then reads it back to check it.');
  assert.match(saveWayText(entry({}), false, true), /^Save downloads a new copy: the page cannot write back to this file\./);
  assert.equal(saveWayText(entry({}), false, false), 'Save downloads a new copy: this browser cannot write to your files.');
  assert.match(saveWayText(kCases[5].entry, true, true), /^No other role can be picked/);
});

test('role words and the option of the role a script has', () => {
  const roles = [{ role: 'tank', option: '--settankid' }, { role: 'harvester', option: '--setharvesterid' }];
  assert.equal(roleWords(roles, '--setharvesterid'), 'the role harvester (--setharvesterid)');
  assert.equal(currentOption(roles, entry({})), '--settankid');
  assert.equal(currentOption(roles, entry({ info: { ...loaded, role: 'scout' } })), '');
  assert.equal(currentOption(roles, entry({ info: null })), '');
});

test('which scripts share an identity', () => {
  const withId = (idText, state = 'loaded') => ({ info: null, head: { state, loaded: state === 'loaded', role: 'tank', idText } });
  const entries = [withId('A'), withId('A'), withId('A'), withId('B'), withId('', 'not loaded'), withId('A', 'not loaded')];
  const counts = identityCounts(entries);
  assert.deepEqual([...counts], [['A', 3], ['B', 1]]);
  assert.deepEqual(entries.map((entry) => sharedText(entry, counts)), ['with 2 others', 'with 2 others', 'with 2 others', '', '', '']);
  assert.equal(sharedText(withId('A'), new Map([['A', 2]])), 'with 1 other');
});
