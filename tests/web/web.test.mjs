// The app's site in headless Chromium: one browser for every case, each case in a browser
// context of its own. `scripts/test-web.sh` builds what they need and runs them.

import assert from 'node:assert/strict';
import {promises as fs} from 'node:fs';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';

import {kidneyRun, openApp, paths, root, runnerScript, sleep, startBrowser, startServer,
        walkPage} from './harness.mjs';
import {comparePictures, readPng} from './png.mjs';
import * as at from './points.mjs';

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
        app = await openApp(browser, server, {query: 'events=1'});
    });
    after(() => app?.close());

    it('starts and draws the title screen', async () => {
        await app.waitForEvent('title-drawn');
        assert.deepEqual(app.errors, []);
        const frames = await app.page.evaluate(() => window.kidney.framesDrawn);
        assert.ok(frames >= 1, `frames drawn: ${frames}`);
    });

    it('plays the mix through the audio graph, not silent', async (t) => {
        // The first tap starts the sound; the menu's narration plays.
        await app.tapAt(...at.start, {touch: true});
        await app.waitForLine(/^# frame 3$/);
        await app.waitForEvent('audio-started');
        const heard = await listen(app.page);
        t.diagnostic(JSON.stringify(heard));
        assert.equal(heard.state, 'running');
        assert.ok(heard.kind === 'worklet' || heard.kind === 'script', heard.kind);
        assert.ok(heard.peak > 0.01, `largest sample fed: ${heard.peak}`);
        assert.ok(heard.pulled > 0, 'the graph asked for the mix');
        assert.ok(heard.loudest === null || heard.loudest > 0.01,
                  `largest sample out of the graph: ${heard.loudest}`);
    });

    it('walks from the menu to a topic and its scenes by taps at positions, then closes', async () => {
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
    // Tick counts at which both draw; the same taps by position. The title's start button
    // pulses, the scene narrates: both are drawn at the same tick.
    const steps = [
        ['tick', 30], ['shot', 'title'],
        ['tap', ...at.start], ['tick', 40], ['shot', 'menu'],
        ['tap', ...at.topic(2)], ['tap', ...at.topic(2)], ['loaded'], ['tick', 60], ['shot', 'scene'],
        ['tap', ...at.close], ['tick', 5],
    ];
    // The largest differences accepted: the mean over every channel of every pixel (0-255),
    // and the share of pixels where a channel differs by more than 64 (edges drawn by two
    // rasterisers' anti-aliasing).
    // Measured: a mean of 0.12-0.23 and a far share of at most 0.0005 % (title, menu, scene).
    const tolerance = {mean: 1, farShare: 0.001};

    it('gives the same trace and pictures within the tolerance', async (t) => {
        const shotDir = path.join(paths.out, 'native');
        await fs.mkdir(shotDir, {recursive: true});
        const native = await kidneyRun(['--events'], runnerScript(steps, shotDir));
        const app = await openApp(browser, server, {query: 'clock=manual&events=1'});
        t.after(() => app.close());
        await app.waitForEvent('started');
        const browserDir = path.join(paths.out, 'browser');
        await fs.mkdir(browserDir, {recursive: true});
        const differences = {};
        await walkPage(app, steps, async (name, png) => {
            await fs.writeFile(path.join(browserDir, `${name}.png`), png);
            const ours = readPng(png);
            const theirs = readPng(await fs.readFile(path.join(shotDir, `${name}.png`)));
            differences[name] = comparePictures(ours, theirs);
        });
        await fs.writeFile(path.join(paths.out, 'differences.json'),
                           JSON.stringify({tolerance, differences}, null, 2));
        t.diagnostic(JSON.stringify(differences));
        // The page's mixer runs on the audio device's clock, not on the ticks, so when a sound
        // plays out (its "# sound stopped") is not the runner's; every other line is.
        const same = (lines) => lines.filter((l) => !l.startsWith('# sound '));
        assert.deepEqual(same(app.lines), same(native));
        for (const [name, d] of Object.entries(differences)) {
            assert.ok(d.mean <= tolerance.mean && d.farShare <= tolerance.farShare,
                      `${name}: ${JSON.stringify(d)} beyond ${JSON.stringify(tolerance)}`);
        }
    });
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
        await app.tapAt(...at.start);
        await app.waitForLine(/^# frame 3$/);
        await app.tapAt(...at.topic(1));
        await app.tapAt(...at.topic(1));
        await app.waitForLine(/^RIGHT SHOW!$/);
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

describe('offline', () => {
    it('starts with the network off after a first visit', async (t) => {
        const app = await openApp(browser, server, {serviceWorker: true});
        t.after(() => {
            server.setOffline(false);
            return app.close();
        });
        await app.waitForEvent('title-drawn');
        // The worker's install has cached the app and the whole package once it is active.
        await app.page.evaluate(() => navigator.serviceWorker.ready);
        server.setOffline(true);
        await app.page.setOfflineMode(true);
        app.lines.length = 0;
        await app.page.reload();
        await app.waitForEvent('title-drawn');
        // A scene comes from the cache too.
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
