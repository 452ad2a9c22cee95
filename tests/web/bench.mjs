// The page on a family's tablet, measured (a benchmark, not a test: it prints figures and the
// aims they meet or miss, and fails on nothing but a broken walk). Headless Chromium with its
// processor slowed 4 x (DevTools' CPU throttling, the way a mid-range tablet runs) and a
// 2048 x 1536 canvas (1024 x 768 at device scale 2), on the real clock:
// - the walk of every topic, each scene played two seconds and stepped on, the topic closed at
//   its end: the animation frames' intervals (the worst, how many over 100 ms and over
//   41.7 ms, in all and during play, that is outside the scene changes), every scene change
//   from its tap to the new scene's first frame, and the loads the walk made;
// - the renderer process's resident memory after the walk;
// - how busy the machine and the benchmark's own processors were meanwhile (the real clock
//   counts others' work on them too);
// - a first visit on a slow link (1.6 Mbit/s, 150 ms): when the page first paints (its splash),
//   when its start screen shows (the app ready to start), and the page's own events (ready,
//   started, title drawn), from the start of the navigation.
//
// - where they run here, the same walk in WebKit and Firefox (not slowed, 1024 x 768) and their
//   content process's memory after it.
//
//   node tests/web/bench.mjs [--rate N] [--scale S] [--topics 1,2] [--compose KIND]
//                            [--engines webkit,firefox | --no-engines] [--no-slow-link]
//                            [--out FILE]
//
// Writes build-web/test/bench.json (or FILE) and prints it.

import {promises as fs} from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {available, openEngine} from './engines.mjs';
import {AppPage, paths, sleep, startBrowser, startServer} from './harness.mjs';
import * as at from './points.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 ? args[i + 1] : fallback;
};
const rate = Number(option('--rate', 4));
const scale = Number(option('--scale', 2));
const topics = option('--topics', '1,2,3,4,5,6,7').split(',').map(Number);
const slowLink = !args.includes('--no-slow-link');
const compose = option('--compose', null);  // the page's ?compose= (webgl, 2d, pixels)
// The same walk in the other engines (at their own speed, 1024 x 768: neither slows its
// processor nor takes a device scale through its driver here).
const otherEngines = args.includes('--no-engines') ? [] :
    option('--engines', 'webkit,firefox').split(',').filter(Boolean);
const outFile = option('--out', path.join(paths.out, 'bench.json'));

const aims = {worstFrameMs: 100, framesOver41InPlay: 10, sceneChangeMs: 250, rendererMiB: 300,
              firstPaintMs: 500, readyMs: 3000};
const TICK_MS = 1000 / 24;

const round = (x, d = 1) => Math.round(x * 10 ** d) / 10 ** d;
const percentile = (xs, p) => {
    const s = [...xs].sort((a, b) => a - b);
    return s.length ? s[Math.min(s.length - 1, Math.floor(p * s.length))] : 0;
};

// Put in the page before its own scripts: the time of every animation frame (its start and the
// end of its callbacks), of every tap, and of the trace's load lines.
function instrument() {
    const bench = {frames: [], taps: [], loads: [], work: []};
    window.__bench = bench;
    const raf = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => raf((time) => {
        const start = performance.now();
        try {
            callback(time);
        } finally {
            bench.frames.push([time, start, performance.now()]);
            // The module's own account of the frame: ticks run, their ms, the drawing's ms.
            const m = window.kidney?.module;
            if (m?._kidney_frame_time && m._kidney_frame_time(0) > 0 && bench.work.at(-1)?.[3] !== time) {
                bench.work.push([m._kidney_frame_time(1), m._kidney_frame_time(2),
                                 m._kidney_frame_time(3), time]);
            }
        }
    });
    window.addEventListener('pointerdown', () => bench.taps.push(performance.now()), true);
    // Long animation frames (Chromium): what ran in them, for the worst frames' account.
    bench.long = [];
    try {
        new PerformanceObserver((list) => {
            for (const e of list.getEntries()) {
                bench.long.push({start: e.startTime, ms: e.duration, render: e.renderStart ? e.startTime + e.duration - e.renderStart : 0,
                                 scripts: e.scripts.map((x) => ({what: `${x.invokerType}:${x.invoker}`.slice(0, 60), ms: x.duration}))});
            }
        }).observe({type: 'long-animation-frame', buffered: true});
    } catch {
        // not in this engine
    }
    const log = console.log;
    console.log = function (...a) {
        if (typeof a[0] === 'string' && a[0].startsWith('# load ')) {
            bench.loads.push([performance.now(), a[0]]);
        }
        return log.apply(this, a);
    };
}

