// The offline copy, made by the page once its title screen is drawn: every file of the site's
// list goes into the cache of this site version (the service worker answers from it), one at a
// time, first what the page already has (its own files from the browser's cache, the movies it
// loaded from memory) and then the rest, and never while the app waits for a movie: a download
// of the copy under way when the app asks for one is dropped and made again later. Only files
// that match the list go in. Once the copy is whole, a quiet sign says so and the browser is
// asked to keep it (persistent storage).
//
// Updates: the service worker of a new site version fills its own cache from this one (only
// changed files are downloaded) and waits; the page lets it take over only on the title
// screen, and starts afresh with it.
'use strict';

(() => {
    const params = new URLSearchParams(location.search);
    const files = window.KidneyFiles;
    const boot = window.kidneyBoot;
    const PREFIX = 'kidney-';

    const offline = {state: 'none', reason: null};  // none, making, complete, unavailable, stopped
    window.kidneyOffline = offline;

    function say(name) {
        if (window.kidney && window.kidney.note) window.kidney.note(name);
    }

    // The app waits for a movie: its download, or a load not yet delivered.
    function appBusy() {
        return boot.appFetches.count > 0 || (window.kidney && window.kidney.loadsPending() > 0);
    }
    function appIdle() {
        return new Promise((resolve) => {
            const check = () => {
                if (appBusy()) {
                    setTimeout(check, 100);
                    return;
                }
                resolve();
            };
            check();
        });
    }

    async function makeCopy(list) {
        const cache = await caches.open(PREFIX + list.version);
        const key = (path) => new URL(path, location.href).href;
        const put = async (entry, bytes) => {
            await cache.put(key(entry.path), files.cachedResponse(bytes, entry.path, entry.sha256));
        };
        // The app's own downloads go in as they come.
        const fromApp = async (path, bytes) => {
            const entry = list.files.get(path);
            if (entry && !(await files.holds(cache, key(path), entry))) await put(entry, bytes);
        };
        boot.onOffer = (path, bytes) => { fromApp(path, bytes).catch(() => {}); };
        for (const [path, bytes] of boot.offered) await fromApp(path, bytes);
        boot.offered.clear();

        const wanted = [...list.files.values()].filter((e) => e.offline);
        // What the page has loaded itself comes from the browser's cache at no cost: first.
        const mine = new Set(['index.html', 'page.css', 'kidney.js', 'kidney.wasm']);
        for (const script of document.scripts) mine.add(new URL(script.src || location.href).pathname.split('/').pop());
        wanted.sort((a, b) => (mine.has(b.path) ? 1 : 0) - (mine.has(a.path) ? 1 : 0));
        for (const entry of wanted) {
            if (await files.holds(cache, key(entry.path), entry)) continue;
            let bytes = null;
            for (let attempt = 0; !bytes; attempt++) {
                await appIdle();
                const stop = new AbortController();
                const makeWay = () => {
                    if (boot.appFetches.count > 0) stop.abort();
                };
                boot.appFetches.listeners.add(makeWay);
                try {
                    // The browser's own cache first (what the page loaded), checked like the
                    // network's; a stale one is fetched again.
                    bytes = await files.fetchVerified(entry.path, entry,
                                                      {signal: stop.signal, cache: attempt === 0 ? 'force-cache' : 'no-cache'});
                } catch (error) {
                    if (!(error instanceof files.FileFault)) continue;  // made way for the app
                    if (attempt === 0) continue;
                    throw new files.FileFault(`${entry.path}: ${error.message}`);
                } finally {
                    boot.appFetches.listeners.delete(makeWay);
                }
            }
            if (!(await files.holds(cache, key(entry.path), entry))) await put(entry, bytes);
        }
        // The list too, for a page started offline.
        const listBytes = new TextEncoder().encode(boot.listText);
        await cache.put(key('files.json'), files.cachedResponse(listBytes, 'files.json',
                                                                 await files.sha256Hex(listBytes)));
    }

    function showSign() {
        const sign = document.getElementById('offline-sign');
        sign.hidden = false;
        setTimeout(() => { sign.hidden = true; }, 6500);
    }

    // ---- The site's versions.

    let registration = null;
    let askedTakeOver = false;

    // A new version is waiting: it takes over when the app is on its title screen (or not yet
    // started) and this is the only page of the site.
    function offerTakeOver() {
        // (A first visit's worker also waits a moment, with no version before it: not that.)
        if (!registration || !registration.waiting || !registration.active) return;
        const frame = window.kidney && window.kidney.mainFrame ? window.kidney.mainFrame() : 0;
        if (frame <= 2) {
            askedTakeOver = true;
            registration.waiting.postMessage({type: 'take-over'});
        }
    }

    async function register() {
        registration = await navigator.serviceWorker.register('sw.js');
        registration.addEventListener('updatefound', () => {
            const worker = registration.installing;
            if (!worker) return;
            worker.addEventListener('statechange', () => {
                if (worker.state === 'installed') offerTakeOver();
            });
        });
        // The new version this page let take over: start afresh with it. (A first visit's
        // worker taking charge of the page changes nothing.)
        navigator.serviceWorker.addEventListener('controllerchange', () => {
            if (askedTakeOver) location.reload();
        });
        offerTakeOver();
    }

    // Called by the page once the title screen is drawn.
    offline.start = async () => {
        if (params.has('nosw') || params.has('runner')) return;
        if (!('serviceWorker' in navigator) || !window.caches || !window.isSecureContext) {
            offline.state = 'unavailable';
            console.warn('kidney-web: no offline copy: the site is not served over HTTPS (or localhost)');
            return;
        }
        try {
            await register();
        } catch (error) {
            offline.state = 'unavailable';
            console.warn('kidney-web: no offline copy: ' + error.message);
            return;
        }
        if (!boot.list) return;
        offline.state = 'making';
        try {
            await makeCopy(boot.list);
        } catch (error) {
            offline.state = 'stopped';
            offline.reason = error.message;
            console.warn('kidney-web: the offline copy stopped: ' + error.message);
            return;
        }
        offline.state = 'complete';
        say('offline-complete');
        showSign();
        if (navigator.storage && navigator.storage.persist) {
            navigator.storage.persist().then((kept) => { offline.persistent = kept; }, () => {});
        }
    };

    // Called on every change of the app's screen: a waiting version may take over on the title.
    offline.screenChanged = () => {
        offerTakeOver();
    };
    offline.checkForUpdate = () => (registration ? registration.update() : Promise.resolve());
})();
