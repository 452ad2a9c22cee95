// A small static server for the web site: files under ROOT by their path (the query, such as
// the player's `?nf=`, is ignored), `.wasm` as application/wasm, text compressed when the
// browser takes gzip, nothing outside ROOT.
//
//   node scripts/serve-web.mjs ROOT [--port N] [--host H] [--missing PATH]...
//
// --port N: the first port tried (default 8080; the next ones when it is taken; 0: any free).
// --missing PATH: answer 404 for PATH (site-relative, e.g. package/scenes/x.reel), as a server
// that lacks the file would. Prints the address on its first line.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

import {contentTypes} from './web-types.mjs';

const COMPRESSED = new Set(['.html', '.js', '.mjs', '.json', '.webmanifest', '.wasm', '.svg', '.txt']);

function usage(message) {
    console.error(`serve-web.mjs: ${message}\n` +
        'usage: node scripts/serve-web.mjs ROOT [--port N] [--host H] [--missing PATH]...');
    process.exit(2);
}

const args = process.argv.slice(2);
let root = null;
let port = 8080;
let host = '127.0.0.1';
const missing = new Set();
for (let i = 0; i < args.length; i++) {
    const a = args[i];
    if ((a === '--port' || a === '--host' || a === '--missing') && i + 1 >= args.length) {
        usage(`${a} needs a value`);
    }
    if (a === '--port') {
        port = Number(args[++i]);
        if (!Number.isInteger(port) || port < 0 || port > 65535) {
            usage(`--port takes a port number (got '${args[i]}')`);
        }
    } else if (a === '--host') {
        host = args[++i];
    } else if (a === '--missing') {
        missing.add(args[++i].replace(/^\/+/, ''));
    } else if (!root && !a.startsWith('--')) {
        root = path.resolve(a);
    } else {
        usage(`unknown argument '${a}'`);
    }
}
if (!root) {
    usage('no site folder given');
}
if (!fs.existsSync(path.join(root, 'index.html'))) {
    usage(`${root} holds no index.html`);
}

const gzipped = new Map();  // file -> [mtimeMs, bytes]

function gzipOf(file, stat) {
    const kept = gzipped.get(file);
    if (kept && kept[0] === stat.mtimeMs) {
        return kept[1];
    }
    const bytes = zlib.gzipSync(fs.readFileSync(file), { level: 9 });
    gzipped.set(file, [stat.mtimeMs, bytes]);
    return bytes;
}

function answer(request, response) {
    let relative;
    try {
        relative = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '');
    } catch (e) {
        response.writeHead(400).end();
        return;
    }
    if (relative === '' || relative.endsWith('/')) {
        relative += 'index.html';
    }
    const file = path.join(root, relative);
    if (!file.startsWith(root + path.sep) || missing.has(relative) ||
        (request.method !== 'GET' && request.method !== 'HEAD')) {
        response.writeHead(request.method === 'GET' || request.method === 'HEAD' ? 404 : 405).end();
        return;
    }
    fs.stat(file, (error, stat) => {
        if (error || !stat.isFile()) {
            response.writeHead(404).end();
            return;
        }
        const ext = path.extname(file);
        const headers = {
            'Content-Type': contentTypes[ext] || 'application/octet-stream',
            // The service worker and the page are read afresh, so a new site is seen at once.
            'Cache-Control': 'no-cache',
        };
        const gzip = COMPRESSED.has(ext) && /\bgzip\b/.test(request.headers['accept-encoding'] || '');
        let body;
        if (gzip) {
            body = gzipOf(file, stat);
            headers['Content-Encoding'] = 'gzip';
            headers['Vary'] = 'Accept-Encoding';
        }
        headers['Content-Length'] = body ? body.length : stat.size;
        response.writeHead(200, headers);
        if (request.method === 'HEAD') {
            response.end();
        } else if (body) {
            response.end(body);
        } else {
            fs.createReadStream(file).pipe(response);
        }
    });
}

function listen(at, triesLeft) {
    const server = http.createServer(answer);
    server.once('error', (error) => {
        if (error.code === 'EADDRINUSE' && at !== 0 && triesLeft > 0) {
            listen(at + 1, triesLeft - 1);
        } else {
            console.error(`serve-web.mjs: cannot listen on ${host}:${at}: ${error.message}`);
            process.exit(1);
        }
    });
    server.listen(at, host, () => {
        const shown = host === '127.0.0.1' ? 'localhost' : host;
        console.log(`http://${shown}:${server.address().port}/`);
    });
}

listen(port, 20);
