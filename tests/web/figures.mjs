// The page's figures in headless Chromium (run it under `taskset -c A,B` for a 2-core figure;
// scripts/test-web.sh figures does):
// - from the page's load on localhost to the title screen drawn (a fresh visit, no cache, no
//   service worker), the median and the slowest of five;
// - the bytes sent before the title was drawn, compressed as the server sends them (gzip for
//   text and wasm, the movie files as they are), by file;
// - per tick (advance + draw + on the canvas) at 2048 x 1536 on the real clock, loads counted: the
//   walk of all seven topics of tests/web/bench.mjs at full speed (every scene played two seconds
//   and stepped on, the topic closed at its end): the animation frames' work and intervals, the
//   loads' steps between them, each scene change from tap to first frame;
// - the page's memory after that walk: the wasm memory, the JS heap and the renderer's
//   resident memory.
// Writes build-web/test/figures.json and prints it.

import {execFile} from 'node:child_process';
import {promises as fs} from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {promisify} from 'node:util';

import {openApp, paths, startBrowser, startServer} from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const execFileP = promisify(execFile);

const percentile = (xs, p) => {
    const s = [...xs].sort((a, b) => a - b);
    return s.length ? s[Math.min(s.length - 1, Math.floor(p * s.length))] : 0;
};
const round = (x, d = 1) => Math.round(x * 10 ** d) / 10 ** d;

const server = await startServer();
const browser = await startBrowser();
const figures = {};
try {
    // Load to title, and what was sent before it.
    const loads = [];
    const stages = [];  // the page's own event times of each run (ready, started, title-drawn)
    let sent = null;
    for (let i = 0; i < 5; ++i) {
        server.log.length = 0;
        const app = await openApp(browser, server);
        await app.waitForEvent('title-drawn');
        const [ms, times] = await app.page.evaluate(() => [window.kidney.titleDrawnAt, window.kidney.times]);
        loads.push(ms);
        if (times) stages.push(times);
        if (!sent) {
            sent = {};
            for (const e of server.log) sent[e.path] = (sent[e.path] ?? 0) + e.bytes;
        }
        await app.close();
    }
    const total = Object.values(sent).reduce((a, b) => a + b, 0);
    figures.loadToTitleMs = {median: round(percentile(loads, 0.5)), worst: round(Math.max(...loads)),
                             runs: loads.map((x) => round(x)),
                             events: stages.map((t) => Object.fromEntries(
                                 Object.entries(t).map(([k, v]) => [k, round(v)])))};
    figures.sentBeforeTitle = {totalMB: round(total / 1e6, 2), files: sent};

    // Ticks at 2048 x 1536 on the real clock, loads and all (their steps run between the
    // ticks, and a tick that delivers one counts as any other): the benchmark's walk of every
    // topic at full speed (tests/web/bench.mjs), and the memory after it.
    const walkFile = path.join(paths.out, 'figures-walk.json');
    await execFileP(process.execPath, [path.join(here, 'bench.mjs'), '--rate', '1', '--no-slow-link',
                                       '--no-engines', '--out', walkFile], {maxBuffer: 64 << 20});
    const bench = JSON.parse(await fs.readFile(walkFile, 'utf8'));
    const w = bench.walk;
    figures.tick2048 = {canvas: bench.canvas, compositor: bench.compositor, ticked: w.tickedFrames,
                        tickAndDrawMs: w.tickAndDrawMs, frameIntervalMs: w.frameIntervalMs,
                        framesOver41: w.framesOver41, loads: w.loadsCompleted,
                        loadSlicesMs: w.slices, sceneChangeMs: w.sceneChangeMs};
    figures.memoryAfterWalk = bench.memoryAfterWalk;
} finally {
    await browser.close();
    await server.close();
}
await fs.mkdir(paths.out, {recursive: true});
await fs.writeFile(path.join(paths.out, 'figures.json'), JSON.stringify(figures, null, 2));
console.log(JSON.stringify(figures, null, 2));
