// @ts-check
// A step on several chosen scripts at once: each is worked on in turn, a few
// at a time so that reading one overlaps saving another, and the step ends
// with one line per script that failed, with why.

/**
 * Runs `work` on every item, at most `inFlight` at once; `progress` hears
 * how many are done. `work` resolves to '' when the item is done, else to
 * why it failed; one that throws failed with its error's words.
 * @template T
 * @param {readonly T[]} items
 * @param {(item: T) => Promise<string>} work
 * @param {(done: number) => void} progress
 * @param {number} inFlight
 * @returns {Promise<{ item: T, why: string }[]>} the failures, in the items' order
 */
export async function eachOf(items, work, progress = () => {}, inFlight = 4) {
  /** @type {string[]} */
  const why = new Array(items.length).fill('');
  let next = 0;
  let done = 0;
  const worker = async () => {
    while (next < items.length) {
      const at = next++;
      try {
        why[at] = await work(items[at]);
      } catch (error) {
        why[at] = error instanceof Error ? error.message : String(error);
      }
      progress(++done);
    }
  };
  await Promise.all(Array.from({ length: Math.min(inFlight, items.length) }, worker));
  return items.flatMap((item, at) => (why[at] ? [{ item, why: why[at] }] : []));
}

/**
 * @param {number} n
 */
function scripts(n) {
  return n === 1 ? '1 script' : `${n.toLocaleString('en')} scripts`;
}

/**
 * The button's words for the chosen scripts and the role picked.
 * @param {number} chosen
 * @param {string} role the role's name, '' when none is picked yet
 */
export function giveText(chosen, role) {
  const whom = chosen === 1 ? 'the chosen script' : `the ${chosen.toLocaleString('en')} chosen scripts`;
  return `Give ${whom} the role ${role || '…'}`;
}

/**
 * How far the step has got.
 * @param {number} done
 * @param {number} total
 */
export function givingText(done, total) {
  return `Saving ${done.toLocaleString('en')} of ${scripts(total)} …`;
}

/**
 * The lines that end the step: one that counts and says where the scripts
 * went, then the line of each script that failed, which names it and why.
 * @param {number} total
 * @param {readonly string[]} failed
 * @param {boolean} inPlace written over the files, or kept as copies for the zip
 * @returns {string[]}
 */
export function givenLines(total, failed, inPlace) {
  const saved = total - failed.length;
  const where = inPlace ? 'written over the files where they are, each read back to check it'
    : 'the page keeps the new copies: download them together as a zip';
  const first = failed.length === 0 ? `Saved ${scripts(saved)} with the new role: ${where}.`
    : `Saved ${scripts(saved)} of ${total.toLocaleString('en')} with the new role; ${scripts(failed.length)} failed:`;
  return [first, ...failed];
}
