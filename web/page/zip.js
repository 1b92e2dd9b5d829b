// @ts-check
// The copies saved from a folder in a browser that cannot write in place,
// as one .zip at their paths inside the folder: unpacked over the folder, it
// puts each script back where it was. The format is fflate's.
import { Zip, ZipPassThrough } from 'fflate';

/** @typedef {{ path: string, bytes: Uint8Array }} Copy */

/**
 * The zip holding each copy at its path (`sub/unit.qcs`), stamped with the
 * time `when`. The scripts' bodies are compressed already, so the members
 * are stored as they are: quick, hardly larger, and the page carries no
 * compressor for them.
 * @param {readonly Copy[]} copies
 * @param {Date} when
 * @returns {Uint8Array}
 */
export function zipOf(copies, when) {
  /** @type {Uint8Array[]} */
  const chunks = [];
  // Stored members are written at once, so the zip is whole when end() returns.
  const zip = new Zip((error, chunk) => {
    if (error) throw error;
    chunks.push(chunk);
  });
  for (const { path, bytes } of copies) {
    const member = new ZipPassThrough(memberPath(path));
    member.mtime = when;
    zip.add(member);
    member.push(bytes, true);
  }
  zip.end();
  const whole = new Uint8Array(chunks.reduce((size, chunk) => size + chunk.length, 0));
  let at = 0;
  for (const chunk of chunks) {
    whole.set(chunk, at);
    at += chunk.length;
  }
  return whole;
}

/**
 * A path as a zip holds it: parts joined by `/`, none empty, `.` or `..`,
 * so that unpacking it can write only inside the folder it is unpacked in.
 * @param {string} path
 * @returns {string}
 */
export function memberPath(path) {
  const parts = path.split(/[\\/]/);
  if (parts.some((part) => part === '' || part === '.' || part === '..')) {
    throw new Error(`${path} is not a path inside the folder`);
  }
  return parts.join('/');
}

/**
 * The zip's file name: the folder's own, else one that says what it holds.
 * @param {string} folderName
 * @returns {string}
 */
export function zipName(folderName) {
  return `${folderName || 'scripts'}.zip`;
}
