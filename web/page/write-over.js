// @ts-check
// Writing bytes over a file the browser gave the page, and checking them,
// for the page and its worker alike.

/**
 * Writes `bytes` over the file. The browser writes to a file beside it and
 * puts that in place on close(), so a write that fails before then leaves
 * the file whole; the abort drops what was written.
 * @param {FileSystemFileHandle} handle @param {Uint8Array} bytes
 */
export async function writeOver(handle, bytes) {
  const writable = await handle.createWritable();
  try {
    await writable.write(/** @type {Uint8Array<ArrayBuffer>} */ (bytes));
  } catch (error) {
    await writable.abort().catch(() => {});
    throw error;
  }
  await writable.close();
}

/** @param {Uint8Array} a @param {Uint8Array} b */
export function sameBytes(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
  return true;
}
