// Serves the web site (scripts/site-server.mjs) and prints the addresses to open.
//
//   node scripts/serve-web.mjs ROOT [--port N] [--host H] [--cert FILE --key FILE] [--missing PATH]...
//
// --port N: the first port tried (default 8080; the next ones when it is taken; 0: any free).
// --host H: the address to listen on (default 127.0.0.1; 0.0.0.0 for every network of this
//   machine, so that a tablet on the same network can open the site).
// --cert FILE --key FILE: serve over HTTPS with this certificate (PEM) and its key.
// --missing PATH: answer 404 for PATH (site-relative, e.g. package/scenes/x.reel), as a server
//   that lacks the file would.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {SiteServer} from './site-server.mjs';

const USAGE = 'usage: node scripts/serve-web.mjs ROOT [--port N] [--host H] ' +
    '[--cert FILE --key FILE] [--missing PATH]...';

function usage(message) {
    console.error(`serve-web.mjs: ${message}\n${USAGE}`);
    process.exit(2);
}

const args = process.argv.slice(2);
let root = null;
let port = 8080;
let host = '127.0.0.1';
let cert = null;
let key = null;
const missing = new Set();
for (let i = 0; i < args.length; i++) {
    const a = args[i];
    const valued = ['--port', '--host', '--missing', '--cert', '--key'];
    if (valued.includes(a) && i + 1 >= args.length) usage(`${a} needs a value`);
    if (a === '--port') {
        port = Number(args[++i]);
        if (!Number.isInteger(port) || port < 0 || port > 65535) {
            usage(`--port takes a port number (got '${args[i]}')`);
        }
    } else if (a === '--host') {
        host = args[++i];
    } else if (a === '--cert') {
        cert = args[++i];
    } else if (a === '--key') {
        key = args[++i];
    } else if (a === '--missing') {
        missing.add(args[++i].replace(/^\/+/, ''));
    } else if (a === '--help' || a === '-h') {
        console.log(USAGE);
        process.exit(0);
    } else if (!root && !a.startsWith('--')) {
        root = path.resolve(a);
    } else {
        usage(`unknown argument '${a}'`);
    }
}
if (!root) usage('no site folder given');
if (!fs.existsSync(path.join(root, 'index.html'))) usage(`${root} holds no index.html`);
if (!cert !== !key) usage('--cert and --key go together');

let tls = null;
if (cert) {
    try {
        tls = {cert: fs.readFileSync(cert), key: fs.readFileSync(key)};
    } catch (error) {
        usage(`cannot read the certificate: ${error.message}`);
    }
}

const server = new SiteServer(root, {
    tls,
    intercept: (request, response, relative) => {
        if (!missing.has(relative)) return false;
        response.writeHead(404).end();
        return true;
    },
});

// The addresses this machine has on its networks, for a tablet on one of them.
function networkAddresses() {
    const out = [];
    for (const list of Object.values(os.networkInterfaces())) {
        for (const a of list ?? []) {
            if (!a.internal && a.family === 'IPv4') out.push(a.address);
        }
    }
    return out;
}

try {
    const at = await server.listen(port, host);
    const scheme = server.scheme;
    const everywhere = host === '0.0.0.0' || host === '::';
    const shown = host === '127.0.0.1' || everywhere ? 'localhost' : host;
    console.log(`${scheme}://${shown}:${at}/`);
    if (everywhere) {
        for (const a of networkAddresses()) console.log(`${scheme}://${a}:${at}/`);
    }
    if (scheme === 'http' && host !== '127.0.0.1' && host !== 'localhost') {
        console.log('Over plain HTTP from another device the app plays, but gets no offline copy, ' +
                    'no install and no wake lock (browsers give those to HTTPS and localhost ' +
                    'only). For a test over HTTPS, see docs/hosting.md ("A tablet on this ' +
                    'network"): run-web.sh with CERT=FILE KEY=FILE.');
    }
} catch (error) {
    console.error(`serve-web.mjs: cannot listen on ${host}:${port}: ${error.message}`);
    process.exit(1);
}
