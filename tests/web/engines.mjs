// The three browser engines of the tests, behind one small driver each: Chromium (puppeteer's
// DevTools protocol), Firefox ESR (puppeteer over WebDriver BiDi) and WebKit (WebKitGTK's
// MiniBrowser driven by WebKitWebDriver, the W3C WebDriver protocol, under a private Xvfb).
// Only the systems' own browsers are used; none is downloaded.
//
// A driver: goto(url), evaluate(fn, ...args) (fn's source runs in the page; its promise is
// awaited), click(selector), tapAt(x, y) (CSS pixels), screenshot() (PNG of the viewport),
// close(). `available(engine)` says why an engine cannot run here, or null.

import {spawn} from 'node:child_process';
import {existsSync} from 'node:fs';
import puppeteer from 'puppeteer-core';

import {paths, sleep, stage} from './harness.mjs';

export const engines = {
    chromium: {binary: paths.chromium},
    firefox: {binary: process.env.FIREFOX ?? '/usr/bin/firefox-esr'},
    webkit: {binary: process.env.MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
             driver: process.env.WEBKIT_DRIVER ?? '/usr/bin/WebKitWebDriver'},
};

export function available(name) {
    const e = engines[name];
    for (const file of [e.binary, e.driver, name === 'webkit' ? '/usr/bin/Xvfb' : null]) {
        if (file && !existsSync(file)) return `${file} is missing`;
    }
    return null;
}

export async function openEngine(name) {
    if (name === 'webkit') return WebKitDriver.start();
    const browser = await puppeteer.launch(name === 'firefox' ? {
        browser: 'firefox',
        executablePath: engines.firefox.binary,
        headless: true,
        extraPrefsFirefox: {'media.autoplay.blocking_policy': 2},  // sound only after a gesture
    } : {
        executablePath: engines.chromium.binary,
        headless: true,
        args: ['--no-sandbox', '--autoplay-policy=user-gesture-required', '--mute-audio'],
    });
    const page = await browser.newPage();
    await setViewport(page, name);
    return new PuppeteerDriver(browser, page);
}

// The page's viewport at the stage's size. puppeteer sends a screen-orientation override with
// it, which an older Firefox ESR does not know (Debian 12 without its security updates has 140):
// there the viewport itself is still set, and the page is waited for until it has that size.
async function setViewport(page, name) {
    const size = {width: stage.width, height: stage.height};
    try {
        await page.setViewport({...size, deviceScaleFactor: 1});
    } catch (e) {
        if (name !== 'firefox' || !/unknown command emulation\.setScreenOrientationOverride/.test(e.message)) {
            throw e;
        }
        await page.waitForFunction((w, h) => window.innerWidth === w && window.innerHeight === h,
                                   {timeout: 10000}, size.width, size.height);
    }
}

class PuppeteerDriver {
    constructor(browser, page) {
        this.browser = browser;
        this.page = page;
        this.lines = [];
        page.on('console', (m) => {
            if (m.type() === 'log') this.lines.push(m.text());
        });
    }
    goto(url) {
        return this.page.goto(url);
    }
    evaluate(fn, ...args) {
        return this.page.evaluate(fn, ...args);
    }
    async click(selector) {
        await (await this.page.waitForSelector(selector)).click();
    }
    tapAt(x, y) {
        return this.page.mouse.click(x, y);
    }
    screenshot() {
        return this.page.screenshot({type: 'png'});
    }
    close() {
        return this.browser.close();
    }
}

// ---- WebKit: a W3C WebDriver session of WebKitWebDriver, over HTTP.

function startProcess(file, args, env) {
    const child = spawn(file, args, {env: {...process.env, ...env}, stdio: ['ignore', 'pipe', 'pipe']});
    let output = '';
    child.stdout.on('data', (d) => { output += d; });
    child.stderr.on('data', (d) => { output += d; });
    child.output = () => output;
    return child;
}

