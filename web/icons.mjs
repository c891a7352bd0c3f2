// Draws the game's icon: a ragdoll tumbling over the grass under the sky,
// the way the yard looks. One drawing, written as icon.svg and rasterised
// (4x4 samples a pixel) into icon-192.png and icon-512.png, so that every
// build writes the same bytes. The figure stays within the middle 70% of
// the square: a launcher that crops the icon to a circle keeps all of it.
// Nothing but Node's own modules.
//
//   node web/icons.mjs FOLDER
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { deflateSync } from 'node:zlib';

// On a 100 x 100 square, y down. Painted in order.
const sky = '#9fd8f5', sun = '#fff3b0', hill = '#a9dcaa', grass = '#5db54a', soil = '#8a5a3b', figure = '#2f3b52';
const shapes = [
    { rect: [0, 0, 100, 100], fill: sky },
    { circle: [78, 20, 10], fill: sun },
    { circle: [22, 128, 56], fill: hill },
    { rect: [0, 82, 100, 4], fill: grass },
    { rect: [0, 86, 100, 14], fill: soil },
    // The ragdoll: a head, a body and two-part limbs, flopping.
    { circle: [37.5, 26, 7.5], fill: figure },
    { capsule: [44, 40, 54, 58, 6.5], fill: figure },
    { capsule: [45, 43, 33, 50, 3.4], fill: figure },
    { capsule: [33, 50, 27, 61, 3.1], fill: figure },
    { capsule: [48, 42, 60, 35, 3.4], fill: figure },
    { capsule: [60, 35, 71, 40, 3.1], fill: figure },
    { capsule: [52, 58, 45, 70, 4], fill: figure },
    { capsule: [45, 70, 49, 80, 3.6], fill: figure },
    { capsule: [56, 57, 66, 66, 4], fill: figure },
    { capsule: [66, 66, 70, 77, 3.6], fill: figure },
];

function svg() {
    const body = shapes.map((s) => {
        if (s.rect) {
            const [x, y, w, h] = s.rect;
            return `<rect x="${x}" y="${y}" width="${w}" height="${h}" fill="${s.fill}"/>`;
        }
        if (s.circle) {
            const [x, y, r] = s.circle;
            return `<circle cx="${x}" cy="${y}" r="${r}" fill="${s.fill}"/>`;
        }
        const [x1, y1, x2, y2, r] = s.capsule;
        return `<line x1="${x1}" y1="${y1}" x2="${x2}" y2="${y2}" stroke="${s.fill}" stroke-width="${2 * r}" ` +
               `stroke-linecap="round"/>`;
    });
    return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100" width="512" height="512">\n` +
           body.map((l) => `  ${l}\n`).join('') + `</svg>\n`;
}

function inside(s, x, y) {
    if (s.rect) {
        const [rx, ry, w, h] = s.rect;
        return x >= rx && x < rx + w && y >= ry && y < ry + h;
    }
    if (s.circle) {
        const [cx, cy, r] = s.circle;
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r;
    }
    const [x1, y1, x2, y2, r] = s.capsule;
    const dx = x2 - x1, dy = y2 - y1;
    const t = Math.max(0, Math.min(1, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)));
    return (x - x1 - t * dx) ** 2 + (y - y1 - t * dy) ** 2 <= r * r;
}

const rgb = (hex) => [1, 3, 5].map((k) => parseInt(hex.slice(k, k + 2), 16));

function raster(size) {
    const n = 4; // samples a side
    const px = Buffer.alloc(size * size * 3);
    const colours = shapes.map((s) => rgb(s.fill));
    for (let j = 0; j < size; ++j) {
        for (let i = 0; i < size; ++i) {
            const sum = [0, 0, 0];
            for (let sj = 0; sj < n; ++sj) {
                for (let si = 0; si < n; ++si) {
                    const x = ((i + (si + 0.5) / n) * 100) / size, y = ((j + (sj + 0.5) / n) * 100) / size;
                    let c = colours[0];
                    for (let k = shapes.length - 1; k > 0; --k) {
                        if (inside(shapes[k], x, y)) {
                            c = colours[k];
                            break;
                        }
                    }
                    sum[0] += c[0];
                    sum[1] += c[1];
                    sum[2] += c[2];
                }
            }
            const o = (j * size + i) * 3;
            for (let c = 0; c < 3; ++c) px[o + c] = Math.round(sum[c] / (n * n));
        }
    }
    return px;
}

const crcTable = Array.from({ length: 256 }, (_, k) => {
    let c = k;
    for (let b = 0; b < 8; ++b) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
});
function crc32(buf) {
    let c = 0xffffffff;
    for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, 'latin1');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
    return Buffer.concat([head, data, crc]);
}
// An 8-bit RGB PNG, each row filtered with "none".
function png(size, px) {
    const ihdr = Buffer.alloc(13);
    ihdr.writeUInt32BE(size, 0);
    ihdr.writeUInt32BE(size, 4);
    ihdr[8] = 8; // bits per channel
    ihdr[9] = 2; // RGB
    const rows = Buffer.alloc(size * (size * 3 + 1));
    for (let j = 0; j < size; ++j) px.copy(rows, j * (size * 3 + 1) + 1, j * size * 3, (j + 1) * size * 3);
    return Buffer.concat([
        Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
        chunk('IHDR', ihdr),
        chunk('IDAT', deflateSync(rows, { level: 9 })),
        chunk('IEND', Buffer.alloc(0)),
    ]);
}

const folder = process.argv[2];
if (!folder) {
    console.error('usage: node web/icons.mjs FOLDER');
    process.exit(2);
}
mkdirSync(folder, { recursive: true });
writeFileSync(join(folder, 'icon.svg'), svg());
for (const size of [192, 512]) writeFileSync(join(folder, `icon-${size}.png`), png(size, raster(size)));
