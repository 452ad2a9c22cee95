// Downloads checked against the site's list of files (files.json: every file with its size and
// SHA-256), for the page and the service worker alike: a download is accepted only when the
// server answered 200 from this site (a redirect to another site fails), sent no more than the
// listed size, and the bytes hash to the listed SHA-256. A download that brings fewer than
// STALL_BYTES in any STALL_MS is abandoned. Each refusal is a FileFault whose message says why
// in words a trace line can carry.
'use strict';

(function(root) {
    const STALL_MS = 15000;
    const STALL_BYTES = 8192;

    class FileFault extends Error {}

    // ---- SHA-256: the browser's own where it has it (secure contexts only), else this one.

    const K = new Uint32Array([
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
        0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
        0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
        0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
        0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
        0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
    ]);

    function sha256Plain(bytes) {
        const h = new Uint32Array([0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19]);
        const padded = new Uint8Array(((bytes.length + 9 + 63) >> 6) << 6);
        padded.set(bytes);
        padded[bytes.length] = 0x80;
        const view = new DataView(padded.buffer);
        const bits = bytes.length * 8;
        view.setUint32(padded.length - 8, Math.floor(bits / 0x100000000));
        view.setUint32(padded.length - 4, bits >>> 0);
        const w = new Uint32Array(64);
        for (let at = 0; at < padded.length; at += 64) {
            for (let i = 0; i < 16; i++) w[i] = view.getUint32(at + i * 4);
            for (let i = 16; i < 64; i++) {
                const a = w[i - 15], b = w[i - 2];
                const s0 = ((a >>> 7) | (a << 25)) ^ ((a >>> 18) | (a << 14)) ^ (a >>> 3);
                const s1 = ((b >>> 17) | (b << 15)) ^ ((b >>> 19) | (b << 13)) ^ (b >>> 10);
                w[i] = (w[i - 16] + s0 + w[i - 7] + s1) | 0;
            }
            let [a, b, c, d, e, f, g, k] = h;
            for (let i = 0; i < 64; i++) {
                const S1 = ((e >>> 6) | (e << 26)) ^ ((e >>> 11) | (e << 21)) ^ ((e >>> 25) | (e << 7));
                const t1 = (k + S1 + ((e & f) ^ (~e & g)) + K[i] + w[i]) | 0;
                const S0 = ((a >>> 2) | (a << 30)) ^ ((a >>> 13) | (a << 19)) ^ ((a >>> 22) | (a << 10));
                const t2 = (S0 + ((a & b) ^ (a & c) ^ (b & c))) | 0;
                k = g; g = f; f = e; e = (d + t1) | 0; d = c; c = b; b = a; a = (t1 + t2) | 0;
            }
            h[0] += a; h[1] += b; h[2] += c; h[3] += d; h[4] += e; h[5] += f; h[6] += g; h[7] += k;
        }
        return Array.from(h, (x) => x.toString(16).padStart(8, '0')).join('');
    }

    async function sha256Hex(bytes) {
        const subtle = root.crypto && root.crypto.subtle;
        if (subtle) {
            try {
                const digest = new Uint8Array(await subtle.digest('SHA-256', bytes));
                return Array.from(digest, (x) => x.toString(16).padStart(2, '0')).join('');
            } catch (e) {
                // fall through to the plain one
            }
        }
        return sha256Plain(bytes);
    }

    // ---- The list.

    // files.json's text -> {version, files: Map(path -> {path, bytes, sha256, offline})}.
    function readList(text) {
        let list;
        try {
            list = JSON.parse(text);
        } catch (e) {
            throw new FileFault('the site\'s list of files is not JSON');
        }
        if (!list || typeof list.version !== 'string' || !Array.isArray(list.files)) {
            throw new FileFault('the site\'s list of files has no version or no files');
        }
        const files = new Map();
        for (const f of list.files) {
            if (!f || typeof f.path !== 'string' || !Number.isSafeInteger(f.bytes) || f.bytes < 0 ||
                !/^[0-9a-f]{64}$/.test(f.sha256)) {
                throw new FileFault('the site\'s list of files has a malformed entry');
            }
            files.set(f.path, {path: f.path, bytes: f.bytes, sha256: f.sha256, offline: f.offline !== false});
        }
        return {version: list.version, files};
    }

    const count = (n) => n.toLocaleString('en-US');

    // ---- The download.

    // Fetches `url` (of this site, as a URL or relative to `base`) and resolves to its bytes
    // when they match `entry`; rejects with a FileFault otherwise. `entry` may be a promise of
    // it (a download asked for while the list is still on its way): the body is read once it
    // is there. options: signal (an
    // AbortSignal: rejects with its reason, no fault), cache (the request's cache mode),
    // onProgress(bytesSoFar), stallMs, stallBytes, base (the site's address; default the
    // page's or the worker's location).
    async function fetchVerified(url, entryOrPromise, options = {}) {
        const listed = Promise.resolve(entryOrPromise);
        listed.catch(() => {});  // a fault of the list is this download's, thrown below
        const base = options.base || root.location.href;
        const origin = new URL(base).origin;
        const address = new URL(url, base).href;
        const stallMs = options.stallMs || STALL_MS;
        const stallBytes = options.stallBytes || STALL_BYTES;
        const aborter = new AbortController();
        let fault = null;
        const stop = (why) => {
            if (!fault) fault = why;
            aborter.abort();
        };
        if (options.signal) {
            if (options.signal.aborted) throw options.signal.reason || new Error('aborted');
            options.signal.addEventListener('abort', () => stop(null), {once: true});
        }
        let received = 0;
        let windowStart = 0;
        let entryKnown = false;  // a wait for the list is not the download's stall
        listed.then(() => {
            entryKnown = true;
        }, () => {});
        const watch = setInterval(() => {
            if (entryKnown && received - windowStart < stallBytes) {
                stop(new FileFault(`the download stalled (under ${count(stallBytes)} bytes in ` +
                                   `${stallMs / 1000} s)`));
            }
            windowStart = received;
        }, stallMs);
        try {
            let response;
            try {
                response = await fetch(address, {mode: 'same-origin', credentials: 'same-origin',
                                                 cache: options.cache || 'default',
                                                 signal: aborter.signal});
            } catch (e) {
                if (fault || aborter.signal.aborted) throw fault || abortReason(options.signal);
                throw await whyFetchFailed(address);
            }
            const entry = await listed;
            if (new URL(response.url || address).origin !== origin) {
                throw new FileFault('the server sent it on to another site');
            }
            if (response.status !== 200) {
                throw new FileFault(`the server answered ${response.status}`);
            }
            const type = response.headers.get('Content-Type') || '';
            if (/^text\/html/i.test(type) && !/\.html$/.test(entry.path)) {
                throw new FileFault('the server sent a web page in its place (a network that ' +
                                    'asks to log in first?)');
            }
            const declared = Number(response.headers.get('Content-Length'));
            if (!response.headers.get('Content-Encoding') && declared > entry.bytes) {
                throw new FileFault(`the server announced ${count(declared)} bytes, more than the ` +
                                    `${count(entry.bytes)} of the site's list of files`);
            }
            const body = new Uint8Array(entry.bytes);
            const reader = response.body.getReader();
            try {
                for (;;) {
                    let part;
                    try {
                        part = await reader.read();
                    } catch (e) {
                        if (fault || aborter.signal.aborted) throw fault || abortReason(options.signal);
                        throw new FileFault(`the download broke off after ${count(received)} of ` +
                                            `${count(entry.bytes)} bytes`);
                    }
                    if (part.done) break;
                    const chunk = part.value;
                    if (received + chunk.length > entry.bytes) {
                        throw new FileFault(`the server sent more than the ${count(entry.bytes)} ` +
                                            'bytes of the site\'s list of files');
                    }
                    body.set(chunk, received);
                    received += chunk.length;
                    if (options.onProgress) options.onProgress(received);
                }
            } finally {
                reader.cancel().catch(() => {});
            }
            if (received !== entry.bytes) {
                throw new FileFault(`the download was cut short at ${count(received)} of ` +
                                    `${count(entry.bytes)} bytes`);
            }
            const hash = await sha256Hex(body);
            if (hash !== entry.sha256) {
                throw new FileFault(`it does not match the site's list of files (SHA-256 ` +
                                    `${hash.slice(0, 12)}… instead of ${entry.sha256.slice(0, 12)}…)`);
            }
            return body;
        } catch (e) {
            aborter.abort();  // a body not read (the list refused it) is not downloaded on
            throw fault || e;
        } finally {
            clearInterval(watch);
        }
    }

    function abortReason(signal) {
        return (signal && signal.reason) || new DOMException('aborted', 'AbortError');
    }

    // A same-origin fetch fails alike for a dead network and for a redirect to another site:
    // ask once more without following redirects to tell them apart.
    async function whyFetchFailed(address) {
        try {
            const probe = await fetch(address, {mode: 'same-origin', redirect: 'manual', cache: 'no-store'});
            if (probe.type === 'opaqueredirect') {
                return new FileFault('the server sent it on to another site');
            }
        } catch (e) {
            // the network indeed
        }
        return new FileFault('the network failed');
    }

    // ---- The offline copy's entries: the bytes, their type, and the hash they were checked by.

    const HASH_HEADER = 'X-Kidney-SHA256';
    const TYPES = {
        html: 'text/html; charset=utf-8', js: 'text/javascript; charset=utf-8',
        css: 'text/css; charset=utf-8', json: 'application/json',
        webmanifest: 'application/manifest+json', wasm: 'application/wasm', svg: 'image/svg+xml',
        png: 'image/png', txt: 'text/plain; charset=utf-8',
    };

    function cachedResponse(bytes, path, sha256) {
        const ext = path.slice(path.lastIndexOf('.') + 1);
        return new Response(bytes, {headers: {
            'Content-Type': TYPES[ext] || 'application/octet-stream',
            'Content-Length': String(bytes.length),
            [HASH_HEADER]: sha256,
        }});
    }

    // Whether `cache` holds `entry` as the list has it.
    async function holds(cache, key, entry) {
        const r = await cache.match(key);
        return !!r && r.headers.get(HASH_HEADER) === entry.sha256;
    }

    root.KidneyFiles = {FileFault, STALL_MS, STALL_BYTES, HASH_HEADER, sha256Hex, sha256Plain,
                        readList, fetchVerified, cachedResponse, holds};
})(typeof self !== 'undefined' ? self : globalThis);
