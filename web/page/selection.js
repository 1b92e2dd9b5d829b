// @ts-check
// Which rows of the list are chosen for a step on several scripts at once:
// the mouse with Shift and Ctrl, Shift with the arrows, Ctrl+A, the way a
// file manager's list chooses. A choice is a plain value; each function
// returns a new one. `shown` is the keys of the rows the filter shows, in
// their order on screen.

/**
 * @template K
 * @typedef {{ chosen: ReadonlySet<K>, anchor: K | null }} Choice
 * `chosen` the rows chosen; `anchor` where a Shift range starts.
 */

/**
 * @template K
 * @returns {Choice<K>}
 */
export function noChoice() {
  return { chosen: new Set(), anchor: null };
}

/**
 * The rows from `from` to `to` in `shown`, both included, in either direction;
 * only `to` when `from` is not shown.
 * @template K
 * @param {readonly K[]} shown
 * @param {K | null} from
 * @param {K} to
 * @returns {K[]}
 */
function range(shown, from, to) {
  const start = from === null ? -1 : shown.indexOf(from);
  const end = shown.indexOf(to);
  if (end < 0) return [];
  if (start < 0) return [to];
  return shown.slice(Math.min(start, end), Math.max(start, end) + 1);
}

/**
 * A click on the row `key`: alone it chooses that row only; Ctrl (or the
 * Mac's Command) adds or takes it away; Shift chooses from the anchor to
 * it, and with Ctrl adds that range to what was chosen.
 * @template K
 * @param {Choice<K>} choice
 * @param {readonly K[]} shown
 * @param {K} key
 * @param {{ shift?: boolean, ctrl?: boolean }} keys
 * @returns {Choice<K>}
 */
export function click(choice, shown, key, { shift = false, ctrl = false } = {}) {
  if (shift) {
    const rows = range(shown, choice.anchor, key);
    const chosen = new Set(ctrl ? choice.chosen : []);
    for (const row of rows) chosen.add(row);
    return { chosen, anchor: choice.anchor ?? key };
  }
  if (ctrl) {
    const chosen = new Set(choice.chosen);
    if (chosen.has(key)) chosen.delete(key);
    else chosen.add(key);
    return { chosen, anchor: key };
  }
  return { chosen: new Set([key]), anchor: key };
}

/**
 * The keys moved the active row to `key`: with Shift the range from the
 * anchor to it is chosen; without, the choice stays and the anchor moves,
 * so that the next Shift starts here.
 * @template K
 * @param {Choice<K>} choice
 * @param {readonly K[]} shown
 * @param {K} key
 * @param {boolean} shift
 * @returns {Choice<K>}
 */
export function moveTo(choice, shown, key, shift) {
  if (!shift) return { chosen: choice.chosen, anchor: key };
  const anchor = choice.anchor ?? key;
  return { chosen: new Set(range(shown, anchor, key)), anchor };
}

/**
 * Ctrl+A: every row the filter shows, and none it hides.
 * @template K
 * @param {Choice<K>} choice
 * @param {readonly K[]} shown
 * @returns {Choice<K>}
 */
export function chooseAll(choice, shown) {
  return { chosen: new Set(shown), anchor: choice.anchor ?? shown[0] ?? null };
}

/**
 * The chosen rows that the filter shows, in their order on screen: what a
 * step on the chosen scripts acts on.
 * @template K
 * @param {Choice<K>} choice
 * @param {readonly K[]} shown
 * @returns {K[]}
 */
export function chosenShown(choice, shown) {
  return shown.filter((key) => choice.chosen.has(key));
}
