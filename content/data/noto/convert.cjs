// SPDX-License-Identifier: GPL-3.0-or-later
// Build step: the Noto Emoji pictures (one 25 MB JSON in the package) become one file the kit can read
// a picture at a time, without loading the rest:
//   line 1   "KALINDO-PICTURES 1 <width> <height> <index bytes>"
//   index    "<name> TAB <offset> TAB <length>" per line, offsets counted from the end of the index
//   bodies   the SVG bodies (the inside of <svg>), each compressed on its own, back to back: a 4-byte
//            big-endian length of the plain text, then zlib data (what Qt's qUncompress reads)
// Aliases (e.g. "adult" for "person") point at their parent's body.
//   node convert.cjs <node_modules> <out file>
"use strict";
const fs = require("fs");
const zlib = require("zlib");
const path = require("path");

const [modules, outFile] = process.argv.slice(2);
const set = JSON.parse(fs.readFileSync(path.join(modules, "@iconify-json", "noto", "icons.json"), "utf8"));
const width = set.width || 16;
const height = set.height || 16;

const names = Object.keys(set.icons).sort();
const chunks = [];
const where = new Map();
let offset = 0;
for (const name of names) {
  const icon = set.icons[name];
  if ((icon.width && icon.width !== width) || (icon.height && icon.height !== height) || icon.left || icon.top)
    continue;  // every Noto picture shares the set's box; anything else would need its own view box
  const plain = Buffer.from(icon.body, "utf8");
  const size = Buffer.alloc(4);
  size.writeUInt32BE(plain.length);
  const body = Buffer.concat([size, zlib.deflateSync(plain, { level: 9 })]);
  where.set(name, [offset, body.length]);
  chunks.push(body);
  offset += body.length;
}
for (const [alias, target] of Object.entries(set.aliases || {})) {
  // Only plain renamings: a flipped or rotated alias would need a transform of its own.
  if (Object.keys(target).length !== 1 || !where.has(target.parent)) continue;
  where.set(alias, where.get(target.parent));
}
const index = [...where.keys()].sort().map((name) => `${name}\t${where.get(name)[0]}\t${where.get(name)[1]}\n`).join("");
const indexBytes = Buffer.from(index, "utf8");
const header = Buffer.from(`KALINDO-PICTURES 1 ${width} ${height} ${indexBytes.length}\n`, "utf8");
fs.mkdirSync(path.dirname(outFile), { recursive: true });
fs.writeFileSync(outFile, Buffer.concat([header, indexBytes, ...chunks]));
console.log(`noto: ${where.size} pictures (${names.length} drawn, the rest aliases), ${offset} bytes compressed`);
