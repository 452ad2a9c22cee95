// The site's text and WebAssembly compressed ahead with brotli at its strongest (too slow to do
// at each request): FILE.br beside each such FILE of at least 4 KiB, for servers that send it
// to browsers taking `br` (scripts/site-server.mjs does; docs/hosting.md). kidney.wasm comes to
// about a fifth less than gzip at its strongest, which is what a slow link waits for before the
// start screen. The copies are not files of the site (site_files.py leaves them out of
// files.json): a browser gets FILE either way.
//
//   node web/precompress.mjs SITE
import {promises as fs} from 'node:fs';
import path from 'node:path';
import {promisify} from 'node:util';
import zlib from 'node:zlib';

import {compressed} from '../scripts/site-server.mjs';

const brotli = promisify(zlib.brotliCompress);
const site = process.argv[2];
if (!site) {
    console.error('usage: node web/precompress.mjs SITE');
    process.exit(2);
}

async function* filesUnder(folder) {
    for (const entry of await fs.readdir(folder, {withFileTypes: true})) {
        const file = path.join(folder, entry.name);
        if (entry.isDirectory()) yield* filesUnder(file);
        else if (entry.isFile()) yield file;
    }
}

const files = [];
for await (const file of filesUnder(site)) files.push(file);
const jobs = [];
for (const file of files) {
    if (file.endsWith('.br')) await fs.rm(file);  // a copy of an earlier build
}
for (const file of files) {
    if (!compressed.has(path.extname(file))) continue;
    const bytes = await fs.readFile(file);
    if (bytes.length < 4096) continue;
    jobs.push(brotli(bytes, {params: {
        [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
        [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    }}).then((packed) => fs.writeFile(file + '.br', packed)));
}
await Promise.all(jobs);
console.log(`precompress: ${jobs.length} files`);
