// The checked downloads of web/verified-fetch.js (the page's and the service worker's) against
// the tests' server, in Node: each way a server can answer wrongly is refused with its own
// cause, and only a download that matches its entry of the list is accepted.

import assert from 'node:assert/strict';
import {createHash, randomBytes} from 'node:crypto';
import {promises as fs} from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';
import zlib from 'node:zlib';

import {root} from './harness.mjs';
import {TestServer} from './server.mjs';

await import(path.join(root, 'web/verified-fetch.js'));
const {fetchVerified, sha256Plain, readList, FileFault} = globalThis.KidneyFiles;

const sha = (bytes) => createHash('sha256').update(bytes).digest('hex');

describe('checked downloads', () => {
    let dir, server, movie, text;
    const entry = (bytes, overrides = {}) => ({path: 'x', bytes: bytes.length, sha256: sha(bytes), ...overrides});

    before(async () => {
        dir = await fs.mkdtemp(path.join(os.tmpdir(), 'kidney-fetch-'));
        movie = randomBytes(40000);
        text = Buffer.from('{"a": 1}\n'.repeat(3000));  // sent gzipped
        await fs.mkdir(path.join(dir, 'package'));
        await fs.writeFile(path.join(dir, 'index.html'), '<!doctype html>\n');
        await fs.writeFile(path.join(dir, 'package/a.reel'), movie);
        await fs.writeFile(path.join(dir, 'package/b.json'), text);
        server = new TestServer(dir);
        await server.listen();
    });
    after(async () => {
        await server.close();
        await fs.rm(dir, {recursive: true, force: true});
    });

    const cases = [
        {name: 'a matching download', file: 'package/a.reel'},
        {name: 'a matching compressed download', file: 'package/b.json'},
        {name: 'a 404', file: 'package/a.reel', fault: '404', refused: /^the server answered 404$/},
        {name: 'a body cut short', file: 'package/a.reel', fault: 'cut',
         refused: /^the download was cut short at 20,000 of 40,000 bytes$/},
        {name: 'a captive portal\'s page', file: 'package/a.reel', fault: 'portal', refused: /a web page in its place/},
        {name: 'other bytes than listed', file: 'package/a.reel', listed: {sha256: '0'.repeat(64)},
         refused: /^it does not match the site's list of files \(SHA-256 [0-9a-f]{12}… instead of 000000000000…\)$/},
        {name: 'a length announced above the listed size', file: 'package/a.reel', listed: {bytes: 1000},
         refused: /^the server announced 40,000 bytes, more than the 1,000 of the site's list/},
        {name: 'a compressed body inflating past the listed size', file: 'package/b.json', listed: {bytes: 5000},
         refused: /^the server sent more than the 5,000 bytes/},
        {name: 'a stall', file: 'package/a.reel', fault: 'stall', stallMs: 300, refused: /^the download stalled \(under 8,192 bytes in 0.3 s\)$/},
    ];
    for (const c of cases) {
        it(c.name, async () => {
            const body = c.file.endsWith('.json') ? text : movie;
            if (c.fault) server.fault(c.file, c.fault, {times: 1});
            const listed = entry(body, {path: c.file, ...c.listed});
            const got = fetchVerified(`${c.file}?nf=123`, listed, {base: `${server.origin}/`, stallMs: c.stallMs});
            if (!c.refused) {
                assert.deepEqual(Buffer.from(await got), body);
                return;
            }
            await assert.rejects(got, (e) => e instanceof FileFault && c.refused.test(e.message) ||
                                 assert.fail(`${e.message} does not match ${c.refused}`));
            server.clearFaults();
        });
    }

    // Asked for before the list is in (the page's module): the body waits for the entry.
    it('a download asked for before its entry is known is checked against it, or refused with the list', async () => {
        const later = (value, fail) => new Promise((resolve, reject) =>
            setTimeout(() => (fail ? reject(value) : resolve(value)), 200));
        const base = `${server.origin}/`;
        const file = 'package/a.reel';
        assert.deepEqual(Buffer.from(await fetchVerified(file, later(entry(movie, {path: file})), {base})), movie);
        await assert.rejects(fetchVerified(file, later(entry(movie, {path: file, sha256: '0'.repeat(64)})), {base}),
                             /does not match the site's list of files/);
        await assert.rejects(fetchVerified(file, later(new FileFault('it is not in the site\'s list of files'), true), {base}),
                             /^Error: it is not in the site's list of files$/);
        // A slow list is not a stall of the download.
        assert.deepEqual(Buffer.from(await fetchVerified(file, new Promise((r) => setTimeout(() => r(entry(movie, {path: file})), 500)),
                                                         {base, stallMs: 300})), movie);
    });

    it('a dead network', async () => {
        server.setOffline(true);
        try {
            await assert.rejects(fetchVerified('package/a.reel', entry(movie), {base: `${server.origin}/`}),
                                 /^Error: the network failed$/);
        } finally {
            server.setOffline(false);
        }
    });

    it('the plain SHA-256 agrees with the system\'s at the block edges', () => {
        for (const n of [0, 1, 55, 56, 63, 64, 65, 119, 120, 1000, 100003]) {
            const bytes = randomBytes(n);
            assert.equal(sha256Plain(new Uint8Array(bytes)), sha(bytes), `${n} bytes`);
        }
    });

    it('a list that is not one is refused in one line', () => {
        for (const [text, why] of [['nope', /not JSON/], ['{"files": []}', /no version/],
                                   ['{"version": "1", "files": [{"path": "a", "bytes": -1, "sha256": ""}]}', /malformed entry/]]) {
            assert.throws(() => readList(text), why);
        }
    });
});

// The build's brotli copies (web/precompress.mjs): sent to a browser that takes br while the
// copy is not older than its file; else gzip, made by the server.
describe('the server\'s brotli copies', () => {
    let dir, server, text;
    const file = 'package/b.json';

    before(async () => {
        dir = await fs.mkdtemp(path.join(os.tmpdir(), 'kidney-brotli-'));
        text = Buffer.from('{"b": 2}\n'.repeat(3000));
        await fs.mkdir(path.join(dir, 'package'));
        await fs.writeFile(path.join(dir, file), text);
        await fs.writeFile(path.join(dir, `${file}.br`), zlib.brotliCompressSync(text));
        server = new TestServer(dir);
        await server.listen();
    });
    after(async () => {
        await server.close();
        await fs.rm(dir, {recursive: true, force: true});
    });

    const ask = (takes) => new Promise((resolve, reject) => {
        http.get(`${server.origin}/${file}`, {headers: {'Accept-Encoding': takes}}, (response) => {
            const parts = [];
            response.on('data', (part) => parts.push(part));
            response.on('end', () => resolve({coding: response.headers['content-encoding'] ?? null,
                                              etag: response.headers.etag, body: Buffer.concat(parts)}));
        }).on('error', reject);
    });
    const decoded = ({coding, body}) => coding === 'br' ? zlib.brotliDecompressSync(body) :
        coding === 'gzip' ? zlib.gunzipSync(body) : body;

    it('goes to a browser that takes br, gzip to one that does not, and both are the file', async () => {
        const answers = [];
        for (const [takes, coding] of [['gzip, deflate, br', 'br'], ['gzip', 'gzip'], ['identity', null]]) {
            const answer = await ask(takes);
            assert.equal(answer.coding, coding, takes);
            assert.deepEqual(decoded(answer), text, takes);
            answers.push(answer.etag);
        }
        assert.equal(new Set(answers).size, 3, 'each coding its own ETag');
        const listed = {path: file, bytes: text.length, sha256: sha(text)};
        assert.deepEqual(Buffer.from(await fetchVerified(file, listed, {base: `${server.origin}/`})), text);
    });

    it('is not sent once the file is newer than it', async () => {
        const old = new Date(Date.now() - 60000);
        await fs.utimes(path.join(dir, `${file}.br`), old, old);
        const answer = await ask('gzip, deflate, br');
        assert.equal(answer.coding, 'gzip');
        assert.deepEqual(decoded(answer), text);
    });
});
