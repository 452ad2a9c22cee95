// What the browser tests and the figures share: the paths, one headless Chromium (the system's,
// never a downloaded one), the site's server, and a page of the app with its console lines.

import {execFile} from 'node:child_process';
import {promises as fs} from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {promisify} from 'node:util';
import puppeteer from 'puppeteer-core';

import * as at from './points.mjs';
import {TestServer} from './server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const paths = {
    site: process.env.KIDNEY_SITE ?? path.join(root, 'build-web/site'),
    kidneyRun: process.env.KIDNEY_RUN ?? path.join(root, 'build/kidney-run'),
    package: process.env.KIDNEY_PACKAGE ?? path.join(root, 'build/package'),
    out: process.env.KIDNEY_WEB_OUT ?? path.join(root, 'build-web/test'),
    chromium: process.env.CHROMIUM ?? '/usr/bin/chromium',
};

export const stage = {width: 1024, height: 768};

export async function startBrowser() {
    return puppeteer.launch({
        executablePath: paths.chromium,
        headless: true,
        // Root in a container has no user namespaces for the sandbox.
        args: ['--no-sandbox', '--autoplay-policy=user-gesture-required', '--mute-audio'],
    });
}

export async function startServer() {
    const server = new TestServer(paths.site);
    await server.listen();
    return server;
}

// A page of the app in a browser context of its own (its own cache and service workers).
// query: the page's address query (`clock=manual&events=1`); serviceWorker: false keeps the
// service worker out of the way (every request goes to the server); start: false leaves the
// page on its start screen (the app is not started).
export async function openApp(browser, server, {query = '', serviceWorker = false, scale = 1,
                                                start = true} = {}) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const app = new AppPage(context, page, server);
    if (!serviceWorker) {
        // Not even registered: its install would fetch the whole package beside the test.
        query = query ? `${query}&nosw=1` : 'nosw=1';
        await page.setBypassServiceWorker(true);
    }
    await page.setViewport({width: stage.width, height: stage.height, deviceScaleFactor: scale});
    await page.goto(`${server.origin}/index.html${query ? `?${query}` : ''}`);
    if (start && !/\brunner=1\b/.test(query)) await app.pressStart();
    return app;
}

export class AppPage {
    constructor(context, page, server) {
        this.context = context;
        this.server = server;
        this.page = page;
        this.lines = [];  // console.log lines: the app's trace
        this.errors = [];
        this.messages = [];  // every console message, for the failures' reports
        page.on('console', (m) => {
            if (m.type() === 'log') this.lines.push(m.text());
            this.messages.push(`${m.type()}: ${m.text()}`);
        });
        page.on('pageerror', (e) => this.errors.push(String(e)));
    }

    close() {
        return this.context.close();
    }

    // Taps the page's start screen once it shows ("Tryk for at starte").
    async pressStart(timeout = 20000) {
        const button = await this.page.waitForSelector('#start:not([hidden])', {timeout});
        await button.click();
    }

    // The page's own record of what happened ('ready', 'title-drawn', 'deactivate', ...).
    async waitForEvent(name, timeout = 20000) {
        await this.page.waitForFunction(
            (n) => window.kidney?.events?.includes(n) || window.kidney?.events?.includes('start-failed'),
            {timeout, polling: 50}, name);
        const events = await this.events();
        if (!events.includes(name)) {
            throw new Error(`the page said ${events.join(', ')}:\n${this.messages.slice(-20).join('\n')}` +
                            `${this.errors.join('\n')}`);
        }
    }

    events() {
        return this.page.evaluate(() => [...(window.kidney?.events ?? [])]);
    }

    // Waits until a console line matches; returns it.
    async waitForLine(pattern, timeout = 20000) {
        const started = Date.now();
        for (;;) {
            const line = this.lines.find((l) => pattern.test(l));
            if (line !== undefined) return line;
            if (Date.now() - started > timeout) {
                throw new Error(`no console line ${pattern} in:\n${this.lines.slice(-30).join('\n')}`);
            }
            await sleep(25);
        }
    }

    // Until no line but sound lines has come for `ms`: what a step sets going (a close's way
    // back to the menu) has finished writing.
    async waitForQuietTrace(ms = 500, timeout = 10000) {
        const started = Date.now();
        const count = () => this.lines.filter((l) => !l.startsWith('# sound')).length;
        let seen = count();
        let since = Date.now();
        for (;;) {
            await sleep(25);
            const now = count();
            if (now !== seen) {
                seen = now;
                since = Date.now();
            } else if (Date.now() - since >= ms) {
                return;
            }
            if (Date.now() - started > timeout) {
                throw new Error(`the trace never went quiet for ${ms} ms:\n${this.lines.slice(-30).join('\n')}`);
            }
        }
    }

