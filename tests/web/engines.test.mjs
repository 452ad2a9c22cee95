// The site in the three engines families meet it in: Chromium, WebKit (every iPad browser) and
// Firefox. Each walks title -> menu -> a topic -> close on the manual clock, with the sound
// started by the start screen's tap, and its pictures are compared with the native runner's
// at the same ticks. What an engine lacks (an audio worklet, a wake lock) the page does
// without, and the test says which way it went.

import assert from 'node:assert/strict';
import {promises as fs} from 'node:fs';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';

import {available, openEngine} from './engines.mjs';
import {kidneyRun, paths, runnerScript, startServer, topicWalk} from './harness.mjs';
import {comparePictures, cropPng, readPng} from './png.mjs';

// The largest differences accepted against the native pictures: the mean over every channel of
// every pixel (0-255) and the share of pixels where a channel differs by more than 64. Each
// engine draws the pictures' SVG with its own rasteriser, so their edges differ a little.
const tolerance = {mean: 3, farShare: 0.02};

let server;
let native;
const nativeDir = path.join(paths.out, 'engines', 'native');

before(async () => {
    server = await startServer();
    await fs.mkdir(nativeDir, {recursive: true});
    native = await kidneyRun(['--events'], runnerScript(topicWalk, nativeDir));
});
after(() => server?.close());

for (const name of ['chromium', 'webkit', 'firefox']) {
    describe(name, () => {
        const missing = available(name);
        it('walks title, menu, a topic and its close with sound, drawn as the native runner draws',
           {skip: missing ?? false}, async (t) => {
            const driver = await openEngine(name);
            t.after(() => driver.close());
            await driver.goto(`${server.origin}/index.html?clock=manual&events=1&nosw=1`);
            await driver.click('#start:not([hidden])');
            for (let i = 0; i < 200 && !(await driver.evaluate(() => window.kidney.events.includes('started'))); i++) {
                await new Promise((r) => setTimeout(r, 50));
            }
            const outDir = path.join(paths.out, 'engines', name);
            await fs.mkdir(outDir, {recursive: true});
            const differences = {};
            const stageRect = () => driver.evaluate(() => window.kidney.stageRect());
            for (const [kind, ...a] of topicWalk) {
                if (kind === 'tick') {
                    await driver.evaluate((n) => window.kidney.tick(n), a[0]);
                } else if (kind === 'tap') {
                    const r = await stageRect();
                    await driver.tapAt(r.x + (a[0] * r.width) / 1024, r.y + (a[1] * r.height) / 768);
                } else if (kind === 'loaded') {
                    for (let i = 0; i < 400 && !(await driver.evaluate(() => window.kidney.loadsReady())); i++) {
                        await new Promise((r) => setTimeout(r, 25));
                    }
                } else if (kind === 'shot') {
                    // The touch marks of the page fade first: they are not the app's.
                    for (let i = 0; i < 40 && await driver.evaluate(() => !!document.querySelector('.touch-mark')); i++) {
                        await new Promise((r) => setTimeout(r, 50));
                    }
                    const r = await stageRect();
                    const png = cropPng(await driver.screenshot(), r);
                    await fs.writeFile(path.join(outDir, `${a[0]}.png`), png);
                    differences[a[0]] = comparePictures(readPng(png),
                                                        readPng(await fs.readFile(path.join(nativeDir, `${a[0]}.png`))));
                }
            }
            const page = await driver.evaluate(() => ({
                trace: window.kidney.trace,
                audio: {state: window.kidney.audio.context && window.kidney.audio.context.state,
                        clock: window.kidney.audio.context ? window.kidney.audio.context.currentTime : 0,
                        kind: window.kidney.audio.kind, worklet: typeof AudioWorkletNode === 'function'},
                wakeLock: window.kidney.wakeLock, wakeLockApi: !!navigator.wakeLock,
            }));
            t.diagnostic(JSON.stringify({differences, audio: page.audio, wakeLock: page.wakeLock}));
            await fs.writeFile(path.join(outDir, 'report.json'),
                               JSON.stringify({differences, audio: page.audio, wakeLock: page.wakeLock}, null, 2));
            const same = (lines) => lines.filter((l) => !l.startsWith('# sound '));
            assert.deepEqual(same(page.trace), same(native));
            // Sound started at the page's tap: through the worklet, or the script processor
            // where the engine has no worklet. (Headless Firefox here has no audio device: its
            // context exists but its clock never runs, and the app plays on silently.)
            assert.ok(page.audio.state === 'running' || (name === 'firefox' && page.audio.clock === 0),
                      JSON.stringify(page.audio));
            assert.equal(page.audio.kind, page.audio.worklet ? 'worklet' : 'script');
            // The wake lock where the engine has one; without, the app runs all the same.
            assert.ok(page.wakeLockApi ? ['held', 'refused'].includes(page.wakeLock) : page.wakeLock === 'unsupported',
                      `wake lock: ${page.wakeLock}`);
            for (const [shot, d] of Object.entries(differences)) {
                assert.ok(d.mean <= tolerance.mean && d.farShare <= tolerance.farShare,
                          `${shot}: ${JSON.stringify(d)} beyond ${JSON.stringify(tolerance)}`);
            }
        });
    });
}
