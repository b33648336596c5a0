/* The warning screen's first picture written directly on libwayland, wl_shm, fontconfig and
 * FreeType, without the class library: the yardstick for kiken's first frame on Wayland, as
 * baseline.c is on X11. A maximized window, black at alpha 200 with the labels and the skull,
 * painted once; it then waits to be stopped (the bench stops it once painted). With -c it
 * counts down as the warning screen does, repainting only the counter's box once a second, down
 * to 0: the yardstick for what counting costs a compositor.
 * Usage: baseline_wayland [-c] SKULL.BMP */
#define _GNU_SOURCE
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

#include "bmp8.h"
#include "layout.h"
#include "xdg-shell-client-protocol.h"

/* Paints the warning screen once into shared memory that the compositor reads, and with -c then
   redraws the counter each second. main binds the globals, commits a surface without a buffer and
   waits for the configure events that bring the size; the first painting happens in the loop after
   that. The listeners do little more than record state in the static variables, and the loop acts
   on it. The single buffer is shared with the compositor, so the countdown writes to it again only
   after its release. */
#define ALPHA 200

static struct wl_compositor* compositor;
static struct wl_shm* shm;
static struct xdg_wm_base* wm_base;
static struct wl_surface* surface;
static struct xdg_toplevel* toplevel;
/* The size stays 0 until the compositor suggests one, and the loop does not paint before then. */
static int width, height, configured, painted;
static const char* skull_path;
/* Kept for the countdown: the picture, its buffer (busy until the compositor releases it) and
 * the counter's face. */
static uint32_t* pixels;
static struct wl_buffer* buffer;
/* Set by present and cleared by the release event; repaint_counter may run only while it is 0. */
static int buffer_busy;
static FT_Library ft;
static FT_Face counter_face;
static char counter[16] = "30";

static void buffer_release(void* data, struct wl_buffer* b) {
    (void)data;
    (void)b;
    buffer_busy = 0;
}
static const struct wl_buffer_listener buffer_listener = {.release = buffer_release};

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
    (void)data;
    (void)version;
    /* The compositor is bound at version 4 because wl_surface_damage_buffer, which present uses,
       first exists there. Globals with other names are skipped, and main checks that all three
       were found. */
    if (strcmp(interface, wl_compositor_interface.name) == 0)
        compositor = wl_registry_bind(registry, name, &wl_compositor_interface, 4);
    else if (strcmp(interface, wl_shm_interface.name) == 0)
        shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
    else if (strcmp(interface, xdg_wm_base_interface.name) == 0)
        wm_base = wl_registry_bind(registry, name, &xdg_wm_base_interface, 1);
}
static void global_remove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}
static const struct wl_registry_listener registry_listener = {.global = global,
                                                              .global_remove = global_remove};

static void ping(void* data, struct xdg_wm_base* base, uint32_t serial) {
    (void)data;
    /* Returns the same serial; a client that does not answer may be treated as hung. */
    xdg_wm_base_pong(base, serial);
}
static const struct xdg_wm_base_listener wm_base_listener = {.ping = ping};

static void toplevel_configure(void* data, struct xdg_toplevel* t, int32_t w, int32_t h,
                               struct wl_array* states) {
    (void)data;
    (void)t;
    (void)states;
    /* A zero size leaves the choice to the client, so the last known size is kept. */
    if (w > 0 && h > 0) width = w, height = h;
}
static void toplevel_close(void* data, struct xdg_toplevel* t) {
    (void)data;
    (void)t;
    exit(0);
}
static const struct xdg_toplevel_listener toplevel_listener = {.configure = toplevel_configure,
                                                               .close = toplevel_close};

static void surface_configure(void* data, struct xdg_surface* s, uint32_t serial) {
    (void)data;
    /* A configure has to be acknowledged before a buffer is committed for it. The toplevel's size
       event comes before this one, so width and height are up to date when configured is set. */
    xdg_surface_ack_configure(s, serial);
    configured = 1;
}
static const struct xdg_surface_listener surface_listener = {.configure = surface_configure};

/* The colour at a coverage over what the pixel holds, premultiplied, at the window's alpha. */
static void blend(uint32_t* pixel, unsigned rgb, unsigned coverage) {
    /* Coverage scales the window's alpha: 128 gives 200 * 128 / 255 = 100. */
    unsigned a = ALPHA * coverage / 255, out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        /* For a full channel at coverage 128, s is 100; over a pixel holding 200, the rest adds
           200 * 127 / 255 = 99, making 199. The sum cannot exceed ALPHA, as premultiplied colour
           requires. */
        unsigned s = ((rgb >> shift) & 0xFF) * a / 255, d = (*pixel >> shift) & 0xFF;
        out |= (s + d * (255 - coverage) / 255) << shift;
    }
    *pixel = (uint32_t)ALPHA << 24 | out;
}

