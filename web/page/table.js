// ---- the table of files ------------------------------------------------------------
// One row per script: its path, role, load state and how Save keeps it. The
// identity itself is in the file's details.

const kColumns = ['Name', 'Role', 'Load state', 'Save'];

function stateText(entry) {
  if (entry.state === 'failed') return plainSentence(entry) || `failed: ${entry.reason}`;
  if (entry.info) return entry.info.loaded ? entry.info.state : plainSentence(entry);
  return entry.state === 'loading' ? kStageTexts[entry.progress.stage].toLowerCase() : 'waiting';
}

function roleText(entry) {
  return entry.info && entry.info.loaded ? entry.info.role || 'unknown' : '';
}

// Rows are made once per choice and only their texts change afterwards, so
// that focus stays on the row's button.
function renderTable() {
  $('empty').hidden = entries.length > 0 || Boolean(folder.name);
  $('files-area').hidden = entries.length < 2 && !folder.name;
  $('files-caption').textContent = captionText();
  $('other-files').textContent = otherFilesText();
  $('files').tBodies[0].replaceChildren(...entries.map((entry) => {
    const row = document.createElement('tr');
    const open = document.createElement('button');
    open.type = 'button';
    open.className = 'link';
    open.addEventListener('click', (event) => {
      event.stopPropagation();
      select(entry);
    });
    row.addEventListener('click', () => select(entry));
    entry.cells = kColumns.map((label, column) => {
      const cell = document.createElement('td');
      if (column > 0) cell.dataset.label = label;
      return cell;
    });
    entry.cells[0].append(open);
    row.append(...entry.cells);
    entry.row = row;
    entry.open = open;
    fillRow(entry);
    return row;
  }));
}

function captionText() {
  if (!folder.name) return 'Chosen scripts: pick one to see it below';
  if (entries.length === 0) return `The folder ${folder.name} holds no compiled scripts.`;
  return `Scripts in the folder ${folder.name}: pick one to see it below`;
}

function otherFilesText() {
  if (folder.others === 0) return '';
  const files = folder.others === 1 ? '1 other file' : `${folder.others} other files`;
  return `${files} not shown: they are not compiled scripts.`;
}

function fillRow(entry) {
  const { row, cells } = entry;
  entry.open.textContent = entry.path;
  cells[1].textContent = roleText(entry);
  cells[2].textContent = stateText(entry);
  cells[3].textContent = inPlace(entry) ? 'in place' : 'as a download';
  row.dataset.state = entry.state;
  if (entry === selected) row.setAttribute('aria-current', 'true');
  else row.removeAttribute('aria-current');
  row.classList.toggle('partial', Boolean(entry.info && !entry.info.loaded) || entry.state === 'failed');
}

function renderRow(entry) {
  if (entry.row) fillRow(entry);
}

function select(entry) {
  if (entry === selected) return;
  selected = entry;
  for (const other of entries) renderRow(other);
  renderDetails();
  if (entry.state === 'done' || entry.state === 'failed') announceLoad(entry);
  openListing(entry);
}
