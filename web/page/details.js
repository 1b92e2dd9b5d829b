// ---- the details of one file -----------------------------------------------------
// What the page shows of the file in view, the role picker, and the one
// announcement a load makes.

// The sentence a modder reads first about a file that did not load whole.
function plainSentence(entry) {
  const info = entry.info;
  if (entry.state === 'failed' && entry.reason === 'out of memory') {
    return `This script's body is too big for the page: it needs more than the ${$('details').dataset.memoryLimit}`
      + ' of memory the page allows, as a decompression bomb does. Only its header could be read.';
  }
  if (entry.state === 'failed' && entry.reason === kChooseAgain) return `${kChooseAgain}.`;
  if (entry.state === 'failed') return 'The page could not read this file.';
  if (!info || info.loaded) return '';
  if (info.state === 'not loaded') return 'This is not a compiled QuorlC script.';
  // The library finds no body stream after the header: the file may be cut
  // short or its body damaged, and the page cannot tell which.
  if (info.state === 'header only') return 'No body was found after the script\'s header: the file is damaged or cut short. Only its header could be read.';
  return 'The script\'s body is damaged or of another version: only its header could be read.';
}

// The tool's warning line, word for word: for a file that is no script it
// leads with the plain sentence, then gives the reason in brackets.
function warningLine(name, info) {
  if (!info || info.loaded || info.headerOnly) return '';
  const reason = info.state === 'not loaded' ? `this is not a compiled QuorlC script (${info.failure})` : info.failure;
  return `warning: ${name}: ${reason}`;
}

// Read by a screen reader once a file is in view: its name, its role, and
// the first sentence of what went wrong, if anything did. Amounts and stages
// are on the screen only.
function announceLoad(entry) {
  const problem = plainSentence(entry);
  const role = roleText(entry);
  $('announcer').textContent = problem ? `${entry.path}: ${problem}` : `${entry.path}: role ${role}.`;
}

function renderStatus() {
  const entry = selected;
  $('details-status').textContent = entry.progress && entry !== progressEntry() ? `${progressText(entry)} …` : '';
}

// How Save keeps the file, said before it is pressed, or why there is no
// role to pick.
function saveWayText(entry) {
  const info = entry.state === 'done' ? entry.info : null;
  if (info && !info.loaded) return 'No other role can be picked: the page saves a script only when it loaded whole.';
  if (inPlace(entry)) return `Save writes over ${entry.path} where it is, then reads it back to check it.`;
  if (canWriteInPlace) {
    return 'Save downloads a new copy: the page cannot write back to this file.'
      + ' To save over it where it is, open it with "Open files…" or drop it here.';
  }
  return 'Save downloads a new copy: this browser cannot write to your files.';
}

function renderDetails() {
  const details = $('details');
  details.hidden = !selected;
  if (!selected) return;
  const entry = selected;
  // The header of a file too big to load is shown once the load has failed.
  const info = entry.state === 'done' || entry.state === 'failed' ? entry.info : null;
  $('details-name').textContent = entry.path;
  renderStatus();
  $('plain').textContent = plainSentence(entry);
  $('report').replaceChildren(...reportLines(info ? info.report : ''));
  $('warning').textContent = warningLine(entry.name, info);
  $('failure').textContent = entry.state === 'failed' ? `error: ${entry.name}: ${entry.reason}` : '';
  $('limit').hidden = !(entry.state === 'failed' && entry.reason === 'out of memory');
  $('role-name').textContent = info ? info.role || '(none)' : '';
  $('id').textContent = info ? info.idText || '(none)' : '';
  $('hexid').textContent = info ? info.idHex || '(none)' : '';
  $('save-way').textContent = saveWayText(entry);
  // A live region: written only when it changes, or it is read out again.
  if ($('save-status').textContent !== entry.saveStatus) $('save-status').textContent = entry.saveStatus;
  details.dataset.state = entry.state === 'failed' ? 'failed' : entry.state === 'done' ? 'complete' : 'loading';
  // A file that is no script has no header to report and no role to pick.
  details.dataset.info = info && info.state !== 'not loaded' ? 'some' : 'none';
  if (info && info.loaded) details.dataset.loaded = '';
  else delete details.dataset.loaded;
  renderRoles();
  renderListing();
  revealDetails();
}

// The report's lines, a rule (a line of one repeated mark) kept on one line
// however narrow the screen; the text stays the tool's, byte for byte.
function reportLines(report) {
  return report.split(/(?<=\n)/).filter(Boolean).map((line) => {
    const part = document.createElement('span');
    if (/^(.)\1{3,}\n?$/.test(line)) part.className = 'rule';
    part.textContent = line;
    return part;
  });
}

// ---- another role ---------------------------------------------------------------------

// The option that gives the script the role it has now, or '' when none does.
function currentOption(entry) {
  const found = entry.info && roles.find(({ role }) => role === entry.info.role);
  return found ? found.option : '';
}

// The picker names each role, marking the one the script has; the command
// line's option for the one picked is beside it.
function fillPicker(entry) {
  const now = currentOption(entry);
  $('role').replaceChildren(...roles.map(({ role, option }) => {
    const item = document.createElement('option');
    item.value = option;
    item.textContent = option === now ? `${role} (now)` : role;
    return item;
  }));
}

function loadedWhole(entry) {
  return Boolean(entry.info && entry.info.loaded && entry.state === 'done');
}

// The picker starts on the script's role, or on none; Save waits for another.
function renderRoles() {
  const entry = selected;
  const picker = $('role');
  fillPicker(entry);
  const chosen = entry.chosen || currentOption(entry);
  if (chosen) picker.value = chosen;
  else picker.selectedIndex = -1;
  picker.disabled = !loadedWhole(entry);
  renderSaveButton();
}

function renderSaveButton() {
  const entry = selected;
  const save = $('save');
  const chosen = $('role').value;
  save.disabled = !loadedWhole(entry) || !chosen || chosen === currentOption(entry);
  // Busy rather than disabled while saving, so that focus stays on it.
  save.setAttribute('aria-disabled', String(Boolean(entry.saving)));
  const option = document.createElement('code');
  option.textContent = chosen;
  $('role-option').replaceChildren(...(chosen ? ['On the command line: ', option] : []));
}
