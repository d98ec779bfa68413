// SPDX-License-Identifier: GPL-3.0-or-later
// Copies the black outlines chosen for the colouring pages (the "picture" field of each page in our
// page table) out of the OpenMoji package, and nothing else.
//   node extract.cjs <node_modules> <pages.json> <out dir>
'use strict';
const fs = require('fs');
const path = require('path');

const [modules, pagesFile, out] = process.argv.slice(2);
const pages = JSON.parse(fs.readFileSync(pagesFile, 'utf8')).pages;
const source = path.join(modules, 'openmoji', 'black', 'svg');
fs.mkdirSync(out, { recursive: true });
for (const page of pages) {
  if (!/^[0-9A-F-]+$/.test(page.picture)) throw new Error(`not an OpenMoji code: ${page.picture}`);
  const file = path.join(source, `${page.picture}.svg`);
  const svg = fs.readFileSync(file, 'utf8');
  if (!svg.includes('<svg')) throw new Error(`not an SVG: ${file}`);
  fs.writeFileSync(path.join(out, `${page.picture}.svg`), svg);
}
console.log(`openmoji: ${pages.length} outlines`);
