// SPDX-License-Identifier: GPL-3.0-or-later
// Build step: the "pinyin" package keeps its character and phrase tables inside its JavaScript; this
// writes them out as two plain tables the kit reads at run time.
//   node convert.js <node_modules> <out dir>
//   chars.tsv    字 TAB readings (tone-marked, most common first, comma-separated)
//   phrases.tsv  词 TAB one reading per character, space-separated
"use strict";
const fs = require("fs");
const path = require("path");

const [modules, outDir] = process.argv.slice(2);
const source = path.join(modules, "pinyin", "lib", "cjs", "pinyin.js");
const text = fs.readFileSync(source, "utf8");
// Run the module with two extra exports for its private tables; nothing else of it is used.
const mod = { exports: {} };
new Function("exports", "require", "module", text + "\n;module.exports.__dict = dict; module.exports.__phrases = phrases_dict;")(
  mod.exports, require, mod);
const dict = mod.exports.__dict;
const phrases = mod.exports.__phrases;
if (!dict || !phrases) throw new Error("pinyin tables not found in " + source);

const clean = (s) => s.normalize("NFC").trim();
// The phrase table already applies the tone changes of 一 and 不 (不要 "bú yào"); our tables keep the
// dictionary tones, because the voice applies those changes itself when it speaks.
const dictionaryTone = (ch, reading) =>
  ch === "一" && (reading === "yí" || reading === "yì") ? "yī" : ch === "不" && reading === "bú" ? "bù" : reading;
const charLines = Object.keys(dict)
  .map(Number)
  .sort((a, b) => a - b)
  .map((code) => String.fromCodePoint(code) + "\t" + dict[code].split(",").map(clean).filter(Boolean).join(","));
const phraseLines = Object.keys(phrases)
  .sort()
  .filter((p) => phrases[p].length === [...p].length)
  .map((p) => {
    const chars = [...p];
    return p + "\t" + phrases[p].map((readings, i) => dictionaryTone(chars[i], clean(readings[0]))).join(" ");
  });

fs.mkdirSync(outDir, { recursive: true });
fs.writeFileSync(path.join(outDir, "chars.tsv"), charLines.join("\n") + "\n");
fs.writeFileSync(path.join(outDir, "phrases.tsv"), phraseLines.join("\n") + "\n");
console.log(`pinyin: ${charLines.length} characters, ${phraseLines.length} phrases`);