    // Where the stage lies on the page, in CSS pixels.
    stageRect() {
        return this.page.evaluate(() => {
            if (window.kidney?.stageRect) return window.kidney.stageRect();
            const r = document.getElementById('stage').getBoundingClientRect();
            const s = Math.min(r.width / 1024, r.height / 768);
            return {x: r.x + (r.width - 1024 * s) / 2, y: r.y + (r.height - 768 * s) / 2,
                    width: 1024 * s, height: 768 * s};
        });
    }

    // A tap at stage point (x, y), as a mouse click or a touch.
    async tapAt(x, y, {touch = false} = {}) {
        const r = await this.stageRect();
        const cx = r.x + (x * r.width) / stage.width;
        const cy = r.y + (y * r.height) / stage.height;
        if (touch) await this.page.touchscreen.tap(cx, cy);
        else await this.page.mouse.click(cx, cy);
    }

    // From the menu: topic k's button chosen, then tapped again to open it, until its first
    // scene shows its right arrow.
    async openTopic(k) {
        await this.tapAt(...at.topic(k));
        await this.tapAt(...at.topic(k));
        await this.waitForLine(/^RIGHT SHOW!$/);
    }

    // From the title screen: its start button, the menu, then topic k opened.
    async startAndOpenTopic(k) {
        await this.tapAt(...at.start);
        await this.waitForLine(/^# frame 3$/);
        await this.openTopic(k);
    }

    // The manual clock: n ticks now.
    tick(n) {
        return this.page.evaluate((k) => window.kidney.tick(k), n);
    }

    // Resolves once the loads under way are ready to be delivered at the next tick: by the
    // page's own count where it has one, else once the server has answered them and a moment
    // more has passed for their decoding.
    async loadsReady(timeout = 20000) {
        const own = await this.page.evaluate(() => typeof window.kidney.loadsReady === 'function');
        if (own) {
            await this.page.waitForFunction(() => window.kidney.loadsReady(), {timeout, polling: 10});
            return;
        }
        await this.server.quiet(300, timeout);
    }

    async screenshot() {
        // The page's touch marks lie over the stage for a moment after a tap: not the app's.
        await this.page.waitForFunction(() => !document.querySelector('.touch-mark'), {polling: 50});
        const r = await this.stageRect();
        return this.page.screenshot({type: 'png', clip: r, captureBeyondViewport: false});
    }
}

// title -> menu -> topic 2 -> close on the manual clock, a picture of each screen, as the page and
// the runner both walk it (the title's start button pulses, the scene narrates: both are drawn
// at the same ticks).
export const topicWalk = [
    ['tick', 30], ['shot', 'title'],
    ['tap', ...at.start], ['tick', 40], ['shot', 'menu'],
    ['tap', ...at.topic(2)], ['tap', ...at.topic(2)], ['loaded'], ['tick', 60], ['shot', 'scene'],
    ['tap', ...at.close], ['tick', 5],
];

// A walk as steps the page and kidney-run both take: ['tick', N], ['tap', X, Y], ['shot', NAME]
// and ['loaded'] (the page waits for the loads under way; the runner's --load-ticks 1 delivers
// a load on the tick after it started, which the page then does too).
export function runnerScript(steps, shotDir) {
    return steps.map(([kind, ...a]) => {
        if (kind === 'tick') return `tick ${a[0]}`;
        if (kind === 'tap') return `tap-at ${a[0]} ${a[1]}`;
        if (kind === 'shot') return `screenshot ${path.join(shotDir, `${a[0]}.png`)}`;
        return '# loaded';
    }).join('\n') + '\n';
}

export async function walkPage(app, steps, onShot) {
    for (const [kind, ...a] of steps) {
        if (kind === 'tick') await app.tick(a[0]);
        else if (kind === 'tap') await app.tapAt(a[0], a[1]);
        else if (kind === 'loaded') await app.loadsReady();
        else if (kind === 'shot') await onShot(a[0], await app.screenshot());
    }
}

const execFileP = promisify(execFile);

// kidney-run on a script's text; -> its standard output's lines.
export async function kidneyRun(args, script) {
    const file = path.join(paths.out, `script-${process.pid}-${Date.now()}.txt`);
    await fs.mkdir(paths.out, {recursive: true});
    await fs.writeFile(file, script);
    try {
        const {stdout} = await execFileP(paths.kidneyRun,
                                         ['--package', paths.package, ...args, '--script', file],
                                         {maxBuffer: 64 << 20});
        return stdout.split('\n').filter((l, i, all) => i < all.length - 1 || l !== '');
    } finally {
        await fs.rm(file, {force: true});
    }
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
