/* Reads an uncompressed 8-bit BMP into 0xRRGGBB pixels, top row first. Enough for the skull the
 * build makes; the baseline draws from it and the watcher checks the screen against it. */
#ifndef KIKEN_BENCH_BMP8_H
#define KIKEN_BENCH_BMP8_H

#include <stdio.h>
#include <stdlib.h>

static unsigned bmp8_u32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | (unsigned)p[3] << 24; }
static unsigned bmp8_u16(const unsigned char* p) { return p[0] | p[1] << 8; }

/* Returns malloc'd width*height pixels, or NULL with a message on stderr. */
static unsigned* bmp8_read(const char* path, int* width, int* height) {
    FILE* f = fopen(path, "rb");
    if (!f) {
        perror(path);
        return NULL;
    }
    unsigned char buf[1 << 16];
    size_t n = fread(buf, 1, sizeof buf, f);
    fclose(f);
    if (n < 54 || buf[0] != 'B' || buf[1] != 'M') goto bad;
    unsigned offset = bmp8_u32(buf + 10), info = bmp8_u32(buf + 14);
    int w = (int)bmp8_u32(buf + 18), h = (int)bmp8_u32(buf + 22);
    unsigned bits = bmp8_u16(buf + 28), compression = bmp8_u32(buf + 30), used = bmp8_u32(buf + 46);
    int bottom_up = h > 0;
    if (h < 0) h = -h;
    if (bits != 8 || compression != 0 || w <= 0 || w > 1024 || h > 1024) goto bad;
    if (used == 0 || used > 256) used = 256;
    unsigned stride = ((unsigned)w + 3) & ~3u;
    if (14 + info + used * 4 > n || offset + stride * (unsigned)h > n) goto bad;
    const unsigned char* palette = buf + 14 + info;
    unsigned* pixels = malloc(sizeof *pixels * (size_t)w * (size_t)h);
    if (!pixels) goto bad;
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = buf + offset + stride * (unsigned)(bottom_up ? h - 1 - y : y);
        for (int x = 0; x < w; ++x) {
            unsigned i = row[x] < used ? row[x] : 0;
            const unsigned char* c = palette + 4 * i; /* blue, green, red, reserved */
            pixels[y * w + x] = (unsigned)c[2] << 16 | (unsigned)c[1] << 8 | c[0];
        }
    }
    *width = w;
    *height = h;
    return pixels;
bad:
    fprintf(stderr, "%s: not an uncompressed 8-bit BMP\n", path);
    return NULL;
}

#endif