/* Both substitution calls must come before the match, which relies on the defaults they fill in.
   The caller owns the face; if none can be opened the program exits. */
static FT_Face open_face(const char* family, int pixel_size) {
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, (const FcChar8*)family);
    FcPatternAddDouble(p, FC_PIXEL_SIZE, pixel_size);
    FcPatternAddString(p, FC_LANG, (const FcChar8*)"ja");
    FcConfigSubstitute(NULL, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result;
    FcPattern* match = FcFontMatch(NULL, p, &result);
    FcChar8* file = NULL;
    int index = 0;
    FT_Face face = NULL;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        /* A font collection holds several faces in one file, and the index selects the matched
           one. */
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        if (FT_New_Face(ft, (const char*)file, index, &face) == 0)
            FT_Set_Pixel_Sizes(face, 0, (FT_UInt)pixel_size);
    }
    /* The file name belongs to the match, so the match is freed only once the face has been
       opened. */
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(p);
    if (!face) {
        fprintf(stderr, "baseline_wayland: no font for %s\n", family);
        exit(1);
    }
    return face;
}

/* Decodes one UTF-8 character and moves the pointer past it. The text must be valid and not at its
   end, since the following bytes are read unchecked. For E5 8D B1 the length is 3 and the lead
   byte keeps 5; adding six bits at a time gives 0x14D, then 0x5371. */
static uint32_t next_char(const char** s) {
    const unsigned char* p = (const unsigned char*)*s;
    uint32_t c = *p;
    int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (n > 1) c &= 0x3F >> (n - 1);
    for (int i = 1; i < n; ++i) c = c << 6 | (p[i] & 0x3F);
    *s += n;
    return c;
}

static void draw_label(FT_Face face, const struct bench_label* l, const char* text) {
    /* The pen counts in 64ths of a pixel, FreeType's unit for advances, so fractions carry over
       from glyph to glyph. */
    int pen = l->left * 64, baseline = l->top + (int)(face->size->metrics.ascender >> 6);
    for (const char* s = text; *s;) {
        /* next_char moves s even when the glyph fails to load, so skipping it cannot loop forever. */
        if (FT_Load_Char(face, next_char(&s), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) continue;
        FT_GlyphSlot g = face->glyph;
        for (unsigned row = 0; row < g->bitmap.rows; ++row)
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                /* bitmap_top is the height of the glyph's top row above the baseline, hence the
                   subtraction, while rows count downwards. */
                int x = (pen >> 6) + g->bitmap_left + (int)col, y = baseline - g->bitmap_top + (int)row;
                unsigned coverage = g->bitmap.buffer[row * (unsigned)g->bitmap.pitch + col];
                /* Glyphs may reach past the window's edge; without these bounds they would write
                   outside the mapping or into a neighbouring row. */
                if (coverage && x >= 0 && y >= 0 && x < width && y < height)
                    blend(&pixels[y * width + x], l->rgb, coverage);
            }
        pen += (int)g->advance.x;
    }
}

/* Attach and damage are pending state until the commit applies them together. From then on the
   compositor may read the pixels, so the buffer is marked busy. */
static void present(int x, int y, int w, int h) {
    wl_surface_attach(surface, buffer, 0, 0);
    wl_surface_damage_buffer(surface, x, y, w, h);
    wl_surface_commit(surface);
    buffer_busy = 1;
}

/* Runs once, after the size is known: the mapping and the buffer are never resized. */
static void paint(void) {
    size_t stride = (size_t)width * 4, bytes = stride * (size_t)height;
    int fd = memfd_create("baseline", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, (off_t)bytes) < 0) exit(1);
    pixels = mmap(NULL, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) exit(1);
    /* Black with premultiplied colour is alpha alone, 0xC8000000. */
    for (size_t i = 0; i < (size_t)width * (size_t)height; ++i) pixels[i] = (uint32_t)ALPHA << 24;

    if (FT_Init_FreeType(&ft) != 0) exit(1);
    for (int i = 0; i < LABEL_COUNT; ++i) {
        FT_Face face = open_face(bench_labels[i].family, bench_labels[i].pixel_size);
        draw_label(face, &bench_labels[i], i == COUNTER ? counter : bench_labels[i].text);
        /* The counter's face stays open for repaint_counter; the others are done with. */
        if (i == COUNTER)
            counter_face = face;
        else
            FT_Done_Face(face);
    }
    int w, h;
    unsigned* skull = bmp8_read(skull_path, &w, &h);
    if (!skull) exit(1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned c = skull[y * w + x];
            if (c == SKULL_TRANSPARENT || SKULL_TOP + y >= height || SKULL_LEFT + x >= width) continue;
            uint32_t* pixel = &pixels[(SKULL_TOP + y) * width + SKULL_LEFT + x];
            *pixel = 0;
            /* Full coverage drops whatever lay beneath, so the skull covers any label there: a
               channel of 128 becomes 128 * 200 / 255 = 100. */
            blend(pixel, c, 255);
        }
    free(skull);

    struct wl_shm_pool* pool = wl_shm_create_pool(shm, fd, (int32_t)bytes);
    buffer = wl_shm_pool_create_buffer(pool, 0, width, height, (int32_t)stride, WL_SHM_FORMAT_ARGB8888);
    wl_buffer_add_listener(buffer, &buffer_listener, NULL);
    /* The buffer keeps the pool's memory alive, and the mapping outlasts the descriptor, so both
       handles can go now. */
    wl_shm_pool_destroy(pool);
    close(fd);
    present(0, 0, width, height);
    painted = 1;
}

