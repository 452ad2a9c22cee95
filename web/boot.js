// The page's start, before the app's: the splash (the app's picture and a progress bar, in the
// page itself so that it paints at once), the site's list of files, the module (kidney.js,
// checked by the browser against the list's hash; kidney.wasm downloaded and checked here; the
// bar follows both), then the start screen: "Tryk for at starte", while the main movie comes
// (checked here the same way; the app asks for it first once it starts). Its
// tap is the page's own: it starts the sound (browsers start sound only in answer to a tap),
// so that the title's narration is heard, and only then does the app start. Every movie the
// app loads later comes through reelFetch, checked against the list the same way.
//
// Also the page's own check that its style sheet applies (a server or a Content-Security-
// Policy that keeps page.css out would leave a canvas that grows without end).
'use strict';

(() => {
    const params = new URLSearchParams(location.search);
    const files = window.KidneyFiles;
    const $ = (id) => document.getElementById(id);

    // Downloads of the app's movies under way, so that the offline copy makes way for them.
    const appFetches = {count: 0, listeners: new Set()};

    const boot = {
        list: null,  // the site's list: {version, files}
        listError: null,
        appFetches,
        // The site-relative path of a movie address the app asks for (`scenes/x.reel?nf=1`).
        packagePath: (address) => 'package/' + address.split(/[?#]/)[0],
        // Bytes of the app's own downloads, offered to the offline copy (path -> bytes).
        offered: new Map(),
        onOffer: null,
    };
    window.kidneyBoot = boot;

    function show(id, shown = true) {
        $(id).hidden = !shown;
    }

    // ---- The page's style sheet.

    boot.styled = () => getComputedStyle($('stage')).position === 'fixed';

    // ---- Progress: the bytes of kidney.js and kidney.wasm, of their sum.

    const progress = {total: 0, parts: {}};  // total: 0 until the list says it
    function setProgress(part, bytes) {
        progress.parts[part] = bytes;
        if (!progress.total) return;
        const done = Object.values(progress.parts).reduce((a, b) => a + b, 0);
        showShare(done / progress.total);
    }

    function showShare(share) {
        share = Math.min(1, share);
        $('progress-bar').style.width = `${(share * 100).toFixed(1)}%`;
        $('progress').setAttribute('aria-valuenow', String(Math.round(share * 100)));
    }

    // After the start screen's tap, while the main movie is still on its way: the bar follows it.
    const shellProgress = {bytes: 0, size: 0, done: false, shown: false};
    function followShell(bytes) {
        shellProgress.bytes = bytes;
        if (shellProgress.shown && shellProgress.size) showShare(bytes / shellProgress.size);
    }

    // ---- The list and the checked downloads.

    async function readList() {
        const response = await fetch('files.json', {cache: 'no-cache'});
        if (response.status !== 200) {
            throw new files.FileFault(`the site's list of files could not be read (the server answered ${response.status})`);
        }
        boot.listText = await response.text();
        return files.readList(boot.listText);
    }

    function entryOf(path) {
        if (!boot.list) {
            throw new files.FileFault(boot.listError || 'the site\'s list of files could not be read');
        }
        const entry = boot.list.files.get(path);
        if (!entry) throw new files.FileFault('it is not in the site\'s list of files');
        return entry;
    }

    // The app's downloads: its movies, by the address it asks for (`scenes/x.reel?nf=1`).
    const early = new Map();  // path -> a download started before the app asked (the main movie)
    function reelFetch(address) {
        const path = boot.packagePath(address);
        const started = early.get(path);
        if (started) {
            early.delete(path);
            return started;
        }
        appFetches.count++;
        for (const f of appFetches.listeners) f();
        const base = window.kidneyModule && window.kidneyModule.reelPackageUrl || 'package/';
        const done = (async () => {
            const bytes = await files.fetchVerified(base + address, entryOf(path));
            offer(path, bytes);
            return bytes;
        })();
        const settle = () => {
            appFetches.count--;
            for (const f of appFetches.listeners) f();
        };
        done.then(settle, settle);
        return done;
    }

    function offer(path, bytes) {
        if (boot.onOffer) boot.onOffer(path, bytes);
        else boot.offered.set(path, bytes);
    }

    function integrity(hex) {
        let binary = '';
        for (let i = 0; i < hex.length; i += 2) binary += String.fromCharCode(parseInt(hex.slice(i, i + 2), 16));
        return 'sha256-' + btoa(binary);
    }

    function loadScript(path) {
        return new Promise((resolve, reject) => {
            const script = document.createElement('script');
            script.src = path;
            const entry = boot.list && boot.list.files.get(path);
            if (entry) script.integrity = integrity(entry.sha256);
            script.onload = resolve;
            script.onerror = () => reject(new files.FileFault(`${path} could not be loaded, or does not match the site's list of files`));
            document.head.appendChild(script);
        });
    }

    // ---- The start.

    // Makes the module with the page's options: resolves to it once its WebAssembly runs.
    // On a slow link the start screen waits for the module's bytes above all: kidney.wasm is
    // asked for at once, beside the list (its bytes are checked once the list is in), and has
    // the link to itself until they are in.
    boot.createModule = async (options) => {
        const listed = readList().then((list) => {
            boot.list = list;
        }, (error) => {
            boot.listError = error.message;
        });
        const wasm = files.fetchVerified('kidney.wasm', listed.then(() => entryOf('kidney.wasm')),
                                         {onProgress: (n) => setProgress('wasm', n)});
        await listed;
        const sized = (path) => (boot.list && boot.list.files.get(path) || {bytes: 0}).bytes;
        progress.total = Math.max(1, sized('kidney.js') + sized('kidney.wasm'));
        if (!params.has('runner')) {
            // The main movie, which the app asks for first (after the start screen's tap):
            // fetched once the module's bytes are in, while the start screen shows.
            shellProgress.size = sized('package/shell.reel');
            const shell = wasm.then(() => files.fetchVerified(
                'package/shell.reel', entryOf('package/shell.reel'), {onProgress: followShell}));
            shell.then((bytes) => offer('package/shell.reel', bytes), () => {}).finally(() => {
                shellProgress.done = true;
            });
            early.set('package/shell.reel', shell);
        }
        await loadScript('kidney.js');
        setProgress('js', sized('kidney.js'));
        if (typeof createKidney !== 'function') throw new Error('kidney.js did not load');
        const wasmBytes = await wasm;
        const module = await createKidney({
            ...options,
            reelFetch,
            instantiateWasm(imports, receive) {
                WebAssembly.instantiate(wasmBytes, imports).then(
                    (made) => receive(made.instance, made.module),
                    (error) => console.error('kidney-web: ' + error));
                return {};
            },
        });
        window.kidneyModule = module;
        return module;
    };

    // The start screen: resolves at its tap, which also starts the sound (`startSound`, called
    // inside the tap as browsers want).
    boot.startTapped = (startSound) => new Promise((resolve) => {
        show('progress', false);
        const button = $('start');
        show('start');
        button.focus({preventScroll: true});
        const go = (event) => {
            event.preventDefault();
            button.removeEventListener('click', go);
            startSound();
            if (!shellProgress.done && shellProgress.size) {
                show('start', false);
                shellProgress.shown = true;
                showShare(shellProgress.bytes / shellProgress.size);
                show('progress');
            }
            resolve();
        };
        button.addEventListener('click', go);
    });

    // The app's first frame is on the canvas: the page's screens go.
    boot.appShown = () => {
        show('splash', false);
        document.body.classList.add('app-shown');
        $('stage').focus({preventScroll: true});
    };

    boot.fail = (id, line) => {
        show('splash', false);
        show(id);
        if (line) console.error('kidney-web: ' + line);
    };
})();