async function startXvfb() {
    const xvfb = spawn('/usr/bin/Xvfb', ['-displayfd', '1', '-screen', '0', '1600x1200x24', '-nolisten', 'tcp'],
                       {stdio: ['ignore', 'pipe', 'ignore']});
    const display = await new Promise((resolve, reject) => {
        let text = '';
        xvfb.stdout.on('data', (d) => {
            text += d;
            if (text.includes('\n')) resolve(`:${text.trim()}`);
        });
        xvfb.on('exit', () => reject(new Error('Xvfb ended at its start')));
    });
    return {xvfb, display};
}

class WebKitDriver {
    static async start() {
        const {xvfb, display} = await startXvfb();
        const port = 4400 + Math.floor(Math.random() * 1000);
        const driver = startProcess(engines.webkit.driver, [`--port=${port}`], {DISPLAY: display});
        const self = new WebKitDriver(xvfb, driver, `http://127.0.0.1:${port}`);
        for (let i = 0; ; i++) {
            try {
                const status = await fetch(`${self.base}/status`);
                if (status.ok) break;
            } catch {
                // not listening yet
            }
            if (i > 100) {
                await self.close();
                throw new Error(`WebKitWebDriver did not start: ${driver.output()}`);
            }
            await sleep(100);
        }
        const session = await self.command('POST', '/session', {capabilities: {alwaysMatch: {
            'webkitgtk:browserOptions': {binary: engines.webkit.binary, args: ['--automation']},
        }}});
        self.session = session.sessionId;
        await self.fitViewport();
        return self;
    }

    constructor(xvfb, driver, base) {
        this.xvfb = xvfb;
        this.driver = driver;
        this.base = base;
        this.session = null;
        this.lines = [];  // WebDriver reads no console: the page's own trace is fetched instead
    }

    async command(method, path, body) {
        const url = this.session && path !== '/session' ? `${this.base}/session/${this.session}${path}` : `${this.base}${path}`;
        const response = await fetch(url, {method, headers: {'Content-Type': 'application/json'},
                                           body: body === undefined ? undefined : JSON.stringify(body)});
        const answer = await response.json();
        if (!response.ok) throw new Error(`WebDriver ${method} ${path}: ${JSON.stringify(answer.value)}`);
        return answer.value;
    }

    // The window sized so that the page's viewport is the stage's size.
    async fitViewport() {
        let width = stage.width;
        let height = stage.height;
        for (let i = 0; i < 3; i++) {
            await this.command('POST', '/window/rect', {width, height});
            const inner = await this.evaluate(() => [innerWidth, innerHeight]);
            if (inner[0] === stage.width && inner[1] === stage.height) return;
            width += stage.width - inner[0];
            height += stage.height - inner[1];
        }
    }

    goto(url) {
        return this.command('POST', '/url', {url});
    }

    evaluate(fn, ...args) {
        return this.command('POST', '/execute/async', {
            script: `const done = arguments[arguments.length - 1];
                     Promise.resolve((${fn}).apply(null, Array.from(arguments).slice(0, -1)))
                         .then(done, (e) => done({__error: String(e)}));`,
            args,
        }).then((v) => {
            if (v && v.__error) throw new Error(v.__error);
            return v;
        });
    }

    async click(selector) {
        for (let i = 0; i < 200; i++) {
            const shown = await this.evaluate((s) => {
                const e = document.querySelector(s);
                return !!e && !e.hidden && e.getBoundingClientRect().width > 0;
            }, selector);
            if (shown) break;
            await sleep(100);
        }
        const element = await this.command('POST', '/element', {using: 'css selector', value: selector});
        await this.command('POST', `/element/${Object.values(element)[0]}/click`, {});
    }

    tapAt(x, y) {
        return this.command('POST', '/actions', {actions: [{
            type: 'pointer', id: 'finger', parameters: {pointerType: 'mouse'},
            actions: [{type: 'pointerMove', duration: 0, x: Math.round(x), y: Math.round(y)},
                      {type: 'pointerDown', button: 0}, {type: 'pointerUp', button: 0}],
        }]});
    }

    async screenshot() {
        return Buffer.from(await this.command('GET', '/screenshot'), 'base64');
    }

    async close() {
        try {
            if (this.session) await this.command('DELETE', '');
        } catch {
            // the browser went already
        }
        this.driver.kill();
        this.xvfb.kill();
    }
}
