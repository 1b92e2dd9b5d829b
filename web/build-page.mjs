// Writes quorlc-inspector.html: the page's HTML with its styles, its script
// (main.js and the modules it imports, bundled by esbuild) and the worker
// (worker.js bundled the same way, after the WebAssembly module, whose wasm
// is already inside it) all inline. The Content-Security-Policy allows
// exactly these inline parts, by their hashes, and no request of any kind.
// esbuild comes from web/node_modules: `npm ci` in web/ first.
//
//   node build-page.mjs PAGE_FOLDER MODULE_JS MEMORY_LIMIT_BYTES OUTPUT_HTML
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { build } from 'esbuild';

const [pageFolder, modulePath, memoryLimit, outputPath] = process.argv.slice(2);
if (!outputPath) {
  console.error('usage: node build-page.mjs PAGE_FOLDER MODULE_JS MEMORY_LIMIT_BYTES OUTPUT_HTML');
  process.exit(2);
}

// The limit the module was linked with, as the page names it.
const mebibytes = Number(memoryLimit) / 1048576;
const limitText = mebibytes % 1024 === 0 ? `${mebibytes / 1024} GiB` : `${mebibytes} MiB`;

// One classic script of an entry module and all it imports, in strict mode
// as modules are, for the browsers this page is for.
async function bundle(entry) {
  const result = await build({
    entryPoints: [join(pageFolder, entry)], bundle: true, write: false, format: 'iife', target: 'es2022',
    banner: { js: "'use strict';" }, legalComments: 'none', logLevel: 'warning',
  });
  return result.outputFiles[0].text;
}

const read = (path) => readFileSync(path, 'utf8');
const template = read(join(pageFolder, 'inspector.html')).split('@MEMORY_LIMIT@').join(limitText);
const style = read(join(pageFolder, 'inspector.css'));
const script = await bundle('main.js');
const worker = `${read(modulePath)}\n${await bundle('worker.js')}`;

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
  // The page's icon is inline, so that no browser asks for /favicon.ico.
  'img-src data:',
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
