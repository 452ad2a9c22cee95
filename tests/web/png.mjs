// PNG reading (8-bit grey, RGB, RGBA, grey+alpha; not interlaced: what libpng and Chromium
// write here) and the comparison of two pictures of the stage.

import zlib from 'node:zlib';

const channelsOf = {0: 1, 2: 3, 4: 2, 6: 4};

// -> {width, height, rgba: Uint8Array}
export function readPng(buffer) {
    const signature = '89504e470d0a1a0a';
    if (buffer.subarray(0, 8).toString('hex') !== signature) throw new Error('not a PNG file');
    let width = 0, height = 0, depth = 0, type = 0, interlace = 0;
    const data = [];
    for (let at = 8; at + 8 <= buffer.length;) {
        const length = buffer.readUInt32BE(at);
        const kind = buffer.toString('latin1', at + 4, at + 8);
        const body = buffer.subarray(at + 8, at + 8 + length);
        if (kind === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            depth = body[8];
            type = body[9];
            interlace = body[12];
        } else if (kind === 'IDAT') {
            data.push(body);
        } else if (kind === 'IEND') {
            break;
        }
        at += 12 + length;
    }
    const channels = channelsOf[type];
    if (depth !== 8 || !channels || interlace) {
        throw new Error(`PNG kind not read here (depth ${depth}, colour type ${type})`);
    }
    const raw = zlib.inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const pixels = new Uint8Array(stride * height);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        const out = pixels.subarray(y * stride, (y + 1) * stride);
        const up = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : null;
        for (let i = 0; i < stride; ++i) {
            const a = i >= channels ? out[i - channels] : 0;
            const b = up ? up[i] : 0;
            const c = up && i >= channels ? up[i - channels] : 0;
            let v = line[i];
            if (filter === 1) v += a;
            else if (filter === 2) v += b;
            else if (filter === 3) v += (a + b) >> 1;
            else if (filter === 4) {
                const p = a + b - c;
                const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
                v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            out[i] = v & 255;
        }
    }
    const rgba = new Uint8Array(width * height * 4);
    for (let p = 0; p < width * height; ++p) {
        const s = pixels.subarray(p * channels, (p + 1) * channels);
        const grey = channels <= 2;
        rgba[p * 4] = s[0];
        rgba[p * 4 + 1] = grey ? s[0] : s[1];
        rgba[p * 4 + 2] = grey ? s[0] : s[2];
        rgba[p * 4 + 3] = channels === 4 ? s[3] : channels === 2 ? s[1] : 255;
    }
    return {width, height, rgba};
}

// Two opaque pictures of the same size, compared channel by channel (alpha composited on
// white first, as the page shows them): the mean absolute difference (0-255) and the share
// of pixels where some channel differs by more than `far`.
export function comparePictures(a, b, far = 64) {
    if (a.width !== b.width || a.height !== b.height) {
        throw new Error(`sizes differ: ${a.width}x${a.height} against ${b.width}x${b.height}`);
    }
    const n = a.width * a.height;
    let sum = 0, farPixels = 0;
    for (let p = 0; p < n; ++p) {
        let worst = 0;
        for (let c = 0; c < 3; ++c) {
            const d = Math.abs(onWhite(a.rgba, p, c) - onWhite(b.rgba, p, c));
            sum += d;
            if (d > worst) worst = d;
        }
        if (worst > far) ++farPixels;
    }
    return {mean: sum / (n * 3), farShare: farPixels / n};
}

function onWhite(rgba, p, c) {
    const alpha = rgba[p * 4 + 3];
    return (rgba[p * 4 + c] * alpha + 255 * (255 - alpha)) / 255;
}

// {width, height, rgba} -> a PNG (RGBA, 8 bits, no filter).
export function writePng({width, height, rgba}) {
    const crcTable = new Int32Array(256).map((_, n) => {
        let c = n;
        for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        return c;
    });
    const crc = (bytes) => {
        let c = -1;
        for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
        return (c ^ -1) >>> 0;
    };
    const chunk = (kind, body) => {
        const out = Buffer.alloc(12 + body.length);
        out.writeUInt32BE(body.length, 0);
        out.write(kind, 4, 'latin1');
        body.copy(out, 8);
        out.writeUInt32BE(crc(out.subarray(4, 8 + body.length)), 8 + body.length);
        return out;
    };
    const header = Buffer.alloc(13);
    header.writeUInt32BE(width, 0);
    header.writeUInt32BE(height, 4);
    header[8] = 8;
    header[9] = 6;
    const raw = Buffer.alloc((width * 4 + 1) * height);
    for (let y = 0; y < height; y++) {
        Buffer.from(rgba.buffer, rgba.byteOffset + y * width * 4, width * 4).copy(raw, y * (width * 4 + 1) + 1);
    }
    return Buffer.concat([Buffer.from('89504e470d0a1a0a', 'hex'), chunk('IHDR', header),
                          chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

// The part {x, y, width, height} (CSS pixels, rounded) of a PNG, as a PNG.
export function cropPng(buffer, r) {
    const picture = readPng(buffer);
    const x0 = Math.round(r.x), y0 = Math.round(r.y);
    const width = Math.min(Math.round(r.width), picture.width - x0);
    const height = Math.min(Math.round(r.height), picture.height - y0);
    const rgba = new Uint8Array(width * height * 4);
    for (let y = 0; y < height; y++) {
        rgba.set(picture.rgba.subarray(((y0 + y) * picture.width + x0) * 4, ((y0 + y) * picture.width + x0 + width) * 4),
                 y * width * 4);
    }
    return writePng({width, height, rgba});
}

// Pictures of one size side by side, `gap` pixels apart, on black: one PNG.
export function sideBySide(pictures, gap = 8) {
    const height = Math.max(...pictures.map((p) => p.height));
    const width = pictures.reduce((w, p) => w + p.width, 0) + gap * (pictures.length - 1);
    const rgba = new Uint8Array(width * height * 4);
    for (let i = 3; i < rgba.length; i += 4) rgba[i] = 255;
    let left = 0;
    for (const p of pictures) {
        for (let y = 0; y < p.height; y++) {
            rgba.set(p.rgba.subarray(y * p.width * 4, (y + 1) * p.width * 4), (y * width + left) * 4);
        }
        left += p.width + gap;
    }
    return writePng({width, height, rgba});
}
