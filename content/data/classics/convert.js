// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the classical texts the 经典诵读 activities read (三字经, 百家姓, 弟子规 and the chosen Tang
// poems) out of the pinned chinese-poetry package. Only those few files are read; their traditional
// characters are converted to simplified ones with OpenCC (t2s) and the corrections of fixes.json are
// applied after it. The package's MIT licence is copied beside the other licences.
//
//   node convert.js OUT_DIR LICENCE_DIR
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');

const [outDir, licenceDir] = process.argv.slice(2);
if (!outDir || !licenceDir) {
  console.error('usage: node convert.js OUT_DIR LICENCE_DIR');
  process.exit(2);
}
const root = path.join(__dirname, 'node_modules', 'chinese-poetry');
const dist = path.join(root, 'dist');
if (!fs.existsSync(path.join(root, 'package.json'))) {
  console.error('chinese-poetry is not installed: run scripts/setup.sh (npm ci in content/data/classics)');
  process.exit(1);
}
const readJson = (file) => JSON.parse(fs.readFileSync(file, 'utf8'));
const fail = (message) => {
  console.error('convert.js: ' + message);
  process.exit(1);
};

// Editors' notes inside a line, e.g. "(明年 一作：年年)", are not part of the poem.
const clean = (line) => line.replace(/[(（][^)）]*[)）]/g, '').trim();

const traditional = {};
const mengxue = (name) => readJson(path.join(dist, 'mengxue', name));
traditional.sanzijing = { title: '三字經', author: '王應麟', lines: mengxue('sanzijing-traditional.json').paragraphs.map(clean) };
traditional.baijiaxing = { title: '百家姓', lines: mengxue('baijiaxing.json').paragraphs.map(clean) };
const dzg = mengxue('dizigui.json');
traditional.dizigui = {
  title: dzg.title,
  author: dzg.author,
  chapters: dzg.content.map((c) => ({ title: c.chapter, lines: c.paragraphs.map(clean) })),
};

// The poems: looked up by file, title and author as the selection names them.
const selection = readJson(path.join(__dirname, 'poems.json')).poems;
const files = new Map();
function poemsOf(file) {
  if (!files.has(file)) {
    if (file === 'mengxue') {
      const all = [];
      for (const group of mengxue('tangshisanbaishou.json').content)
        for (const p of group.content) all.push({ title: p.chapter, author: p.author, paragraphs: p.paragraphs });
      files.set(file, all);
    } else {
      if (!/^poet\.tang\.\d+\.json$/.test(file)) fail('unexpected poem file ' + file);
      files.set(file, readJson(path.join(dist, 'quantangshi', file)));
    }
  }
  return files.get(file);
}
traditional.tangshi = selection.map((s) => {
  const found = poemsOf(s.file).filter(
    (p) => p.title === s.match && p.author === s.author && (!s.first || p.paragraphs[0].startsWith(s.first)));
  if (found.length !== 1) fail(`${s.id}: ${found.length} poems called ${s.match} by ${s.author} in ${s.file}`);
  // One reading line per clause: "床前明月光，" "疑是地上霜，" …
  const text = found[0].paragraphs.map(clean).join('');
  const clauses = text.match(/[^，。？！；、]+[，。？！；、]*/g);
  // A one-character call ("鹅，鹅，鹅，") is read and printed as one line with the calls after it.
  const lines = [];
  for (const c of clauses) {
    const last = lines[lines.length - 1];
    const call = /^([^，。？！；、][，。？！；、])+$/u;
    if (last !== undefined && call.test(last) && call.test(c))
      lines[lines.length - 1] = last + c;
    else lines.push(c);
  }
  return { id: s.id, title: s.title, author: s.author, lines };
});

// One OpenCC pass over everything, as JSON text (keys and punctuation are left alone by t2s).
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'kalindo-classics-'));
const input = path.join(tmp, 'in.json');
const output = path.join(tmp, 'out.json');
fs.writeFileSync(input, JSON.stringify(traditional, null, 1));
execFileSync('opencc', ['-c', 't2s.json', '-i', input, '-o', output]);
const simplified = readJson(output);
fs.rmSync(tmp, { recursive: true, force: true });

// The corrections, each of which must still find its text (a silent no-op would hide a change).
const fixes = readJson(path.join(__dirname, 'fixes.json'));
function applyFixes(lines, pairs, what) {
  const used = new Set();
  const out = lines.map((line) => {
    let l = line;
    pairs.forEach(([from, to], i) => {
      if (l.includes(from)) {
        l = l.split(from).join(to);
        used.add(i);
      }
    });
    return l;
  });
  pairs.forEach(([from], i) => used.has(i) || fail(`${what}: correction ${from} found nothing`));
  return out;
}
simplified.sanzijing.lines = applyFixes(simplified.sanzijing.lines, fixes.sanzijing, '三字经');
simplified.baijiaxing.lines = applyFixes(simplified.baijiaxing.lines, fixes.baijiaxing, '百家姓');
for (const c of simplified.dizigui.chapters) c.lines = applyFixes(c.lines, fixes.dizigui.filter(([f]) => c.lines.some((l) => l.includes(f))), '弟子规');
simplified.tangshi.forEach((poem, i) => {
  const s = selection[i];
  poem.title = s.title;  // the school title, already simplified
  poem.lines = applyFixes(poem.lines, [...(s.school || []), ...fixes.tangshi.filter(([f]) => poem.lines.some((l) => l.includes(f)))], s.id);
});

const version = readJson(path.join(root, 'package.json')).version;
const source = `chinese-poetry ${version} (MIT), converted to simplified characters`;
fs.mkdirSync(outDir, { recursive: true });
const write = (name, data) =>
  fs.writeFileSync(path.join(outDir, name), JSON.stringify({ source, ...data }, null, 1) + '\n');
write('sanzijing.json', simplified.sanzijing);
write('baijiaxing.json', simplified.baijiaxing);
write('dizigui.json', simplified.dizigui);
write('tangshi.json', { poems: simplified.tangshi });
fs.mkdirSync(licenceDir, { recursive: true });
fs.copyFileSync(path.join(root, 'LICENSE'), path.join(licenceDir, 'chinese-poetry-LICENSE.txt'));
