// @ts-check
// The page's two workers: the loader loads and saves scripts; the lister
// keeps the listing in view open and hands out its lines. A long step of
// saves has helpers of the loader's kind for its time only. The lister
// compiles its module once the loader has, not beside it, so the page is
// ready for a file as soon as it can be.
import { Library } from './library.js';
import { setNotice, setReady } from './state.js';
import { $ } from './dom.js';

const source = $('worker-source').textContent || '';

export const loader = new Library(source, {
  onReady: (ready) => setReady(ready.version, ready.roles),
  onTrouble: setNotice,
});
export const lister = new Library(source, { keeps: true, after: loader.started, onTrouble: setNotice });

/**
 * A worker like the loader for one step of many saves, started now; the
 * step closes it when it ends, so the page at rest holds only the two.
 * @returns {Library}
 */
export const helper = () => new Library(source, { onTrouble: () => {} });
