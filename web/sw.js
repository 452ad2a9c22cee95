// The offline copy of the site: at its first visit the whole site (the app and every movie of
// the package) goes into a cache named by the site's content hash; from then on every request
// is answered from it, so the app starts with the network off. A new site has a new hash: its
// worker fills a new cache and, once it takes over, deletes the old ones. Nothing of the
// child's is kept: only the site's own files are cached.
'use strict';

const VERSION = '@VERSION@';
const FILES = ['./', @FILES@];
const CACHE = 'kidney-' + VERSION;

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(CACHE)
        .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' }))))
        .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names
            .filter((name) => name.startsWith('kidney-') && name !== CACHE)
            .map((name) => caches.delete(name))))
        .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
        return;
    }
    // The page's own options and the player's `?nf=` query do not change the file.
    event.respondWith(caches.open(CACHE)
        .then((cache) => cache.match(request, { ignoreSearch: true }))
        .then((cached) => cached || fetch(request)));
});