/* Only the counter changes each second; its box is wide enough for any two digits. */
static void repaint_counter(void) {
    const struct bench_label* l = &bench_labels[COUNTER];
    int w = l->width * 2, h = l->height + 4;
    /* Restores the plain background first, because blending over the old digits would leave them
       showing. The bounds keep the box inside the mapping. */
    for (int y = l->top; y < l->top + h && y < height; ++y)
        for (int x = l->left; x < l->left + w && x < width; ++x) pixels[y * width + x] = (uint32_t)ALPHA << 24;
    draw_label(counter_face, l, counter);
    present(l->left, l->top, w, h);
}

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

int main(int argc, char** argv) {
    int counting = argc == 3 && strcmp(argv[1], "-c") == 0;
    if (argc != 2 && !counting) {
        fprintf(stderr, "usage: baseline_wayland [-c] SKULL.BMP\n");
        return 2;
    }
    skull_path = argv[argc - 1];
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "baseline_wayland: no compositor\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    /* Waits until the compositor has announced its globals, so the check below sees the result of
       the binding. */
    wl_display_roundtrip(display);
    if (!compositor || !shm || !wm_base) {
        fprintf(stderr, "baseline_wayland: the compositor lacks wl_compositor, wl_shm or xdg_wm_base\n");
        return 1;
    }
    xdg_wm_base_add_listener(wm_base, &wm_base_listener, NULL);
    surface = wl_compositor_create_surface(compositor);
    struct xdg_surface* xdg = xdg_wm_base_get_xdg_surface(wm_base, surface);
    xdg_surface_add_listener(xdg, &surface_listener, NULL);
    toplevel = xdg_surface_get_toplevel(xdg);
    xdg_toplevel_add_listener(toplevel, &toplevel_listener, NULL);
    xdg_toplevel_set_title(toplevel, "危険");
    xdg_toplevel_set_app_id(toplevel, "baseline");
    xdg_toplevel_set_maximized(toplevel);
    /* This commit carries no buffer: it asks for the first configure, and attaching one earlier
       would be a protocol error. */
    wl_surface_commit(surface);
    int seconds = COUNTDOWN_SECONDS, due = 0;
    double next_tick = 0;
    for (;;) {
        while (wl_display_prepare_read(display) != 0) wl_display_dispatch_pending(display);
        /* Sends queued requests before sleeping; otherwise the compositor might never see what the
           loop is waiting on. */
        wl_display_flush(display);
        /* No timeout unless a tick is pending, so without -c, or once 0 is reached, the loop
           sleeps until an event arrives. */
        int ms = -1;
        if (counting && painted && seconds > 0) {
            ms = (int)((next_tick - now()) * 1000) + 1;
            if (ms < 0) ms = 0;
        }
        struct pollfd p = {wl_display_get_fd(display), POLLIN, 0};
        /* Each successful prepare_read must end in a read or a cancel, so the timeout branch
           cancels. */
        if (poll(&p, 1, ms) > 0) {
            if (wl_display_read_events(display) < 0) return 1;
        } else {
            wl_display_cancel_read(display);
        }
        if (wl_display_dispatch_pending(display) < 0) return 1;
        if (configured && !painted && width > 0) {
            paint();
            /* Counting starts from the finished painting, not from the program's start. */
            next_tick = now() + 1.0;
        }
        if (counting && painted && seconds > 0 && now() >= next_tick) {
            snprintf(counter, sizeof counter, "%d", --seconds);
            due = 1;
            next_tick += 1.0;
        }
        /* If the buffer is still held, the repaint waits; the release event wakes poll and this
           test runs again. Ticks passed meanwhile merge into one repaint with the newest number. */
        if (due && !buffer_busy) {
            repaint_counter();
            due = 0;
        }
    }
}
