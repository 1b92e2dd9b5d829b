// Writes quorlc-inspector.html: the page's HTML with its styles, its script
// (its parts, one job each, joined in the order below) and the worker (the
// worker's own code after the WebAssembly module, whose wasm is already
// inside it) all inline. The Content-Security-Policy allows
// exactly these inline parts, by their hashes, and no request of any kind.
//
//   node build-page.mjs PAGE_FOLDER MODULE_JS MEMORY_LIMIT_BYTES OUTPUT_HTML
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [pageFolder, modulePath, memoryLimit, outputPath] = process.argv.slice(2);
if (!outputPath) {
  console.error('usage: node build-page.mjs PAGE_FOLDER MODULE_JS MEMORY_LIMIT_BYTES OUTPUT_HTML');
  process.exit(2);
}

// The limit the module was linked with, as the page names it.
const mebibytes = Number(memoryLimit) / 1048576;
const limitText = mebibytes % 1024 === 0 ? `${mebibytes / 1024} GiB` : `${mebibytes} MiB`;

// The page's script, one part per job, all in one scope; main.js, which
// starts the page, comes last.
const kScriptParts = ['library.js', 'files.js', 'table.js', 'details.js', 'saving.js', 'listing.js', 'main.js'];

const read = (path) => readFileSync(path, 'utf8');
const template = read(join(pageFolder, 'inspector.html')).split('@MEMORY_LIMIT@').join(limitText);
const style = read(join(pageFolder, 'inspector.css'));
const script = ["'use strict';", ...kScriptParts.map((part) => read(join(pageFolder, part)))].join('\n');
const worker = `${read(modulePath)}\n${read(join(pageFolder, 'worker.js'))}`;

// Inline content cannot hold what would end its element early.
for (const [name, text, forbidden] of [
  ['the styles', style, /<\/style/i],
  ['the script', script, /<\/script|<!--/i],
  ['the worker', worker, /<\/script|<!--/i],
]) {
  if (forbidden.test(text)) {
    console.error(`build-page: ${name} hold text that would end their element early`);
    process.exit(1);
  }
}

const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
// The worker runs from a blob: URL made of its inline source, and inherits
// this policy; 'wasm-unsafe-eval' lets it compile the WebAssembly.
const policy = [
  "default-src 'none'",
  `script-src ${hash(script)} 'wasm-unsafe-eval'`,
  `style-src ${hash(style)}`,
  'worker-src blob:',
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');

const parts = {
  '@CONTENT_SECURITY_POLICY@': policy,
  '@STYLE@': style,
  '@WORKER@': worker,
  '@SCRIPT@': script,
};
let page = template;
for (const [placeholder, text] of Object.entries(parts)) {
  const pieces = page.split(placeholder);
  if (pieces.length !== 2) {
    console.error(`build-page: ${placeholder} must appear exactly once in the template`);
    process.exit(1);
  }
  page = pieces.join(text);
}
writeFileSync(outputPath, page);
