// The page's figures in headless Chromium (run it under `taskset -c A,B` for a 2-core figure;
// scripts/test-web.sh figures does):
// - from the page's load on localhost to the title screen drawn (a fresh visit, no cache, no
//   service worker), the median and the slowest of five;
// - the bytes sent before the title was drawn, compressed as the server sends them (gzip for
//   text and wasm, the movie files as they are), by file;
// - per tick (advance + draw + on the canvas) at 2048 x 1536 on the manual clock: a walk of all
//   seven topics, every scene played 48 ticks and stepped on, the topic closed at its end;
//   median, 99th percentile and the worst;
// - the page's memory after that walk: the wasm memory, the JS heap and the renderer's
//   resident memory.
// Writes build-web/test/figures.json and prints it.

import {promises as fs} from 'node:fs';
import path from 'node:path';

import {openApp, paths, startBrowser, startServer} from './harness.mjs';
import * as at from './points.mjs';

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

    // Ticks at 2048 x 1536 and the memory after the walk.
    const app = await openApp(browser, server, {query: 'clock=manual', scale: 2});
    await app.waitForEvent('ready');
    const size = await app.page.evaluate(() => {
        const c = document.getElementById('stage');
        return `${c.width}x${c.height}`;
    });
    const ticks = [];
    const timed = async (n) => {
        ticks.push(...await app.page.evaluate(async (k) => {
            const out = [];
            for (let i = 0; i < k; ++i) {
                const t0 = performance.now();
                await window.kidney.tick(1);
                out.push(performance.now() - t0);
            }
            return out;
        }, n));
    };
    await timed(30);
    await app.tapAt(...at.start);
    await timed(30);
    for (let k = 1; k <= 7; ++k) {
        await app.tapAt(...at.topic(k));
        await app.tapAt(...at.topic(k));
        const count = Number((await app.waitForLine(/^Scene Array lenght: /)).split(': ')[1]);
        for (let scene = 1; scene <= count; ++scene) {
            await app.loadsReady(60000);
            // Ticked until it arrives: those ticks count too, as natively.
            for (let w = 0; w < 400 && await app.page.evaluate(() => window.kidney.loadsPending() > 0); ++w) {
                await timed(1);
            }
            await timed(48);
            if (scene < count) await app.tapAt(...at.right);
        }
        await app.tapAt(...at.close);
        await timed(30);
        app.lines.length = 0;
    }
    figures.tick2048 = {canvas: size, ticks: ticks.length, medianMs: round(percentile(ticks, 0.5), 2),
                        p99Ms: round(percentile(ticks, 0.99), 2), worstMs: round(Math.max(...ticks), 2)};

    const client = await app.page.createCDPSession();
    await client.send('Performance.enable');
    await client.send('HeapProfiler.collectGarbage');
    const metrics = Object.fromEntries(
        (await client.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    const wasmBytes = await app.page.evaluate(
        () => window.kidney.module?.HEAPU8?.length ?? window.kidney.module?.wasmMemory?.buffer.byteLength ?? 0);
    figures.memoryAfterWalk = {
        wasmMiB: round(wasmBytes / 1048576),
        jsHeapUsedMiB: round((metrics.JSHeapUsedSize ?? 0) / 1048576),
        rendererRssMiB: round(await rendererRss(browser) / 1024),
    };
    await app.close();
} finally {
    await browser.close();
    await server.close();
}
await fs.mkdir(paths.out, {recursive: true});
await fs.writeFile(path.join(paths.out, 'figures.json'), JSON.stringify(figures, null, 2));
console.log(JSON.stringify(figures, null, 2));

// The largest resident memory among the browser's renderer processes (KiB): the one page open.
async function rendererRss(b) {
    const browserPid = b.process().pid;
    let largest = 0;
    for (const pid of await fs.readdir('/proc')) {
        if (!/^\d+$/.test(pid)) continue;
        try {
            const cmd = await fs.readFile(`/proc/${pid}/cmdline`, 'utf8');
            if (!cmd.includes('--type=renderer')) continue;
            const status = await fs.readFile(`/proc/${pid}/status`, 'utf8');
            const ppid = Number(status.match(/PPid:\s+(\d+)/)[1]);
            if (!(await descendsFrom(ppid, browserPid))) continue;
            largest = Math.max(largest, Number(status.match(/VmRSS:\s+(\d+)/)?.[1] ?? 0));
        } catch {
            // gone meanwhile
        }
    }
    return largest;
}

async function descendsFrom(pid, ancestor) {
    for (let i = 0; i < 8 && pid > 1; ++i) {
        if (pid === ancestor) return true;
        const status = await fs.readFile(`/proc/${pid}/status`, 'utf8');
        pid = Number(status.match(/PPid:\s+(\d+)/)[1]);
    }
    return pid === ancestor;
}
