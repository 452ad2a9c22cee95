// The offline copy of the site, kept in a cache named after the site's version. Requests for
// the site's files are answered from it where it holds them, else from the network as they
// come (the page checks what it loads against the site's list). Only files that match the
// list are ever put in it: by the page, which makes the copy after its title screen from what
// it already has and then the rest, one file at a time and never while the app waits for a
// scene; and by this worker's install when it is a new version of the site, which copies from
// the older copy every file whose hash is unchanged and downloads only the changed ones.
//
// A new version waits until no page of the old one is open, or until the one open page asks
// it to take over (it does so on its title screen); only then are the old files deleted.
// Nothing of the child's is kept: only the site's own files.
'use strict';

importScripts('verified-fetch.js');

const VERSION = '@VERSION@';
const LIST_SHA256 = '@LIST_SHA256@';
const PREFIX = 'kidney-';
const CACHE = PREFIX + VERSION;
const scope = new URL(self.registration.scope);

const keyOf = (path) => new URL(path, scope).href;

// This version's list: the copy's, else the network's; either must hash to LIST_SHA256.
let listed = null;
function theList() {
    listed = listed || (async () => {
        const cache = await caches.open(CACHE);
        let response = await cache.match(keyOf('files.json'));
        if (!response) {
            response = await fetch(keyOf('files.json'), {cache: 'no-cache', mode: 'same-origin'});
            if (response.status !== 200) throw new Error(`files.json: the server answered ${response.status}`);
        }
        const bytes = new Uint8Array(await response.arrayBuffer());
        if (await KidneyFiles.sha256Hex(bytes) !== LIST_SHA256) {
            throw new Error('files.json is not the list this worker was built with');
        }
        await cache.put(keyOf('files.json'), KidneyFiles.cachedResponse(bytes, 'files.json', LIST_SHA256));
        return KidneyFiles.readList(new TextDecoder().decode(bytes));
    })();
    listed.catch(() => { listed = null; });
    return listed;
}

self.addEventListener('install', (event) => {
    event.waitUntil((async () => {
        const list = await theList();
        const older = (await caches.keys()).filter((n) => n.startsWith(PREFIX) && n !== CACHE);
        if (older.length === 0) {
            return;  // a first visit: the page makes the copy after its title screen
        }
        const cache = await caches.open(CACHE);
        for (const entry of list.files.values()) {
            if (!entry.offline || await KidneyFiles.holds(cache, keyOf(entry.path), entry)) continue;
            let had = false;
            let copied = false;
            for (const name of older) {
                const old = await (await caches.open(name)).match(keyOf(entry.path));
                if (!old) continue;
                had = true;
                if (old.headers.get(KidneyFiles.HASH_HEADER) === entry.sha256) {
                    await cache.put(keyOf(entry.path), old);
                    copied = true;
                    break;
                }
            }
            // A changed file that the older copy had; what it lacked the new page fetches later.
            if (had && !copied) {
                const bytes = await KidneyFiles.fetchVerified(keyOf(entry.path), entry,
                                                               {cache: 'no-cache', base: scope.href});
                await cache.put(keyOf(entry.path), KidneyFiles.cachedResponse(bytes, entry.path, entry.sha256));
            }
        }
    })());
});

self.addEventListener('activate', (event) => {
    event.waitUntil((async () => {
        const names = await caches.keys();
        await Promise.all(names.filter((n) => n.startsWith(PREFIX) && n !== CACHE).map((n) => caches.delete(n)));
        await self.clients.claim();
    })());
});

// The one open page asks a waiting new version to take over (on its title screen).
self.addEventListener('message', (event) => {
    if (!event.data || event.data.type !== 'take-over') return;
    event.waitUntil(self.clients.matchAll({type: 'window', includeUncontrolled: true}).then((pages) => {
        if (pages.length <= 1) return self.skipWaiting();
        return undefined;
    }));
});

self.addEventListener('fetch', (event) => {
    const request = event.request;
    const url = new URL(request.url);
    if (request.method !== 'GET' || url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) {
        return;
    }
    let path = decodeURIComponent(url.pathname.slice(scope.pathname.length));
    if (path === '' || path.endsWith('/')) path += 'index.html';
    // The player's `?nf=` query and the page's options do not change the file.
    event.respondWith((async () => {
        const cache = await caches.open(CACHE);
        const cached = await cache.match(keyOf(path));
        return cached || fetch(request);
    })());
});
