// SPDX-License-Identifier: GPL-3.0-or-later
// A second opinion on the kit's readings: every text the content check reads, read again by the
// pinyin-pro package (pinned in content/data/pinyin), and each syllable where the two disagree
// listed with how often it occurs, for a person to judge.
//
//   KALINDO_READINGS_OUT=/tmp/texts.tsv ctest -R kit_content_readings_tests
//   node content/kit/tools/second_opinion.cjs content/data/pinyin/node_modules /tmp/texts.tsv
"use strict";
const fs = require("fs");
const path = require("path");

const [modules, textsFile] = process.argv.slice(2);
if (!modules || !textsFile) {
  console.error("usage: second_opinion.cjs <node_modules> <texts.tsv>");
  process.exit(2);
}
const { pinyin } = require(path.resolve(modules, "pinyin-pro"));

const han = /\p{Script=Han}/u;
const disagreements = new Map(); // "word\tkit\tpro" -> { count, where }
let texts = 0, skipped = 0, syllables = 0;
const seen = new Set();
for (const line of fs.readFileSync(textsFile, "utf8").split("\n")) {
  if (!line) continue;
  const [source, raw, , engine] = line.split("\t");
  if (seen.has(raw)) continue;
  seen.add(raw);
  // Placeholders are read as 3 by the check; digits are read as numbers by the kit only.
  const text = raw.replace(/\{[a-z0-9_]*\}|%[0-9]/g, "三");
  if (/[0-9]/.test(text)) {
    ++skipped;
    continue;
  }
  const chars = [...text].filter((c) => han.test(c));
  // pinyin-pro with the dictionary tones of 一 and 不, as the kit writes them.
  const pro = pinyin(chars.join(""), { toneSandhi: false, type: "array" });
  const kit = engine.split(" ").filter(Boolean);
  // The kit writes 儿化 as one syllable (huìr); pinyin-pro as two (huì er).
  const kitPerChar = [];
  for (const s of kit) {
    kitPerChar.push(s);
    if (s.length > 2 && s.endsWith("r") && !s.startsWith("e")) {
      kitPerChar[kitPerChar.length - 1] = s.slice(0, -1);
      kitPerChar.push("(r)");
    }
  }
  ++texts;
  if (kitPerChar.length !== pro.length) {
    ++skipped;
    continue;
  }
  for (let i = 0; i < pro.length; ++i) {
    ++syllables;
    const k = kitPerChar[i];
    if (k === pro[i] || (k === "(r)" && /^[eé]r$/.test(pro[i]))) continue;
    const word = chars.slice(Math.max(0, i - 1), i + 2).join("");
    const key = `${word}\t${chars[i]}\t${k}\t${pro[i]}`;
    const entry = disagreements.get(key) || { count: 0, where: source };
    entry.count++;
    disagreements.set(key, entry);
  }
}
const sorted = [...disagreements.entries()].sort((a, b) => b[1].count - a[1].count);
for (const [key, { count, where }] of sorted) console.log(`${count}\t${key}\t${where}`);
console.error(
  `${texts} texts, ${syllables} syllables compared, ${sorted.length} disagreements (word, character, kit, ` +
    `pinyin-pro), ${skipped} texts skipped (digits or different length)`);
