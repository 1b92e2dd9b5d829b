// @ts-check
// The copies saved from a folder in a browser that cannot write in place,
// as one .zip at their paths inside the folder: unpacked over the folder, it
// puts each script back where it was. The format is fflate's.
import { zipSync } from 'fflate';

/** @typedef {{ path: string, bytes: Uint8Array }} Copy */

/**
 * The zip holding each copy at its path (`sub/unit.qcs`), stamped with the
 * time `when`. The scripts' bodies are compressed already, so the members
 * are stored as they are: quick, and hardly larger.
 * @param {readonly Copy[]} copies
 * @param {Date} when
 * @returns {Uint8Array}
 */
export function zipOf(copies, when) {
  /** @type {Record<string, [Uint8Array, { level: 0, mtime: Date }]>} */
  const members = Object.create(null);
  for (const { path, bytes } of copies) members[memberPath(path)] = [bytes, { level: 0, mtime: when }];
  return zipSync(members);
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