async function openPage(browser, server, {query = '', network = null} = {}) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const app = new AppPage(context, page, server);
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setCPUThrottlingRate', {rate});
    if (network) {
        await cdp.send('Network.enable');
        await cdp.send('Network.emulateNetworkConditions', {offline: false, ...network});
    }
    await page.setBypassServiceWorker(true);
    await page.evaluateOnNewDocument(instrument);
    await page.setViewport({width: 1024, height: 768, deviceScaleFactor: scale});
    // The page's account of its idle slices, where it keeps one.
    await page.evaluateOnNewDocument(() => {
        Object.defineProperty(window, 'kidneyModule', {configurable: true, set(m) {
            if (m) m.reelSliceLog = [];
            Object.defineProperty(window, 'kidneyModule', {value: m, writable: true});
        }});
    });
    const q = [query, compose ? `compose=${compose}` : '', 'nosw=1'].filter(Boolean).join('&');
    await page.goto(`${server.origin}/index.html?${q}`, {waitUntil: 'domcontentloaded'});
    return {app, cdp};
}

// The walk of every topic on the real clock, as a child taps through it.
async function walk(app, onBegin) {
    const completed = () => app.lines.filter((l) => l.startsWith('# load completed ')).length;
    await app.pressStart(60000);
    await app.waitForEvent('title-drawn', 60000);
    await sleep(1250);
    await onBegin();
    const begin = await app.page.evaluate(() => performance.now());
    await app.tapAt(...at.start);
    await app.waitForLine(/^# frame 3$/, 30000);
    await sleep(1250);
    for (const k of topics) {
        app.lines.length = 0;
        await app.tapAt(...at.topic(k));
        await app.tapAt(...at.topic(k));
        const count = Number((await app.waitForLine(/^Scene Array lenght: /, 30000)).split(': ')[1]);
        for (let scene = 1; scene <= count; ++scene) {
            const deadline = Date.now() + 60000;
            while (completed() < scene && Date.now() < deadline) await sleep(20);
            if (completed() < scene) {
                const state = await app.page.evaluate(() => {
                    const m = window.kidney.module;
                    return {pending: m._kidney_loads_pending(), ready: m._kidney_loads_ready(),
                            ticks: m._kidney_ticks(), slices: (m.reelSliceLog ?? []).slice(-5)};
                });
                throw new Error(`topic ${k}: scene ${scene} never arrived: ${JSON.stringify(state)}\n` +
                                app.lines.slice(-10).join('\n'));
            }
            await sleep(2000);
            if (scene < count) await app.tapAt(...at.right);
        }
        await app.tapAt(...at.close);
        await app.waitForLine(/^End_by_click$/, 30000);
        await sleep(1250);
    }
    return begin;
}

function walkFigures(record, begin) {
    const frames = record.frames.filter(([t]) => t >= begin);
    // Each scene change: the last tap before its load started, to the end of the animation
    // frame that delivered it (the frame that draws the new scene).
    const changes = [];
    let started = null;
    for (const [time, line] of record.loads) {
        const address = line.replace(/^# load (started|completed) /, '');
        if (line.startsWith('# load started ')) {
            const tap = record.taps.filter((t) => t <= time).at(-1);
            started = {address, tap, time};
        } else if (started && started.address === address) {
            const frame = record.frames.find(([, s, e]) => s <= time && time <= e);
            const end = frame ? frame[2] : time;
            changes.push({scene: address.replace(/^scenes\/|\.reel.*$/g, ''),
                          tapToFirstFrameMs: round(end - started.tap),
                          startToArrivalMs: round(time - started.time), from: started.tap, to: end});
            started = null;
        }
    }
    const intervals = [];
    for (let i = 1; i < frames.length; ++i) {
        const [t0] = frames[i - 1], [t1] = frames[i];
        const inChange = changes.some((c) => t1 > c.from && t0 < c.to);
        intervals.push({ms: t1 - t0, at: t1, inChange});
    }
    const ms = intervals.map((f) => f.ms);
    // The longest frames, with the scene change they fall in (or "play").
    const explain = (f) => {
        const c = changes.find((x) => f.at > x.from && f.at - f.ms < x.to);
        // What the browser says ran meanwhile: its long animation frames' scripts, and render.
        const what = (record.long ?? []).filter((l) => l.start < f.at && l.start + l.ms > f.at - f.ms)
            .flatMap((l) => [...l.scripts.filter((x) => x.ms > 10).map((x) => `${x.what} ${round(x.ms)}`),
                             ...(l.render > 10 ? [`render ${round(l.render)}`] : [])]);
        return `${round(f.ms)} ${c ? c.scene : 'play'}${what.length ? ': ' + what.join(', ') : ''}`;
    };
    const worstFrames = [...intervals].sort((a, b) => b.ms - a.ms).slice(0, 8).map(explain);
    const worstInPlay = intervals.filter((f) => !f.inChange).sort((a, b) => b.ms - a.ms).slice(0, 12)
        .map(explain);
    const play = intervals.filter((f) => !f.inChange).map((f) => f.ms);
    const changeMs = changes.map((c) => c.tapToFirstFrameMs);
    const worstChanges = [...changes].sort((a, b) => b.tapToFirstFrameMs - a.tapToFirstFrameMs)
        .slice(0, 5).map((c) => `${c.scene} ${c.tapToFirstFrameMs}`);
    const work = frames.map(([, s, e]) => e - s);
    const ticked = record.work.map(([tick, draw]) => tick + draw);
    const drawn = record.work.map(([, draw]) => draw).filter((x) => x > 0);
    return {
        frames: frames.length,
        frameIntervalMs: {median: round(percentile(ms, 0.5)), p99: round(percentile(ms, 0.99)),
                          worst: round(Math.max(...ms))},
        framesOver100: ms.filter((x) => x > 100).length,
        worstFrames,
        worstInPlay,
        framesOver41: ms.filter((x) => x > TICK_MS).length,
        framesOver41InPlay: play.filter((x) => x > TICK_MS).length,
        worstInPlayMs: round(Math.max(0, ...play)),
        frameWorkMs: {median: round(percentile(work, 0.5), 2), p99: round(percentile(work, 0.99)),
                      worst: round(Math.max(...work))},
        tickedFrames: record.work.length,
        tickAndDrawMs: {median: round(percentile(ticked, 0.5), 2), p99: round(percentile(ticked, 0.99)),
                        worst: round(Math.max(...ticked))},
        drawMs: {median: round(percentile(drawn, 0.5), 2), p99: round(percentile(drawn, 0.99)),
                 worst: round(Math.max(...drawn))},
        // Frames whose drawing rasterised pictures itself (none made ahead), in play and in all.
        framesRasterising: record.work.filter(([, , n]) => n > 0).length,
        framesRasterisingInPlay: record.work.filter(([, , n, t]) =>
            n > 0 && !changes.some((c) => t > c.from && t < c.to)).length,
        sceneChanges: changes.length,
        sceneChangeMs: {median: round(percentile(changeMs, 0.5)), worst: round(Math.max(...changeMs)),
                        over250: changeMs.filter((x) => x > aims.sceneChangeMs).length,
                        worstFive: worstChanges},
        loadsStarted: record.loads.filter(([, l]) => l.startsWith('# load started ')).length,
        loadsCompleted: changes.length,
    };
}

// The browser's processes of a type ('renderer', 'gpu-process'): their ids.
async function processes(browser, type) {
    const browserPid = browser.process().pid;
    const parent = async (pid) =>
        Number((await fs.readFile(`/proc/${pid}/status`, 'utf8')).match(/PPid:\s+(\d+)/)[1]);
    const found = [];
    for (const pid of await fs.readdir('/proc')) {
        if (!/^\d+$/.test(pid)) continue;
        try {
            const cmd = await fs.readFile(`/proc/${pid}/cmdline`, 'utf8');
            if (!cmd.includes(`--type=${type}`)) continue;
            let p = await parent(pid);
            for (let i = 0; i < 8 && p > 1 && p !== browserPid; ++i) p = await parent(p);
            if (p === browserPid) found.push(Number(pid));
        } catch {
            // gone meanwhile
        }
    }
    return found;
}

// CPU seconds (user and system, every thread) the browser's processes of each type have used.
async function cpuSeconds(browser) {
    const tick = 100;  // clock ticks a second (Linux's USER_HZ)
    const out = {};
    for (const type of ['renderer', 'gpu-process']) {
        let total = 0;
        for (const pid of await processes(browser, type)) {
            try {
                const stat = (await fs.readFile(`/proc/${pid}/stat`, 'utf8')).split(') ')[1].split(' ');
                total += (Number(stat[11]) + Number(stat[12])) / tick;
            } catch {
                // gone meanwhile
            }
        }
        out[type] = total;
    }
    return out;
}

// The processors this benchmark may run on (taskset's), and how busy they have been, in clock
// ticks: on a shared machine others' work on them slows the walk on the real clock as much as
// anything the page does, so the figures say how busy they were.
async function allowedCores() {
    const list = (await fs.readFile('/proc/self/status', 'utf8')).match(/Cpus_allowed_list:\s+(\S+)/)[1];
    return list.split(',').flatMap((part) => {
        const [a, b = a] = part.split('-').map(Number);
        return Array.from({length: b - a + 1}, (_, i) => a + i);
    });
}

async function coreTicks(cores) {
    const lines = (await fs.readFile('/proc/stat', 'utf8')).split('\n');
    let busy = 0, all = 0;
    for (const core of cores) {
        const fields = lines.find((l) => l.startsWith(`cpu${core} `)).split(/\s+/).slice(1).map(Number);
        const idle = fields[3] + fields[4];  // idle, iowait
        all += fields.reduce((a, b) => a + b, 0);
        busy += fields.reduce((a, b) => a + b, 0) - idle;
    }
    return {busy, all};
}

// The largest resident memory among the browser's processes of a type (MiB): for renderers,
// the one page open.
async function residentMiB(browser, type) {
    let largest = 0;
    for (const pid of await processes(browser, type)) {
        try {
            const status = await fs.readFile(`/proc/${pid}/status`, 'utf8');
            largest = Math.max(largest, Number(status.match(/VmRSS:\s+(\d+)/)?.[1] ?? 0));
        } catch {
            // gone meanwhile
        }
    }
    return round(largest / 1024);
}

// The walk in another engine, through its WebDriver-like driver: the page's trace is read from
// the page (WebDriver reads no console), taps go to stage points through the page's stageRect.
async function walkEngine(name) {
    const driver = await openEngine(name);
    try {
        await driver.goto(`${server.origin}/index.html?events=1&nosw=1`);
        await driver.evaluate(instrument);
        const trace = () => driver.evaluate(() => window.kidney.trace);
        const waitFor = async (pattern, timeout = 60000) => {
            const end = Date.now() + timeout;
            for (;;) {
                const line = (await trace()).find((l) => pattern.test(l));
                if (line !== undefined) return line;
                if (Date.now() > end) throw new Error(`${name}: no line ${pattern}`);
                await sleep(50);
            }
        };
        const tap = async (x, y) => {
            const r = await driver.evaluate(() => window.kidney.stageRect());
            await driver.tapAt(r.x + (x * r.width) / 1024, r.y + (y * r.height) / 768);
        };
        await driver.click('#start:not([hidden])');
        for (let i = 0; i < 600 && !(await driver.evaluate(() => window.kidney.titleDrawn)); i++) await sleep(50);
        await sleep(1250);
        const begin = await driver.evaluate(() => performance.now());
        await tap(...at.start);
        await waitFor(/^# frame 3$/);
        await sleep(1250);
        for (const k of topics) {
            const seen = (await trace()).length;
            const since = async () => (await trace()).slice(seen);
            await tap(...at.topic(k));
            await tap(...at.topic(k));
            let count = null;
            for (let i = 0; i < 600 && count === null; i++) {
                const line = (await since()).find((l) => l.startsWith('Scene Array lenght: '));
                if (line) count = Number(line.split(': ')[1]);
                else await sleep(50);
            }
            for (let scene = 1; scene <= count; ++scene) {
                const end = Date.now() + 60000;
                while ((await since()).filter((l) => l.startsWith('# load completed ')).length < scene) {
                    if (Date.now() > end) throw new Error(`${name}: topic ${k} scene ${scene} never arrived`);
                    await sleep(50);
                }
                await sleep(2000);
                if (scene < count) await tap(...at.right);
            }
            await tap(...at.close);
            for (let i = 0; i < 600 && !(await since()).includes('End_by_click'); i++) await sleep(50);
            await sleep(1250);
        }
        const record = await driver.evaluate(() => window.__bench);
        const walked = walkFigures(record, begin);
        const compositor = await driver.evaluate(() => (window.kidney.compositor ? window.kidney.compositor() : 'pixels'));
        await sleep(1000);
        const pid = name === 'webkit' ? driver.driver.pid : driver.browser.process().pid;
        return {compositor, walk: walked, contentProcessMiB: await contentMiB(pid, name)};
    } finally {
        await driver.close();
    }
}

// The largest resident memory of an engine's content processes (MiB) below process `root`.
async function contentMiB(root, name) {
    const parent = async (pid) =>
        Number((await fs.readFile(`/proc/${pid}/status`, 'utf8')).match(/PPid:\s+(\d+)/)[1]);
    let largest = 0;
    for (const pid of await fs.readdir('/proc')) {
        if (!/^\d+$/.test(pid)) continue;
        try {
            const cmd = await fs.readFile(`/proc/${pid}/cmdline`, 'utf8');
            if (name === 'webkit' ? !cmd.includes('WebKitWebProcess') : !cmd.includes('-contentproc')) continue;
            let p = await parent(pid);
            for (let i = 0; i < 8 && p > 1 && p !== root; ++i) p = await parent(p);
            if (p !== root) continue;
            const status = await fs.readFile(`/proc/${pid}/status`, 'utf8');
            largest = Math.max(largest, Number(status.match(/VmRSS:\s+(\d+)/)?.[1] ?? 0));
        } catch {
            // gone meanwhile
        }
    }
    return round(largest / 1024);
}

const server = await startServer();
const browser = await startBrowser();
const figures = {engine: 'chromium', cpuSlowdown: rate, canvas: null, compositor: null};
try {
    {
        const {app, cdp} = await openPage(browser, server, {query: 'events=1'});
        let cpuBefore = null, coresBefore = null;
        const cores = await allowedCores();
        const loadBefore = os.loadavg()[0];
        const begin = await walk(app, async () => {
            cpuBefore = await cpuSeconds(browser);
            coresBefore = await coreTicks(cores);
        });
        const cpuAfter = await cpuSeconds(browser);
        const coresAfter = await coreTicks(cores);
        const walkSeconds = (await app.page.evaluate(() => performance.now()) - begin) / 1000;
        figures.canvas = await app.page.evaluate(() => {
            const c = document.getElementById('stage');
            return `${c.width}x${c.height}`;
        });
        figures.compositor = await app.page.evaluate(() => window.kidney.compositor?.() ?? 'pixels');
        const record = await app.page.evaluate(() => ({...window.__bench,
                                                       slices: window.kidney.module.reelSliceLog ?? []}));
        figures.walk = walkFigures(record, begin);
        if (process.env.BENCH_RAW) {
            await fs.writeFile(process.env.BENCH_RAW, JSON.stringify(record));
        }
        // The page's idle slices by kind of work: how many, their median and longest ms, and
        // how many ran longer than a tick.
        const kinds = {};
        for (const [, ms, what] of record.slices) (kinds[what || 'other'] ??= []).push(ms);
        figures.walk.slices = Object.fromEntries(Object.entries(kinds).map(([k, v]) => [k,
            {count: v.length, medianMs: round(percentile(v, 0.5)), worstMs: round(Math.max(...v)),
             overTick: v.filter((x) => x > TICK_MS).length}]));
        figures.walk.requests = server.log.filter((e) => e.path.endsWith('.reel')).length;
        // Of each second of the walk, the CPU time the page's renderer and the GPU process took
        // (here the GPU is software: its process is what a tablet's GPU would do).
        figures.walk.seconds = round(walkSeconds);
        figures.walk.cpuShare = Object.fromEntries(Object.keys(cpuAfter).map(
            (k) => [k, round((cpuAfter[k] - cpuBefore[k]) / walkSeconds, 2)]));
        // How loaded the machine was: its load average, and of the benchmark's processors'
        // time, how much was busy (the browser's share above included).
        figures.machine = {
            processors: os.cpus().length, loadAverage: [round(loadBefore), round(os.loadavg()[0])],
            cores: cores.join(','),
            coresBusy: round((coresAfter.busy - coresBefore.busy) /
                             Math.max(1, coresAfter.all - coresBefore.all), 2),
        };
        await cdp.send('HeapProfiler.collectGarbage');
        await sleep(1000);
        const heap = await app.page.evaluate(() => {
            const m = window.kidney.module;
            return {wasmMiB: (m?.HEAPU8?.length ?? 0) / 1048576,
                    jsHeapMiB: (performance.memory?.usedJSHeapSize ?? 0) / 1048576,
                    rastersMiB: (m?._kidney_drawing_bytes ? m._kidney_drawing_bytes(0) : 0) / 1048576,
                    texturesMiB: (m?._kidney_drawing_bytes ? m._kidney_drawing_bytes(1) : 0) / 1048576};
        });
        figures.memoryAfterWalk = {rendererMiB: await residentMiB(browser, 'renderer'),
                                   gpuProcessMiB: await residentMiB(browser, 'gpu-process'),
                                   wasmMiB: round(heap.wasmMiB), jsHeapMiB: round(heap.jsHeapMiB),
                                   rastersMiB: round(heap.rastersMiB), texturesMiB: round(heap.texturesMiB)};
        if (app.errors.length) figures.pageErrors = app.errors;
        await app.close();
    }
    if (slowLink) {
        server.log.length = 0;
        const network = {latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 1.6e6 / 8};
        const {app} = await openPage(browser, server, {network});
        // The start screen ("Tryk for at starte") shows once the app is ready to start.
        await app.page.waitForSelector('#start:not([hidden])', {timeout: 120000});
        const startShown = await app.page.evaluate(() => performance.now());
        const sentBeforeStart = server.log.reduce((a, e) => a + e.bytes, 0);
        await app.pressStart();
        await app.waitForEvent('title-drawn', 120000);
        const times = await app.page.evaluate(() => {
            const paint = performance.getEntriesByType('paint');
            return {firstPaint: paint.find((p) => p.name === 'first-paint')?.startTime ?? null,
                    firstContentfulPaint:
                        paint.find((p) => p.name === 'first-contentful-paint')?.startTime ?? null,
                    events: window.kidney.times};
        });
        figures.slowLink = {
            firstPaintMs: round(times.firstPaint ?? NaN),
            firstContentfulPaintMs: round(times.firstContentfulPaint ?? NaN),
            startScreenMs: round(startShown),
            eventsMs: Object.fromEntries(Object.entries(times.events).map(([k, v]) => [k, round(v)])),
            sentBeforeStartMB: round(sentBeforeStart / 1e6, 2),
        };
        await app.close();
    }
    for (const name of otherEngines) {
        const missing = available(name);
        if (missing) {
            (figures.engines ??= {})[name] = {skipped: missing};
            continue;
        }
        try {
            (figures.engines ??= {})[name] = await walkEngine(name);
        } catch (error) {
            figures.engines[name] = {failed: String(error.message ?? error)};
        }
    }
} finally {
    await browser.close();
    await server.close();
}

const w = figures.walk;
const ready = figures.slowLink?.startScreenMs ?? null;
figures.aims = {
    [`no frame over ${aims.worstFrameMs} ms`]: w.framesOver100 === 0,
    [`at most ${aims.framesOver41InPlay} frames over 41.7 ms in play`]:
        w.framesOver41InPlay <= aims.framesOver41InPlay,
    [`every scene change within ${aims.sceneChangeMs} ms`]: w.sceneChangeMs.over250 === 0,
    [`renderer at most ${aims.rendererMiB} MiB`]: figures.memoryAfterWalk.rendererMiB <= aims.rendererMiB,
    ...(figures.slowLink ? {
        [`the page paints within ${aims.firstPaintMs} ms`]:
            figures.slowLink.firstContentfulPaintMs <= aims.firstPaintMs,
        [`ready to start within ${aims.readyMs} ms`]: ready !== null && ready <= aims.readyMs,
    } : {}),
};
await fs.mkdir(path.dirname(outFile), {recursive: true});
await fs.writeFile(outFile, JSON.stringify(figures, null, 2));
console.log(JSON.stringify(figures, null, 2));
