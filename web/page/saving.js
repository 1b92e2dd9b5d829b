// ---- saving with another role -----------------------------------------------------
// Over the file itself where the page holds it for writing, checked by reading
// it back; as a download otherwise. Either way the page then shows the file
// it saved, read anew.

function inPlace(entry) {
  return Boolean(entry.handle) && canWriteInPlace;
}

function roleWords(option) {
  const found = roles.find((candidate) => candidate.option === option);
  return `the role ${found.role} (${option})`;
}

async function saveWithRole() {
  const entry = selected;
  const option = $('role').value;
  if (entry.saving || !option || option === currentOption(entry)) return;
  // The browser may take focus from Save once it is disabled; it goes to the
  // picker then, where the next role is chosen.
  const focused = document.activeElement === $('save');
  entry.saving = true;
  // The load's announcement would tell the old role; the status below tells
  // what follows. Emptying a live region is not read out.
  $('announcer').textContent = '';
  renderSaveButton();
  try {
    if (inPlace(entry)) await saveInPlace(entry, option);
    else await saveAsDownload(entry, option);
  } finally {
    entry.saving = false;
    if (entry === selected) {
      renderSaveButton();
      if (focused && $('save').disabled) $('role').focus();
    }
  }
}

// The status line under Save, kept with the file and shown while it is in view.
function tell(entry, text) {
  entry.saveStatus = text;
  if (entry === selected) $('save-status').textContent = text;
}

// The bytes the library saves for `file` with the role of `option`, or null
// once the failure has been told; 'changed' when the file's bytes are no
// longer those the page read (`digest`, when given).
async function savedBytes(entry, file, option, digest = '') {
  let saved = null;
  const reply = await loader.request({ kind: 'save', file, option, digest }, (message) => {
    if (message.kind === 'saved') saved = message.bytes;
    if (message.kind === 'changed') saved = 'changed';
    if (message.kind === 'refused') tell(entry, `error: ${entry.name}: not a complete compiled script; identity not changed`);
  });
  if (reply.kind === 'failed' && reply.gone) tell(entry, `${entry.path} was not saved. ${kChooseAgain}.`);
  else if (reply.kind === 'failed') tell(entry, `error: ${entry.name}: cannot save: ${reply.reason}`);
  return reply.kind === 'done' ? saved : null;
}

// Saves from the file as it is on disk now, and only when its bytes are
// those the page read: a change of the same size, whatever its time says,
// is read again instead.
async function saveInPlace(entry, option) {
  const name = entry.path;
  let allowed;
  try {
    allowed = await mayWrite(entry.handle);
  } catch {
    allowed = false;
  }
  if (!allowed) {
    tell(entry, `${name} was not saved: the browser did not allow the page to write it, so it is as it was.`);
    return;
  }
  let now;
  try {
    now = await entry.handle.getFile();
  } catch {
    tell(entry, `${name} was not saved. ${kChooseAgain}.`);
    return;
  }
  tell(entry, `Saving ${name} with ${roleWords(option)} …`);
  const bytes = await savedBytes(entry, now, option, entry.digest);
  if (bytes === 'changed') {
    tell(entry, `${name} changed since the page read it, so it was not saved. The page has read it again: pick its role again.`);
    await refresh(entry, now);
    return;
  }
  if (!bytes) return;
  try {
    await writeOver(entry.handle, bytes);
  } catch (error) {
    tell(entry, `${name} was not saved: the browser could not write it (${error.message}), and left it as it was.`);
    return;
  }
  let written;
  try {
    written = await entry.handle.getFile();
    if (!sameBytes(new Uint8Array(await written.arrayBuffer()), bytes)) throw new Error('other bytes');
  } catch {
    tell(entry, `${name} was written, but reading it back did not give the bytes the page saved:`
      + ' check it before the game loads it.');
    if (written) await refresh(entry, written);
    return;
  }
  await refresh(entry, written);
  tell(entry, `Saved ${name} with ${roleWords(option)}: written over the file where it is, and read back to check it.`);
}

async function saveAsDownload(entry, option) {
  const name = entry.name;
  tell(entry, `Saving ${name} with ${roleWords(option)} …`);
  const bytes = await savedBytes(entry, entry.file, option);
  if (!bytes) return;
  download(bytes, name, 'application/octet-stream');
  // From now on the page shows what it downloaded, not the original.
  entry.handle = null;
  await refresh(entry, new File([bytes], name, { lastModified: Date.now() }));
  tell(entry, `Saved ${name} with ${roleWords(option)}. The page now shows this new copy; the original ${name} is unchanged.`
    + ' Your browser put the new file where it keeps downloads (usually the Downloads folder):'
    + ` move it into the game's folder, replacing the old ${name}.`);
}

function download(parts, name, type) {
  const url = URL.createObjectURL(new Blob([].concat(parts), { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}
