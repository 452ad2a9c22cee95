// The app's site in headless Chromium: one browser for every case, each case in a browser
// context of its own. `scripts/test-web.sh` builds what they need and runs them.

import assert from 'node:assert/strict';
import {execFile} from 'node:child_process';
import {promises as fs} from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {promisify} from 'node:util';
import {after, before, describe, it} from 'node:test';

import {kidneyRun, openApp, paths, root, runnerScript, sleep, startBrowser, startServer,
        topicWalk, walkPage} from './harness.mjs';
import {comparePictures, readPng} from './png.mjs';
import * as at from './points.mjs';
import {otherOrigin, TestServer} from './server.mjs';

const execFileP = promisify(execFile);

let browser, server;

before(async () => {
    server = await startServer();
    browser = await startBrowser();
});

after(async () => {
    await browser?.close();
    await server?.close();
});

// Listens to the page's mix for two seconds: the context's state, the largest sample fed to the
// graph so far, the frames the graph asked for meanwhile, the loudest sample out of it.
function listen(page) {
    return page.evaluate(async () => {
        const audio = window.kidney.audio;
        const fed = audio.framesFed;
        let loudest = null;
        if (audio.node) {
            const analyser = audio.context.createAnalyser();
            analyser.fftSize = 2048;
            audio.node.connect(analyser);
            const samples = new Float32Array(analyser.fftSize);
            loudest = 0;
            for (let i = 0; i < 80; ++i) {
                await new Promise((r) => setTimeout(r, 25));
                analyser.getFloatTimeDomainData(samples);
                for (const s of samples) loudest = Math.max(loudest, Math.abs(s));
            }
            audio.node.disconnect(analyser);
        } else {
            await new Promise((r) => setTimeout(r, 2000));
        }
        return {state: audio.context.state, kind: audio.kind, peak: audio.peak, loudest,
                pulled: audio.framesFed - fed};
    });
}

