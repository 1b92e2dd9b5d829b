// Writes the example files of the npm package's README into FOLDER: each
// fenced block whose first line names a file ("<!-- index.html -->",
// "// main.js") goes to that file, whole, so that CI builds the example
// exactly as a reader copies it. Fails when the README names none.
// Usage: node readme-example.mjs README FOLDER
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [readme, folder] = process.argv.slice(2);
const NAMED = /^(?:<!-- ([\w.-]+) -->|\/\/ ([\w.-]+))$/;
const blocks = readFileSync(readme, 'utf8').matchAll(/^```\w*\n([\s\S]*?)^```$/gm);
const written = [];
for (const [, block] of blocks) {
  const name = NAMED.exec(block.slice(0, block.indexOf('\n')));
  if (!name) continue;
  const file = name[1] ?? name[2];
  writeFileSync(join(folder, file), block);
  written.push(file);
}
if (written.length === 0) {
  console.error(`readme-example: ${readme} has no block that names its file`);
  process.exit(1);
}
console.log(`  the README's ${written.join(', ')}`);
