#!/usr/bin/env node
// Makes Brannox/Emoji/emojis.json, the emoji widget's catalogue, from the npm package gemoji
// (MIT; its records carry the emoji, short names, tags, description and one of the nine
// categories of the Unicode emoji list) and copies the package's licence beside it. Only the
// sequences that the Unicode emoji test file calls fully-qualified are kept, so every glyph is
// one that the colour emoji font draws as a single picture.
//
// The output is committed; CI never runs this. To run it:
//   npm install --prefix /tmp/gemoji gemoji
//   node tools/emoji-catalogue/make-emoji-catalogue.mjs /tmp/gemoji/node_modules/gemoji \
//       [/usr/share/unicode/emoji/emoji-test.txt]
import fs from 'node:fs'
import path from 'node:path'
import url from 'node:url'

const [packageDir, testFile = '/usr/share/unicode/emoji/emoji-test.txt'] = process.argv.slice(2)
if (!packageDir) {
  console.error('usage: make-emoji-catalogue.mjs GEMOJI_PACKAGE_DIR [EMOJI_TEST_FILE]')
  process.exit(2)
}

const root = path.resolve(path.dirname(url.fileURLToPath(import.meta.url)), '../..')
const outDir = path.join(root, 'Brannox/Emoji')
const {gemoji} = await import(url.pathToFileURL(path.join(packageDir, 'index.js')).href)
const version = JSON.parse(fs.readFileSync(path.join(packageDir, 'package.json'), 'utf8')).version

// "1F469 200D 1F4BB ; fully-qualified # ..." -> the text and its status.
const status = new Map()
for (const line of fs.readFileSync(testFile, 'utf8').split('\n')) {
  const match = line.match(/^([0-9A-F]+(?: [0-9A-F]+)*)\s*;\s*([a-z-]+)/)
  if (match)
    status.set(String.fromCodePoint(...match[1].split(' ').map((hex) => parseInt(hex, 16))), match[2])
}

const records = []
const left = []
for (const entry of gemoji) {
  if (status.get(entry.emoji) !== 'fully-qualified') {
    left.push(entry.description)
    continue
  }
  records.push({
    emoji: entry.emoji,
    description: entry.description,
    category: entry.category,
    aliases: entry.names,
    tags: entry.tags,
  })
}

// One record a line: a later regeneration reads as a short diff.
const text = '[\n' + records.map((record) => JSON.stringify(record)).join(',\n') + '\n]\n'
fs.writeFileSync(path.join(outDir, 'emojis.json'), text)
fs.writeFileSync(
  path.join(outDir, 'emojis-LICENSE.txt'),
  `emojis.json is made from the npm package gemoji ${version} by ` +
    'tools/emoji-catalogue/make-emoji-catalogue.mjs, under the following licence.\n\n' +
    fs.readFileSync(path.join(packageDir, 'license'), 'utf8'))
console.log(`${records.length} emoji written, ${left.length} left out` +
            (left.length ? `: ${left.join(', ')}` : ''))
