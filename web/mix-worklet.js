// The audio worklet that plays the app's mix: interleaved stereo chunks at 48 kHz posted by the
// page, played in order (resampled when the output runs at another rate), silence when none is
// queued. Every few render quanta it tells the page how many frames of the mix it has played
// in all, so the page keeps it fed a little ahead (a count, not a level: reports that pile up
// while the page is busy never make it feed twice).
'use strict';

const MIX_RATE = 48000;
const REPORT_FRAMES = 512;

class MixPlayer extends AudioWorkletProcessor {
    constructor() {
        super();
        this.chunks = [];
        this.position = 0;  // in frames of the mix, into the first chunk
        this.consumed = 0;  // frames of the mix played in all
        this.step = MIX_RATE / sampleRate;
        this.sinceReport = 0;
        this.port.onmessage = (event) => this.chunks.push(event.data);
    }

    // The frame `offset` frames after the first chunk's start, channel `channel`; 0 past the end.
    sample(offset, channel) {
        for (const chunk of this.chunks) {
            const frames = chunk.length / 2;
            if (offset < frames) {
                return chunk[2 * offset + channel];
            }
            offset -= frames;
        }
        return 0;
    }

    process(inputs, outputs) {
        const out = outputs[0];
        const left = out[0];
        const right = out[1] || out[0];
        for (let i = 0; i < left.length; i++) {
            while (this.chunks.length && this.position >= this.chunks[0].length / 2) {
                const frames = this.chunks[0].length / 2;
                this.position -= frames;
                this.consumed += frames;
                this.chunks.shift();
            }
            if (!this.chunks.length) {
                left[i] = 0;
                right[i] = 0;
                this.position = 0;
                continue;
            }
            const at = Math.floor(this.position);
            const t = this.position - at;
            const chunk = this.chunks[0];
            let l = chunk[2 * at] || 0;
            let r = chunk[2 * at + 1] || 0;
            if (t > 0) {
                l += (this.sample(at + 1, 0) - l) * t;
                r += (this.sample(at + 1, 1) - r) * t;
            }
            left[i] = l;
            right[i] = r;
            this.position += this.step;
        }
        this.sinceReport += left.length;
        if (this.sinceReport >= REPORT_FRAMES) {
            this.sinceReport = 0;
            this.port.postMessage(this.consumed + Math.floor(this.position));
        }
        return true;
    }
}

registerProcessor('mix-player', MixPlayer);
