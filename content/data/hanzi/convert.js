// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the compact stroke file the 语文学习 activities read: only the characters they use, taken
// from our own content tables (every "char" and "example" value of a JSON table, the "char" and
// "example" columns of a TSV table), out of the pinned
// hanzi-writer-data package. The result stays under the Arphic Public License and says so in its
// "notice" field; ARPHICPL.TXT is copied unaltered beside the other licences.
//
//   node convert.js OUT.json LICENCE_DIR TABLE.json...
'use strict';
const fs = require('fs');
const path = require('path');

const [out, licenceDir, ...tables] = process.argv.slice(2);
if (!out || !licenceDir || tables.length === 0) {
  console.error('usage: node convert.js OUT.json LICENCE_DIR TABLE.json...');
  process.exit(2);
}
const source = path.join(__dirname, 'node_modules', 'hanzi-writer-data');
if (!fs.existsSync(path.join(source, 'package.json'))) {
  console.error('hanzi-writer-data is not installed: run scripts/setup.sh (npm ci in content/data/hanzi)');
  process.exit(1);
}

const han = /\p{Script=Han}/u;
const wanted = new Set();
function collect(value, key) {
  if (Array.isArray(value)) {
    value.forEach((v) => collect(v, key));
  } else if (value && typeof value === 'object') {
    for (const [k, v] of Object.entries(value)) collect(v, k);
  } else if (typeof value === 'string' && (key === 'char' || key === 'example')) {
    for (const c of value) if (han.test(c)) wanted.add(c);
  }
}
// A TSV table: lines starting with "#" are comments, the first other line names the columns.
function collectTsv(text) {
  const lines = text.split('\n').filter((l) => l.trim() !== '' && !l.startsWith('#'));
  const columns = (lines.shift() || '').split('\t');
  for (const line of lines) {
    line.split('\t').forEach((cell, i) => collect(cell, columns[i]));
  }
}
for (const table of tables) {
  const text = fs.readFileSync(table, 'utf8');
  if (table.endsWith('.tsv')) collectTsv(text);
  else collect(JSON.parse(text), '');
}

const version = JSON.parse(fs.readFileSync(path.join(source, 'package.json'), 'utf8')).version;
const characters = {};
const missing = [];
for (const c of [...wanted].sort()) {
  const file = path.join(source, c + '.json');
  if (!fs.existsSync(file)) {
    missing.push(c);
    continue;
  }
  const data = JSON.parse(fs.readFileSync(file, 'utf8'));
  characters[c] = { s: data.strokes, m: data.medians };
}
if (missing.length) {
  console.error('no stroke data for: ' + missing.join(' '));
  process.exit(1);
}

const notice =
  'Stroke outlines and medians from hanzi-writer-data ' + version +
  ' (derived from Make Me a Hanzi and the Arphic PL fonts), licensed under the Arphic Public License ' +
  '(licences/ARPHICPL.TXT). Changed by Kalindo: only the characters its activities use were kept, ' +
  'and the fields were renamed (strokes -> s, medians -> m).';
fs.mkdirSync(path.dirname(out), { recursive: true });
fs.writeFileSync(out, JSON.stringify({ notice, characters }));
fs.mkdirSync(licenceDir, { recursive: true });
fs.copyFileSync(path.join(source, 'ARPHICPL.TXT'), path.join(licenceDir, 'ARPHICPL.TXT'));
fs.writeFileSync(path.join(licenceDir, 'hanzi-writer-data-NOTICE.txt'), notice + '\n');
