// @ts-check
// The progress line: a large file's reading, else how far a folder's has got.
import { amountText, folderProgressText, onTheBar, progressText } from './amounts.js';
import { $ } from './dom.js';
import { current, listen } from './state.js';

/**
 * The bar and its text, or none when `text` is empty; no amount makes the
 * bar one that says only that work goes on.
 * @param {string} text @param {number} [done] @param {number} [total]
 */
function showProgress(text, done = 0, total = 0) {
  $('progress-area').hidden = !text;
  const bar = $('progress', HTMLProgressElement);
  if (total > 0) {
    bar.max = total;
    bar.value = done;
  } else {
    bar.removeAttribute('value');
  }
  $('progress-text').textContent = text;
}

function renderProgress() {
  const entry = onTheBar(current.progressing);
  if (entry && entry.progress) {
    showProgress(`${progressText(entry)}${amountText(entry)} …`, entry.progress.done, entry.progress.total);
    return;
  }
  const { folder } = current;
  showProgress(folderProgressText(folder), folder.read, folder.total);
}

export function setUpProgress() {
  for (const topic of /** @type {const} */ (['choice', 'folder', 'entries', 'entry'])) listen(topic, renderProgress);
}