describe('the live page', () => {
    let app;
    before(async () => {
        app = await openApp(browser, server, {query: 'events=1', start: false});
    });
    after(() => app?.close());

    it('shows its splash and waits on its start screen, the app not started', async () => {
        assert.equal(await app.page.evaluate(() => !document.getElementById('splash').hidden), true);
        await app.waitForEvent('ready');
        await app.page.waitForSelector('#start:not([hidden])');
        assert.ok(!(await app.events()).includes('started'), 'the app waits for the start screen\'s tap');
        assert.deepEqual(app.lines, [], 'the app wrote nothing before its start');
    });

    it('starts at the tap, and the title\'s narration is heard', async (t) => {
        await app.pressStart();
        await app.waitForEvent('title-drawn');
        assert.deepEqual(app.errors, []);
        const events = await app.events();
        // The audio was started by the page's own tap, before the app's first frame.
        assert.ok(events.includes('audio-started'), events.join(', '));
        // The page kept its tap: the app's trace begins with its own start.
        assert.equal(app.lines[0], '# frame 1');
        await app.waitForLine(/^# sound started Intro_lyd$/);
        const heard = await listen(app.page);
        t.diagnostic(JSON.stringify(heard));
        assert.equal(heard.state, 'running');
        assert.ok(heard.kind === 'worklet' || heard.kind === 'script', heard.kind);
        assert.ok(heard.peak > 0.01, `largest sample fed: ${heard.peak}`);
        assert.ok(heard.pulled > 0, 'the graph asked for the mix');
        assert.ok(heard.loudest === null || heard.loudest > 0.01,
                  `largest sample out of the graph: ${heard.loudest}`);
        const spoken = await app.page.$eval('#spoken', (e) => e.textContent);
        assert.match(spoken, /^Hej, og velkommen!/, 'the narration\'s words in the live region');
    });

    it('turns keys into taps on the start button, the arrows and the close button', async () => {
        await app.page.keyboard.press('Enter');
        await app.waitForLine(/^# frame 3$/);
        await sleep(300);
        await app.tapAt(...at.topic(1));
        // A mark shows for under half a second: looked for at once, not after the scene's load.
        const mark = await app.page.evaluate(() => document.querySelectorAll('.touch-mark').length);
        assert.ok(mark >= 1, 'a touch mark where the tap landed');
        await app.tapAt(...at.topic(1));
        await app.waitForLine(/^RIGHT SHOW!$/);
        await app.page.keyboard.press('ArrowRight');
        await app.waitForLine(/^# load completed scenes\/nyrerne2\.reel/);
        await app.page.keyboard.press('Escape');
        await app.waitForLine(/^End_by_click$/);
        // A key on no shown control taps nothing: the left arrow is hidden on the menu. Looked
        // at once the way back to the menu has written all it writes (on a busy machine its
        // last lines can come well after the close).
        await app.waitForQuietTrace();
        const before = app.lines.length;
        await app.page.keyboard.press('a');
        await sleep(300);
        assert.deepEqual(app.lines.slice(before).filter((l) => !l.startsWith('# sound')), []);
    });

    it('walks from the menu to a topic and its scenes by taps at positions, then closes', async () => {
        app.lines.length = 0;
        await sleep(300);
        await app.tapAt(...at.topic(1));
        await app.tapAt(...at.topic(1));
        await app.waitForLine(/^_urlString: {3}scenes\/nyrerne1\.reel$/);
        await app.waitForLine(/^RIGHT SHOW!$/);
        await app.tapAt(...at.right);
        await app.waitForLine(/^# load completed scenes\/nyrerne2\.reel/);
        await app.tapAt(...at.close);
        await app.waitForLine(/^End_by_click$/);
        const trace = app.lines;
        // One tap a click: the menu button was chosen twice, by two clicks.
        assert.equal(trace.filter((l) => l === 'Chosen: btn1').length, 2);
        assert.ok(trace.lastIndexOf('# frame 3') > trace.indexOf('End_by_click') - 6,
                  'back on the menu after the close');
        assert.deepEqual(app.errors, []);
    });

    // While a scene's load holds the main thread, the worklet's reports pile up; afterwards
    // the mix goes on being fed as it plays, neither seconds at once nor nothing for as long.
    it('keeps the mix fed after a topic was open', async (t) => {
        await app.tapAt(...at.topic(4));
        await app.waitForLine(/^Chosen: btn4$/);
        const heard = await listen(app.page);
        t.diagnostic(JSON.stringify(heard));
        // Two seconds at 48 kHz is 96,000 frames; the page keeps about 4,096 queued ahead.
        assert.ok(heard.pulled > 60000 && heard.pulled < 140000, `frames fed in two seconds: ${heard.pulled}`);
    });

    it('deactivates when hidden and activates when shown again', async () => {
        const before = await app.events();
        const other = await app.context.newPage();
        await other.bringToFront();
        await app.waitForEvent('deactivate');
        const hidden = await app.page.evaluate(async () => {
            const t0 = window.kidney.ticks;
            await new Promise((r) => setTimeout(r, 300));
            return {ticked: window.kidney.ticks - t0, audio: window.kidney.audio.context.state};
        });
        await app.page.bringToFront();
        await other.close();
        await app.page.waitForFunction(
            (n) => window.kidney.events.length > n && window.kidney.events.at(-1) === 'activate',
            {timeout: 5000}, before.length + 1);
        assert.deepEqual((await app.events()).slice(before.length), ['deactivate', 'activate']);
        assert.equal(hidden.ticked, 0, 'no ticks while hidden');
        assert.notEqual(hidden.audio, 'running', 'the audio rests while hidden');
        const shown = await app.page.evaluate(async () => {
            const t0 = window.kidney.ticks;
            await new Promise((r) => setTimeout(r, 300));
            return window.kidney.ticks - t0;
        });
        assert.ok(shown > 0, 'ticks again once shown');
    });
});

describe('the page draws as the native runner does', () => {
    // The largest differences accepted: the mean over every channel of every pixel (0-255),
    // and the share of pixels where a channel differs by more than 64 (edges drawn by two
    // rasterisers' anti-aliasing).
    // Measured: a mean of 0.12-0.23 and a far share of at most 0.0005 % (title, menu, scene).
    const tolerance = {mean: 1, farShare: 0.001};

    let native = null;  // the runner's trace; its pictures are in shotDir
    const shotDir = path.join(paths.out, 'native');

    // Every way the page puts frames on its canvas: WebGL (asked for by name, so even in
    // software), canvas 2D, and frames drawn in software.
    for (const compose of ['webgl', '2d', 'pixels']) {
        it(`gives the same trace and pictures within the tolerance (${compose})`, async (t) => {
            if (!native) {
                await fs.mkdir(shotDir, {recursive: true});
                native = await kidneyRun(['--events'], runnerScript(topicWalk, shotDir));
            }
            const app = await openApp(browser, server,
                                      {query: `clock=manual&events=1&compose=${compose}`});
            t.after(() => app.close());
            await app.waitForEvent('started');
            assert.equal(await app.page.evaluate(() => window.kidney.compositor()), compose);
            const browserDir = path.join(paths.out, 'browser', compose);
            await fs.mkdir(browserDir, {recursive: true});
            const differences = {};
            await walkPage(app, topicWalk, async (name, png) => {
                await fs.writeFile(path.join(browserDir, `${name}.png`), png);
                const ours = readPng(png);
                const theirs = readPng(await fs.readFile(path.join(shotDir, `${name}.png`)));
                differences[name] = comparePictures(ours, theirs);
            });
            await fs.writeFile(path.join(paths.out, `differences-${compose}.json`),
                               JSON.stringify({tolerance, differences}, null, 2));
            t.diagnostic(JSON.stringify(differences));
            // The page's mixer runs on the audio device's clock, not on the ticks, so when a
            // sound plays out (its "# sound stopped") is not the runner's; every other line is.
            const same = (lines) => lines.filter((l) => !l.startsWith('# sound '));
            assert.deepEqual(same(app.lines), same(native));
            for (const [name, d] of Object.entries(differences)) {
                assert.ok(d.mean <= tolerance.mean && d.farShare <= tolerance.farShare,
                          `${name}: ${JSON.stringify(d)} beyond ${JSON.stringify(tolerance)}`);
            }
        });
    }
});

describe('loads over HTTP', () => {
    it('a scene file answered with 404 fails its load; the child steps on and closes', async (t) => {
        server.answer404(['package/scenes/nyrerne2.reel']);
        const app = await openApp(browser, server, {query: 'events=1'});
        t.after(() => {
            server.answer404([]);
            return app.close();
        });
        await app.waitForEvent('title-drawn');
        await app.startAndOpenTopic(1);
        await app.tapAt(...at.right);
        const failed = await app.waitForLine(/^Load failed: /);
        assert.match(failed, /^Load failed: scenes\/nyrerne2\.reel: /);
        await app.tapAt(...at.right);
        await app.waitForLine(/^# load completed scenes\/nyrerne3\.reel/);
        await app.tapAt(...at.close);
        await app.waitForLine(/^End_by_click$/);
        assert.deepEqual(app.errors, []);
    });
});

// The site's list of files guards every download: a broken one fails its load with its cause
// in the trace's one line, is never kept (in memory or in the offline copy), and the next try
// asks the network again.
describe('the web copy', () => {
    // What the page's cache holds for a path: the SHA-256 of its bytes, or null.
    const cachedHash = (app, path) => app.page.evaluate(async (p) => {
        const r = await caches.match(new URL(p, location.href).href);
        if (!r) return null;
        const digest = await crypto.subtle.digest('SHA-256', await r.arrayBuffer());
        return Array.from(new Uint8Array(digest), (x) => x.toString(16).padStart(2, '0')).join('');
    }, path);
    const listed = async (file) =>
        JSON.parse(await fs.readFile(path.join(paths.site, 'files.json'), 'utf8')).files.find((f) => f.path === file).sha256;

    it('a broken first download is retried at the next try and never cached', async (t) => {
        const cut = 'package/scenes/nyrerne2.reel';
        const portal = 'package/scenes/nyrerne3.reel';
        server.log.length = 0;
        server.fault(cut, 'cut', {times: 1});
        server.fault(portal, 'portal', {times: 1});
        const app = await openApp(browser, server, {query: 'events=1', serviceWorker: true});
        t.after(() => {
            server.clearFaults();
            return app.close();
        });
        await app.waitForEvent('title-drawn');
        await app.startAndOpenTopic(1);
        await app.tapAt(...at.right);
        assert.match(await app.waitForLine(/^Load failed: scenes\/nyrerne2/),
                     /^Load failed: scenes\/nyrerne2\.reel: cannot fetch the movie: the download was cut short at [\d,]+ of [\d,]+ bytes$/);
        await app.tapAt(...at.right);
        assert.match(await app.waitForLine(/^Load failed: scenes\/nyrerne3/),
                     /^Load failed: scenes\/nyrerne3\.reel: cannot fetch the movie: the server sent a web page in its place/);
        // Nothing more of the player's or the page's about either.
        assert.equal(app.lines.filter((l) => /nyrerne[23]/.test(l) && !l.startsWith('# load started') &&
                                      !l.startsWith('The request: ')).length, 2, app.lines.join('\n'));
        assert.equal(await cachedHash(app, cut), null);
        assert.equal(await cachedHash(app, portal), null);
        // The next visit of the topic asks the network again, and gets both.
        await app.tapAt(...at.close);
        await app.waitForLine(/^End_by_click$/);
        await sleep(300);
        app.lines.length = 0;
        await app.openTopic(1);
        await app.tapAt(...at.right);
        await app.waitForLine(/^# load completed scenes\/nyrerne2\.reel/);
        await app.tapAt(...at.right);
        await app.waitForLine(/^# load completed scenes\/nyrerne3\.reel/);
        // The network is asked again: by the app's step, or first by the offline copy, which
        // starts after the title and may fetch the file before the step does (the step is then
        // answered from that good copy).
        assert.ok(server.requests(cut).length >= 2, 'the network was asked again');
        await app.waitForEvent('offline-complete', 60000);
        assert.equal(await cachedHash(app, cut), await listed(cut));
        assert.equal(await cachedHash(app, portal), await listed(portal));
        assert.deepEqual(app.errors, []);
    });

    it('a redirect to another site fails the load', async (t) => {
        const other = await otherOrigin(paths.site);
        const moved = 'package/scenes/nyrerne2.reel';
        let askedThere = 0;
        other.site.intercept = () => {
            ++askedThere;
            return false;
        };
        server.fault(moved, 'redirect', {to: other.origin});
        const app = await openApp(browser, server, {query: 'events=1'});
        t.after(async () => {
            server.clearFaults();
            await app.close();
            await other.close();
        });
        await app.waitForEvent('title-drawn');
        await app.startAndOpenTopic(1);
        await app.tapAt(...at.right);
        assert.equal(await app.waitForLine(/^Load failed: /),
                     'Load failed: scenes/nyrerne2.reel: cannot fetch the movie: the server sent it on to another site');
        assert.equal(askedThere, 0, 'nothing was read from the other site');
        assert.deepEqual(app.errors, []);
    });

    it('an update while a scene is on view finishes the topic; the new version takes over on the title', async (t) => {
        // A site of its own, to be updated under the open page.
        const dir = await fs.mkdtemp(path.join(os.tmpdir(), 'kidney-site-'));
        await fs.cp(paths.site, dir, {recursive: true});
        const own = new TestServer(dir);
        await own.listen();
        const app = await openApp(browser, own, {query: 'events=1', serviceWorker: true});
        t.after(async () => {
            await app.close();
            await own.close();
            await fs.rm(dir, {recursive: true, force: true});
        });
        await app.waitForEvent('offline-complete', 60000);
        const oldVersion = await app.page.evaluate(() => window.kidneyBoot.list.version);
        await app.startAndOpenTopic(1);
        // The new version: one scene renamed, one small file changed.
        await fs.rename(path.join(dir, 'package/scenes/nyrerne2.reel'), path.join(dir, 'package/scenes/nyrerne2b.reel'));
        await fs.appendFile(path.join(dir, 'package/CREDITS.txt'), 'A new line.\n');
        await execFileP('python3', [path.join(root, 'web/site_files.py'), dir, '--sw', path.join(root, 'web/sw.js')]);
        own.log.length = 0;
        await app.page.evaluate(() => window.kidneyOffline.checkForUpdate());
        await app.page.waitForFunction(async () => !!(await navigator.serviceWorker.getRegistration()).waiting,
                                       {timeout: 30000, polling: 100});
        const fetched = own.log.filter((e) => e.status === 200).map((e) => e.path).sort();
        assert.deepEqual(fetched.filter((p) => !['sw.js', 'files.json', 'verified-fetch.js'].includes(p)),
                         ['package/CREDITS.txt'], 'the update fetched only the changed file');
        // The open page goes on with its own version: the renamed scene still comes.
        await app.tapAt(...at.right);
        await app.waitForLine(/^# load completed scenes\/nyrerne2\.reel/);
        await app.tapAt(...at.right);
        await app.waitForLine(/^# load completed scenes\/nyrerne3\.reel/);
        await app.tapAt(...at.close);
        await app.waitForLine(/^End_by_click$/);
        assert.ok(!app.lines.some((l) => l.startsWith('Load failed')), app.lines.join('\n'));
        assert.equal(await app.page.evaluate(() => window.kidneyBoot.list.version), oldVersion);
        // Back on the title screen the new version takes over: the page starts afresh with it.
        const reloaded = app.page.waitForNavigation({timeout: 20000});
        await sleep(300);
        await app.tapAt(...at.info);
        await reloaded;
        await app.pressStart();
        await app.waitForEvent('title-drawn');
        const newVersion = await app.page.evaluate(() => window.kidneyBoot.list.version);
        assert.notEqual(newVersion, oldVersion);
        const caches_ = await app.page.evaluate(() => caches.keys());
        assert.deepEqual(caches_, [`kidney-${newVersion}`], 'the old copy went with the old version');
    });
});

// What docs/hosting.md asks of a host, held to: the Content-Security-Policy it gives lets the
// app start; one that keeps the page's style sheet out gives one clear message and a canvas
// that does not grow; the manifest and the worker make the site installable.
const policy = (await fs.readFile(path.join(root, 'docs/hosting.md'), 'utf8'))
    .match(/^Content-Security-Policy: (.+)$/m)[1];

describe('hosting', () => {
    const served = async (t, headers, options) => {
        server.site.headers = headers;
        const app = await openApp(browser, server, options);
        t.after(() => {
            server.site.headers = {};
            return app.close();
        });
        return app;
    };

    it('starts under the documented Content-Security-Policy', async (t) => {
        const app = await served(t, {'Content-Security-Policy': policy}, {start: false});
        await app.page.evaluate(() => {
            window.violations = [];
            document.addEventListener('securitypolicyviolation', (e) => window.violations.push(`${e.violatedDirective} ${e.sourceFile}:${e.lineNumber}`));
        });
        await app.pressStart();
        await app.waitForEvent('title-drawn');
        await app.tapAt(...at.start);
        await app.waitForEvent('audio-started');
        const violations = await app.page.evaluate(() => window.violations);
        assert.deepEqual(violations, []);
        assert.deepEqual(app.errors, []);
    });

    it('says in one line that its style sheet is kept out, and does not grow the canvas', async (t) => {
        const app = await served(t, {'Content-Security-Policy': "style-src 'none'"}, {start: false});
        await app.waitForEvent('start-failed');
        const page = await app.page.evaluate(() => ({
            message: !document.getElementById('no-style').hidden,
            canvas: document.getElementById('stage').width,
        }));
        assert.deepEqual(page, {message: true, canvas: 300});
        assert.equal(app.messages.filter((m) => m.startsWith('error: kidney-web:')).length, 1, app.messages.join('\n'));
    });

    it('is installable: the manifest and the worker as browsers want them', async (t) => {
        const app = await served(t, {}, {serviceWorker: true});
        await app.waitForEvent('offline-complete', 60000);
        const cdp = await app.page.createCDPSession();
        const {errors} = await cdp.send('Page.getAppManifest');
        assert.deepEqual(errors, []);
        // (The tests' browser contexts are private windows, where nothing installs.)
        const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), []);
        const manifest = JSON.parse(await fs.readFile(path.join(paths.site, 'app.webmanifest'), 'utf8'));
        assert.ok(manifest.id && manifest.icons.some((i) => i.purpose === 'maskable') && manifest.screenshots.length,
                  'an id, a maskable icon and screenshots');
        const opaque = readPng(await fs.readFile(path.join(paths.site, 'icons/icon-180.png')));
        assert.equal(opaque.rgba[3], 255, 'the home-screen icon has no transparent corner');
    });
});

describe('the page around the app', () => {
    it('asks to turn a tablet held upright, without telling the app, and can be waved away', async (t) => {
        const app = await openApp(browser, server, {});
        t.after(() => app.close());
        await app.waitForEvent('title-drawn');
        const turn = () => app.page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
        assert.equal(await turn(), 'none');
        for (const [width, height] of [[768, 1024], [390, 844]]) {  // a tablet, a phone
            await app.page.setViewport({width, height});
            await sleep(200);
            assert.equal(await turn(), 'flex', `${width} x ${height}`);
        }
        await app.page.click('#turn-anyway');
        assert.equal(await turn(), 'none');
        assert.ok(!(await app.events()).includes('deactivate'), 'the app was not told');
    });

    it('back then forward resumes the page from the back/forward cache, as after an activation', async (t) => {
        const app = await openApp(browser, server, {});
        t.after(() => app.close());
        await app.waitForEvent('title-drawn');
        await app.page.goto(`${server.origin}/icons/icon.svg`);
        await app.page.goBack();
        await app.page.waitForFunction(() => window.kidney?.events.includes('restored'), {timeout: 5000});
        assert.deepEqual((await app.events()).slice(-3), ['deactivate', 'activate', 'restored']);
    });
});

describe('the offline copy', () => {
    it('is made after the title, says so, and starts the app with the network off', async (t) => {
        server.log.length = 0;
        const app = await openApp(browser, server, {serviceWorker: true});
        t.after(() => {
            server.setOffline(false);
            return app.close();
        });
        await app.waitForEvent('title-drawn');
        await app.waitForEvent('offline-complete', 60000);
        const sign = await app.page.$eval('#offline-sign', (e) => ({shown: !e.hidden, text: e.textContent}));
        assert.deepEqual(sign, {shown: true, text: 'klar til brug uden net'});
        // What the page had already is not downloaded again.
        const twice = ['kidney.wasm', 'kidney.js', 'package/shell.reel']
            .filter((p) => server.requests(p).filter((e) => e.status === 200).length > 1);
        assert.deepEqual(twice, [], 'downloaded twice');
        server.setOffline(true);
        await app.page.setOfflineMode(true);
        app.lines.length = 0;
        await app.page.reload();
        await app.pressStart();
        await app.waitForEvent('title-drawn');
        // A scene comes from the copy too.
        await app.tapAt(...at.start);
        await sleep(500);
        await app.tapAt(...at.topic(3));
        await app.tapAt(...at.topic(3));
        await app.waitForLine(/^_urlString: {3}scenes\/p_dialyse1\.reel$/);
        assert.deepEqual(app.errors, []);
    });
});

// The runner's commands in the page replay with the same lines as kidney-run's: every topic
// walked to a quit by the back key and by the background (tests/arm/walks.cmake, which the
// build writes out as scripts beside kidney-run, as the app runs on "ARM"), a few goldens for
// `state`, `sounds`, lifecycle and slow loads, and a walk by `tap-at`.
describe('the runner in the page', () => {
    const armWalks = path.join(path.dirname(paths.kidneyRun), 'tests/arm');
    const goldens = async () => {
        const walks = (await fs.readdir(armWalks)).filter((n) => n.endsWith('.txt')).sort();
        assert.ok(walks.length > 0, `no walks in ${armWalks}`);
        return [
            ...['menu', 'topic2_steps', 'lifecycle_other', 'player_edges']
                .map((n) => ['tests/scripts', 'tests/scripts', n, []]),
            ...walks.map((n) => [armWalks, 'tests/arm', n.replace(/\.txt$/, ''), ['--arch', 'ARM']]),
        ];
    };

    it('replays golden scripts and a walk by positions line for line', async (t) => {
        const app = await openApp(browser, server, {query: 'runner=1'});
        t.after(() => app.close());
        await app.waitForEvent('ready');
        const run = (argv, text) =>
            app.page.evaluate((a, x) => window.kidney.module.runScript(a, x), argv, text);
        for (const [dir, goldenDir, name, extra] of await goldens()) {
            const script = await fs.readFile(path.resolve(root, dir, `${name}.txt`), 'utf8');
            const flags = script.match(/^#!(.*)/)?.[1].trim().split(/\s+/) ?? [];
            const expected =
                (await fs.readFile(path.join(root, goldenDir, `${name}.expected`), 'utf8')).split('\n');
            if (expected.at(-1) === '') expected.pop();
            const ran = await run([...extra, ...flags], script);
            assert.equal(ran.code, 0, `${dir}/${name}: exit status`);
            assert.deepEqual(ran.lines, expected, `${dir}/${name}`);
        }
        const walk = `${runnerScript([
            ['tick', 3], ['tap', ...at.start], ['tick', 10], ['tap', ...at.topic(6)], ['tap', ...at.topic(6)],
            ['tick', 48], ['tap', ...at.right], ['tick', 24], ['tap', ...at.close], ['tick', 5],
        ], '')}state lukke\nsounds\n`;
        const ran = await run(['--events'], walk);
        assert.deepEqual(ran.lines, await kidneyRun(['--events'], walk), 'the walk by tap-at');
    });
});
