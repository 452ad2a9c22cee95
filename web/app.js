// The page around the app: loads the app's module, keeps the canvas at the page's size in
// device pixels, and passes between the browser and the app the animation frames (24 ticks a
// second, paced in the module), taps (pointer events: mouse, touch, pen; one tap per contact),
// the page's visibility (deactivation and activation), the screen wake lock, full screen (asked
// for on the first tap) and the sound (Web Audio pulling the app's mixer, started on the first
// tap).
//
// The page's start before the app's (splash, start screen, checked downloads) is web/boot.js,
// the offline copy web/offline.js, keys, spoken lines and touch marks web/access.js.
//
// Page address options: ?arch=TEXT reports another processor architecture; ?runner=1 loads the
// module and starts no app (scripted sessions); ?events=1 prints the runner's event lines too;
// ?clock=manual runs ticks only through kidney.tick(n); ?nosw=1 makes no offline copy;
// ?compose=webgl|2d|pixels asks for a way of drawing frames on the canvas.
'use strict';

(() => {
    const params = new URLSearchParams(location.search);
    const canvas = document.getElementById('stage');
    const MIX_RATE = 48000;
    const TICK_FRAMES = MIX_RATE / 24;

    const kidney = {
        module: null,
        events: [],
        times: {},  // performance.now() at each event's first time
        titleDrawn: false,
        titleDrawnAt: null,
        framesDrawn: 0,
        ticks: 0,
        audio: { kind: null, context: null, node: null, framesFed: 0, peak: 0 },
        wakeLock: 'not asked',  // then 'held', 'refused' or 'unsupported'
        trace: [],
    };
    window.kidney = kidney;

    function note(name) {
        kidney.events.push(name);
        if (!(name in kidney.times)) {
            kidney.times[name] = performance.now();
        }
        window.dispatchEvent(new CustomEvent('kidney', { detail: name }));
    }

    kidney.note = note;

    function showMessage(id) {
        window.kidneyBoot.fail(id);
    }

    let Module = null;
    let started = false;
    let ended = false;

    // ---- The picture: the module composites each frame on the canvas itself (WebGL, else
    // canvas 2D; ?compose=webgl|2d|pixels asks for one); where it cannot, it leaves an RGBA
    // frame that is put on the canvas here as it is.

    let context2d = null;

    function canvasSize() {
        const ratio = window.devicePixelRatio || 1;
        return [Math.max(1, Math.round(canvas.clientWidth * ratio)),
                Math.max(1, Math.round(canvas.clientHeight * ratio))];
    }

    function fitCanvas() {
        const [width, height] = canvasSize();
        if (width !== Module._kidney_frame_width() || height !== Module._kidney_frame_height()) {
            Module._kidney_resize(width, height);
        }
    }

    const FRAME_PIXELS = 1;  // kidney_frame's answers: a frame waits in kidney_frame_pixels
    const FRAME_SHOWN = 2;   // the frame is on the canvas

    function putPixels() {
        const width = Module._kidney_frame_width();
        const height = Module._kidney_frame_height();
        const pixels = Module._kidney_frame_pixels();
        if (canvas.width !== width || canvas.height !== height) {
            canvas.width = width;
            canvas.height = height;
        }
        context2d = context2d || canvas.getContext('2d', { alpha: false });
        if (!context2d) {
            return;  // the canvas took another context that failed: nothing can be drawn
        }
        const bytes = new Uint8ClampedArray(Module.HEAPU8.buffer, pixels, width * height * 4);
        context2d.putImageData(new ImageData(bytes, width, height), 0, 0);
    }

    function present(drew) {
        if (drew === FRAME_PIXELS) {
            putPixels();
        }
        kidney.framesDrawn++;
        if (!kidney.titleDrawn && Module._kidney_title_reached()) {
            kidney.titleDrawn = true;
            kidney.titleDrawnAt = performance.now();
            window.kidneyBoot.appShown();
            note('title-drawn');
            window.kidneyOffline.start();
        }
    }

    function afterTicks(drew) {
        kidney.ticks = Module._kidney_ticks();
        if ((drew === FRAME_PIXELS || drew === FRAME_SHOWN) && !ended) {
            present(drew);
        }
    }

    function animationFrame(now) {
        if (ended) {
            return;
        }
        requestAnimationFrame(animationFrame);
        if (document.hidden) {
            return;
        }
        fitCanvas();
        afterTicks(Module._kidney_frame(now));
        feedAudio();
    }

    // Where the stage lies on the page, in CSS pixels.
    kidney.stageRect = () => {
        const rect = canvas.getBoundingClientRect();
        const at = Module._kidney_stage_rect() >> 2;
        const [left, top, width, height] = Module.HEAP32.subarray(at, at + 4);
        const scaleX = rect.width / Module._kidney_frame_width();
        const scaleY = rect.height / Module._kidney_frame_height();
        return { x: rect.left + left * scaleX, y: rect.top + top * scaleY,
                 width: width * scaleX, height: height * scaleY };
    };
    // How frames reach the canvas: 'webgl', '2d', 'pixels', or 'none' before the start.
    kidney.compositor = () =>
        ['none', 'webgl', '2d', 'pixels'][Module ? Module._kidney_compositor() : 0];
    kidney.loadsPending = () => (Module && started ? Module._kidney_loads_pending() : 0);
    kidney.mainFrame = () => (Module && started ? Module._kidney_main_frame() : 0);
    kidney.running = () => started && !ended;
    // Whether every pending load has arrived and is ready: the next tick delivers them.
    kidney.loadsReady = () => (Module ? Module._kidney_loads_ready() === kidney.loadsPending() : true);

    // ---- Sound: 48 kHz stereo from the mixer. An audio worklet plays what the page feeds it
    // through its port a little ahead of time; where there is none, a script processor pulls
    // the mixer itself. Until either runs, each tick runs its share of the mix into nothing.

    const audio = kidney.audio;
    const LEAD_FRAMES = 4096;  // mix kept queued ahead of the worklet's playing (85 ms)
    let worklet = null;
    let played = 0;  // frames of the mix the worklet last said it has played

    function mixChunk(frames) {
        if (!started) {
            return new Float32Array(frames * 2);  // the app has not started: silence
        }
        const at = Module._kidney_mix(frames) >> 2;
        const chunk = Module.HEAPF32.slice(at, at + frames * 2);
        let peak = audio.peak;
        for (let i = 0; i < chunk.length; i++) {
            const v = Math.abs(chunk[i]);
            if (v > peak) {
                peak = v;
            }
        }
        audio.peak = peak;
        audio.framesFed += frames;
        return chunk;
    }

    function feedAudio() {
        if (!worklet || audio.context.state !== 'running' || ended || !started) {
            return;
        }
        // What is queued is what was fed less what the worklet has played by its last word: a
        // late word makes it seem more, never less, so the feed never runs ahead of the lead.
        while (audio.framesFed - played < LEAD_FRAMES) {
            const chunk = mixChunk(512);
            worklet.port.postMessage(chunk, [chunk.buffer]);
        }
    }

    function setPulling() {
        if (started) {
            Module._kidney_audio_pulls(audio.context && audio.context.state === 'running' ? 1 : 0);
        }
    }

    function useScriptProcessor(ctx) {
        const step = MIX_RATE / ctx.sampleRate;
        const node = ctx.createScriptProcessor(1024, 0, 2);
        node.onaudioprocess = (event) => {
            const left = event.outputBuffer.getChannelData(0);
            const right = event.outputBuffer.getChannelData(1);
            if (ended || !started) {
                left.fill(0);
                right.fill(0);
                return;
            }
            const frames = Math.ceil(left.length * step);
            const chunk = mixChunk(frames);
            for (let i = 0; i < left.length; i++) {
                const k = Math.min(frames - 1, Math.floor(i * step));
                left[i] = chunk[2 * k];
                right[i] = chunk[2 * k + 1];
            }
        };
        node.connect(ctx.destination);
        audio.node = node;
        audio.kind = 'script';
    }

    async function useWorklet(ctx) {
        await ctx.audioWorklet.addModule('mix-worklet.js');
        const node = new AudioWorkletNode(ctx, 'mix-player', {
            numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2],
        });
        node.port.onmessage = (event) => {
            played = event.data;
            feedAudio();
        };
        node.connect(ctx.destination);
        worklet = node;
        audio.node = node;
        audio.kind = 'worklet';
        feedAudio();
    }

    // Called in a tap, as browsers start sound only in answer to one.
    kidney.startAudio = () => startAudio();
    function startAudio() {
        if (audio.context) {
            if (audio.context.state === 'suspended' && !document.hidden) {
                audio.context.resume().catch(() => {});
            }
            return;
        }
        const AudioContextClass = window.AudioContext || window.webkitAudioContext;
        if (!AudioContextClass) {
            return;
        }
        let ctx;
        try {
            ctx = new AudioContextClass({ sampleRate: MIX_RATE, latencyHint: 'interactive' });
        } catch (e) {
            ctx = new AudioContextClass();
        }
        audio.context = ctx;
        ctx.onstatechange = setPulling;
        ctx.resume().catch(() => {});
        const started_ = () => {
            setPulling();
            note('audio-started');
        };
        if (ctx.audioWorklet && window.AudioWorkletNode) {
            useWorklet(ctx).then(started_, () => {
                useScriptProcessor(ctx);
                started_();
            });
        } else {
            useScriptProcessor(ctx);
            started_();
        }
    }

    // ---- The app runtime's side in the page: keep-awake, full screen, quit.

    let keepAwake = false;
    let wakeLock = null;
    let fullScreenWanted = false;
    let firstTap = true;

    async function holdWakeLock() {
        if (!navigator.wakeLock) {
            kidney.wakeLock = 'unsupported';  // the screen may dim, as the device wants
        }
        if (!keepAwake || wakeLock || document.hidden || !navigator.wakeLock) {
            return;
        }
        try {
            wakeLock = await navigator.wakeLock.request('screen');
            kidney.wakeLock = 'held';
            wakeLock.addEventListener('release', () => { wakeLock = null; });
        } catch (e) {
            wakeLock = null;  // refused (battery saver, no permission): the screen may dim
            kidney.wakeLock = 'refused';
        }
    }

    function enterFullScreen() {
        const root = document.documentElement;
        const request = root.requestFullscreen || root.webkitRequestFullscreen;
        if (!fullScreenWanted || document.fullscreenElement || document.webkitFullscreenElement ||
            !request) {
            return;
        }
        const done = () => {
            if (screen.orientation && screen.orientation.lock) {
                screen.orientation.lock('landscape').catch(() => {});
            }
        };
        try {
            const asked = request.call(root, { navigationUI: 'hide' });
            if (asked && asked.then) {
                asked.then(done, () => {});
            }
        } catch (e) {
            // not allowed here (an embedding frame): the page stays as it is
        }
    }

    const page = {
        started() {},  // replaced while the app starts
        event(line) {
            window.kidneyAccess.event(line);
            if (line.startsWith('frame ')) {
                window.kidneyOffline.screenChanged();
            }
        },
        setKeepAwake(on) {
            keepAwake = on;
            if (on) {
                holdWakeLock();
            } else if (wakeLock) {
                wakeLock.release().catch(() => {});
                wakeLock = null;
            }
        },
        setFullScreen(on) {
            fullScreenWanted = on;
            if (!on && document.fullscreenElement && document.exitFullscreen) {
                document.exitFullscreen().catch(() => {});
            }
        },
        quit() {
            ended = true;
            console.log('# quit');
            if (audio.context) {
                audio.context.suspend().catch(() => {});
            }
            page.setKeepAwake(false);
            context2d = null;
            canvas.width = 1;  // a plain page with a way back in
            showMessage('ended');
            note('quit');
        },
    };

    // ---- Input and the page's lifecycle.

    const touching = new Set();  // the touches down now: a second one is a pinch, not a tap
    const lifted = (event) => touching.delete(event.pointerId);
    canvas.addEventListener('pointerup', lifted);
    canvas.addEventListener('pointercancel', lifted);
    canvas.addEventListener('pointerdown', (event) => {
        if (!started || (event.pointerType === 'mouse' && event.button !== 0)) {
            return;
        }
        if (event.pointerType === 'touch') {
            touching.add(event.pointerId);
            if (touching.size > 1) {
                return;
            }
        }
        event.preventDefault();
        startAudio();
        if (firstTap) {
            firstTap = false;
            enterFullScreen();
        }
        if (ended) {
            return;
        }
        const rect = canvas.getBoundingClientRect();
        const x = (event.clientX - rect.left) * Module._kidney_frame_width() / rect.width;
        const y = (event.clientY - rect.top) * Module._kidney_frame_height() / rect.height;
        Module._kidney_tap(x, y);
        feedAudio();  // a sound the tap started goes out without waiting for the next frame
    });
    kidney.afterTap = () => {
        startAudio();
        feedAudio();
    };
    // Some browsers let sound start only as a touch ends.
    canvas.addEventListener('pointerup', () => {
        if (started && audio.context) {
            startAudio();
        }
    });
    document.getElementById('ended').addEventListener('pointerdown', () => location.reload());
    canvas.addEventListener('contextmenu', (event) => event.preventDefault());

    document.addEventListener('visibilitychange', () => {
        if (!started || ended) {
            return;
        }
        if (document.hidden) {
            note('deactivate');
            Module._kidney_set_active(0);
            if (audio.context) {
                audio.context.suspend().catch(() => {});
            }
        } else {
            note('activate');
            Module._kidney_set_active(1);
            if (audio.context) {
                audio.context.resume().catch(() => {});
            }
            holdWakeLock();
        }
    });

    // Back in the page from the back/forward cache: as after an activation, or, where the
    // hiding quit the app (architecture "ARM"), afresh.
    window.addEventListener('pageshow', (event) => {
        if (!event.persisted) {
            return;
        }
        note('restored');
        if (ended) {
            location.reload();
        }
    });

    // ---- Start.

    // Starts the app; resolves once its main movie plays (false when it could not start).
    function startApp() {
        const arch = params.get('arch');
        if (arch !== null) {
            const bytes = new TextEncoder().encode(arch);
            Module.HEAPU8.set(bytes, Module._kidney_text(bytes.length));
        }
        const manual = params.get('clock') === 'manual';
        const flags = (params.has('events') ? 1 : 0) | (manual ? 2 : 0);
        const [width, height] = canvasSize();
        const playing = new Promise((resolve) => { page.started = resolve; });
        if (Module._kidney_start(width, height, flags) !== 0) {
            return Promise.resolve(false);
        }
        return playing.then((ok) => {
            if (!ok) {
                return false;
            }
            started = true;
            setPulling();
            note('started');
            if (manual) {
                kidney.tick = (n = 1) => {
                    fitCanvas();
                    afterTicks(Module._kidney_tick(n));
                    feedAudio();
                    return kidney.ticks;
                };
                afterTicks(Module._kidney_tick(0));
            } else {
                requestAnimationFrame(animationFrame);
            }
            return true;
        });
    }

    async function main() {
        const boot = window.kidneyBoot;
        if (!boot.styled()) {
            // Without its style sheet the canvas would size itself by its own pixels and grow
            // every frame: say so once instead.
            boot.fail('no-style', 'the page\'s style sheet (page.css) does not apply: the server ' +
                      'sends it wrongly or its Content-Security-Policy blocks it (docs/hosting.md)');
            note('start-failed');
            return;
        }
        if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
            showMessage('no-wasm');
            return;
        }
        Module = await boot.createModule({
            page,
            canvas,
            compose: params.get('compose'),
            print: (line) => {
                console.log(line);
                // The last lines kept for drivers that cannot read the console (WebDriver).
                kidney.trace.push(line);
                if (kidney.trace.length > 4000) {
                    kidney.trace.splice(0, 1000);
                }
            },
            printErr: (line) => console.warn(line),
        });
        kidney.module = Module;
        note('ready');
        if (params.has('runner')) {
            return;
        }
        await boot.startTapped(startAudio);
        if (!(await startApp())) {
            showMessage('start-failed');
            note('start-failed');
        }
    }

    main().catch((error) => {
        console.error('kidney-web: ' + (error && error.message ? error.message : error));
        showMessage('start-failed');
        note('start-failed');
    });
})();
