/* The warning screen written directly on Xlib and Xft, without the class library: the yardstick
 * the benchmark holds kiken against. Same window, labels, skull, countdown and notice; nothing
 * more. Usage: baseline SKULL.BMP */
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "bmp8.h"
#include "layout.h"

/* How long the notice waits for a key before the program ends by itself. */
#define NOTICE_SECONDS 5

/* Draws a full-screen black window with labels and a skull, counts down once a second, then shows
   a notice until a key, a click or a timeout ends the program. The whole picture is composed in
   the off-screen pixmap and copied to the window, so an Expose costs a copy and no redrawing. main
   fills the shared fonts, colours and skull before the first paint, then runs one loop that
   handles events, advances the clock and sleeps until the next deadline. Opening the notice ends
   the counting, because the loop tests that window to choose its mode. */
static Display* dpy;
static int scr;
/* notice stays 0 until open_notice runs; the main loop reads a nonzero value as "the countdown is
   over". */
static Window win, notice;
static Pixmap back;
static GC gc;
static XftDraw* back_draw;
static XftFont* fonts[LABEL_COUNT];
static XftColor colors[LABEL_COUNT];
static XImage* skull;
static Pixmap skull_mask;
static int width, height, seconds = COUNTDOWN_SECONDS;
/* Painted before the first tick, so it must spell the same number as COUNTDOWN_SECONDS. */
static char counter[16] = "30";

/* Seconds on the monotonic clock, so setting the system time cannot stretch or shorten the
   countdown. The starting point is arbitrary: use differences. */
static double now(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

/* Xft picks the closest installed font, so a missing family normally yields a substitute; the
   language asks for one that covers Japanese. Failure exits, so callers need no check for NULL. */
static XftFont* open_font(const char* family, double pixel_size) {
    XftFont* f = XftFontOpen(dpy, scr, XFT_FAMILY, XftTypeString, family, XFT_PIXEL_SIZE, XftTypeDouble,
                             pixel_size, FC_LANG, XftTypeString, "ja", NULL);
    if (!f) {
        fprintf(stderr, "baseline: no font for %s\n", family);
        exit(1);
    }
    return f;
}

/* Stores the bytes without their terminator, typed as UTF8_STRING so that readers know the
   encoding. */
static void set_utf8(Window w, const char* name, const char* value) {
    XChangeProperty(dpy, w, XInternAtom(dpy, name, False), XInternAtom(dpy, "UTF8_STRING", False), 8,
                    PropModeReplace, (const unsigned char*)value, (int)strlen(value));
}

/* Replaces the whole list. n may be at most 4, the size of the local array. */
static void set_atoms(Window w, const char* name, const char** values, int n) {
    Atom atoms[4];
    for (int i = 0; i < n; ++i) atoms[i] = XInternAtom(dpy, values[i], False);
    /* Format 32 makes Xlib read an array of longs, whatever their size, and Atom is one; an array
       of 32-bit integers would be misread on a 64-bit machine. */
    XChangeProperty(dpy, w, XInternAtom(dpy, name, False), XA_ATOM, 32, PropModeReplace,
                    (unsigned char*)atoms, n);
}

/* The skull as an image plus a one-bit mask of its non-white pixels: white shows the window. */
static void load_skull(const char* path) {
    int w, h;
    unsigned* rgb = bmp8_read(path, &w, &h);
    if (!rgb) exit(1);
    Visual* visual = DefaultVisual(dpy, scr);
    /* The final 0 lets Xlib work out bytes_per_line from the width and the 32-bit padding, which
       is why the pixel memory is allocated after this call. */
    skull = XCreateImage(dpy, visual, (unsigned)DefaultDepth(dpy, scr), ZPixmap, 0, NULL, (unsigned)w, (unsigned)h,
                         32, 0);
    skull->data = malloc((size_t)skull->bytes_per_line * (size_t)h);
    /* Mask rows are padded to whole bytes: a width of 10 takes 2 bytes. */
    int mask_stride = (w + 7) / 8;
    char* bits = calloc((size_t)mask_stride * (size_t)h, 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned c = rgb[y * w + x];
            XPutPixel(skull, x, y, c); /* the default visual here is 24-bit 0xRRGGBB */
            /* The lowest bit is the leftmost pixel, as XCreateBitmapFromData expects: x = 10 sets
               bit 2 of byte 1, which is 0x04. */
            if (c != SKULL_TRANSPARENT) bits[y * mask_stride + x / 8] |= (char)(1 << (x % 8));
        }
    skull_mask = XCreateBitmapFromData(dpy, win, bits, (unsigned)w, (unsigned)h);
    free(bits);
    free(rgb);
}

/* Draws into the pixmap, not the window; the caller has to copy the result. Xft places text by its
   baseline, so the ascent is added to the label's top. The counter takes its text from the live
   buffer instead of the table. */
static void draw_label(int i) {
    const struct bench_label* l = &bench_labels[i];
    const char* text = i == COUNTER ? counter : l->text;
    XftDrawStringUtf8(back_draw, &colors[i], fonts[i], l->left, l->top + fonts[i]->ascent,
                      (const FcChar8*)text, (int)strlen(text));
}

static void paint_all(void) {
    XSetForeground(dpy, gc, BlackPixel(dpy, scr));
    XFillRectangle(dpy, back, gc, 0, 0, (unsigned)width, (unsigned)height);
    for (int i = 0; i < LABEL_COUNT; ++i) draw_label(i);
    /* Mask coordinates start at the clip origin, so the origin must equal the place where the
       image is put, or the mask would cut the wrong pixels. */
    XSetClipMask(dpy, gc, skull_mask);
    XSetClipOrigin(dpy, gc, SKULL_LEFT, SKULL_TOP);
    XPutImage(dpy, back, gc, skull, 0, 0, SKULL_LEFT, SKULL_TOP, (unsigned)skull->width, (unsigned)skull->height);
    /* The same gc later fills the counter's box and copies to the window; a mask left in place
       would clip those too. */
    XSetClipMask(dpy, gc, None);
}

static void show(int x, int y, int w, int h) { XCopyArea(dpy, back, win, gc, x, y, (unsigned)w, (unsigned)h, x, y); }

/* Only the counter changes each second; its box is wide enough for any two digits. */
static void repaint_counter(void) {
    const struct bench_label* l = &bench_labels[COUNTER];
    /* With the table's 24 by 24 box this gives 48 by 28, from x = 558 to 606. That stops short of
       the next label at 620, so the fill erases no neighbour. */
    int w = l->width * 2, h = l->height + 4;
    XSetForeground(dpy, gc, BlackPixel(dpy, scr));
    XFillRectangle(dpy, back, gc, l->left, l->top, (unsigned)w, (unsigned)h);
    draw_label(COUNTER);
    show(l->left, l->top, w, h);
}

static XftFont* notice_font;
static XGlyphInfo notice_extent;
static int notice_w, notice_h;
static XRectangle ok_box;

static void open_notice(void) {
    notice_font = open_font("sans-serif", 12);
    XftTextExtentsUtf8(dpy, notice_font, (const FcChar8*)NOTICE_TEXT, (int)strlen(NOTICE_TEXT), &notice_extent);
    /* Leaves 24 pixels on each side of the text; paint_notice starts the text at x = 24 to match. */
    notice_w = notice_extent.xOff + 48;
    notice_h = notice_font->height * 2 + 60;
    /* The button is centred and its top lies 36 pixels above the bottom edge. With a height of 25,
       that leaves 11 pixels below it. */
    ok_box = (XRectangle){(short)((notice_w - 75) / 2), (short)(notice_h - 36), 75, 25};
    XSetWindowAttributes a = {.background_pixel = 0xF0F0F0,
                              .event_mask = ExposureMask | KeyPressMask | ButtonPressMask};
    notice = XCreateWindow(dpy, DefaultRootWindow(dpy), (width - notice_w) / 2, (height - notice_h) / 2,
                           (unsigned)notice_w, (unsigned)notice_h, 0, CopyFromParent, InputOutput, CopyFromParent,
                           CWBackPixel | CWEventMask, &a);
    /* The names, type, state and owner are set before the window is mapped, since window managers
       read them when it appears. */
    set_utf8(notice, "_NET_WM_NAME", "kiken");
    XStoreName(dpy, notice, "kiken");
    set_atoms(notice, "_NET_WM_WINDOW_TYPE", (const char*[]){"_NET_WM_WINDOW_TYPE_DIALOG"}, 1);
    set_atoms(notice, "_NET_WM_STATE", (const char*[]){"_NET_WM_STATE_MODAL"}, 1);
    XSetTransientForHint(dpy, notice, win);
    XMapRaised(dpy, notice);
}

/* Draws straight on the notice, which has no pixmap behind it, so each final Expose runs this
   again. The server has already filled the exposed area with the background colour. */
static void paint_notice(void) {
    XftDraw* d = XftDrawCreate(dpy, notice, DefaultVisual(dpy, scr), DefaultColormap(dpy, scr));
    XftColor black;
    XftColorAllocValue(dpy, DefaultVisual(dpy, scr), DefaultColormap(dpy, scr),
                       &(XRenderColor){0, 0, 0, 0xFFFF}, &black);
    XftDrawStringUtf8(d, &black, notice_font, 24, 20 + notice_font->ascent, (const FcChar8*)NOTICE_TEXT,
                      (int)strlen(NOTICE_TEXT));
    XSetForeground(dpy, gc, BlackPixel(dpy, scr));
    XDrawRectangle(dpy, notice, gc, ok_box.x, ok_box.y, ok_box.width, ok_box.height);
    XGlyphInfo ok;
    XftTextExtentsUtf8(dpy, notice_font, (const FcChar8*)"OK", 2, &ok);
    XftDrawStringUtf8(d, &black, notice_font, ok_box.x + (ok_box.width - ok.xOff) / 2,
                      ok_box.y + (ok_box.height - notice_font->height) / 2 + notice_font->ascent,
                      (const FcChar8*)"OK", 2);
    XftDrawDestroy(d);
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: baseline SKULL.BMP\n");
        return 2;
    }
    dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "baseline: cannot open display\n");
        return 1;
    }
    scr = DefaultScreen(dpy);
    width = DisplayWidth(dpy, scr);
    height = DisplayHeight(dpy, scr);
    Visual* visual = DefaultVisual(dpy, scr);
    Colormap cmap = DefaultColormap(dpy, scr);

    XSetWindowAttributes a = {.background_pixel = BlackPixel(dpy, scr), .event_mask = ExposureMask | KeyPressMask};
    win = XCreateWindow(dpy, DefaultRootWindow(dpy), 0, 0, (unsigned)width, (unsigned)height, 0, CopyFromParent,
                        InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &a);
    XStoreName(dpy, win, "危険");
    set_utf8(win, "_NET_WM_NAME", "危険");
    XClassHint cls = {"baseline", "Baseline"};
    XSetClassHint(dpy, win, &cls);
    /* Repeats the byte 200 four times, giving 0xC8C8C8C8, or 200/255 of full opacity. It is an
       unsigned long because Xlib takes format 32 data as longs. */
    unsigned long opacity = 200ul * 0x01010101ul;
    XChangeProperty(dpy, win, XInternAtom(dpy, "_NET_WM_WINDOW_OPACITY", False), XA_CARDINAL, 32, PropModeReplace,
                    (unsigned char*)&opacity, 1);
    set_atoms(win, "_NET_WM_STATE",
              (const char*[]){"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"}, 2);
    /* Borderless, as the window manager's hints put it. */
    long motif[5] = {2, 0, 0, 0, 0};
    /* The one atom names both the property and its type. */
    Atom motif_atom = XInternAtom(dpy, "_MOTIF_WM_HINTS", False);
    XChangeProperty(dpy, win, motif_atom, motif_atom, 32, PropModeReplace, (unsigned char*)motif, 5);

    gc = XCreateGC(dpy, win, 0, NULL);
    /* XCopyArea needs source and target of equal depth, so the pixmap takes the screen's default
       depth, like the window. */
    back = XCreatePixmap(dpy, win, (unsigned)width, (unsigned)height, (unsigned)DefaultDepth(dpy, scr));
    back_draw = XftDrawCreate(dpy, back, visual, cmap);
    for (int i = 0; i < LABEL_COUNT; ++i) {
        const struct bench_label* l = &bench_labels[i];
        fonts[i] = NULL;
        for (int j = 0; j < i; ++j) /* one font per family and size */
            if (strcmp(bench_labels[j].family, l->family) == 0 && bench_labels[j].pixel_size == l->pixel_size)
                fonts[i] = fonts[j];
        /* The seven labels use three different pairs of family and size, so three fonts are
           opened. */
        if (!fonts[i]) fonts[i] = open_font(l->family, l->pixel_size);
        /* Multiplying by 0x101 stretches 8 bits to 16 evenly: 0xFF becomes 0xFFFF and 0 stays 0. */
        XRenderColor c = {(unsigned short)((l->rgb >> 16 & 0xFF) * 0x101),
                          (unsigned short)((l->rgb >> 8 & 0xFF) * 0x101), (unsigned short)((l->rgb & 0xFF) * 0x101),
                          0xFFFF};
        XftColorAllocValue(dpy, visual, cmap, &c, &colors[i]);
    }
    /* Needs the window to exist, because the mask bitmap is created against it. */
    load_skull(argv[1]);
    /* Painted before mapping, so the first Expose finds a complete picture to copy. */
    paint_all();
    XMapWindow(dpy, win);

    double next_tick = now() + 1.0, notice_deadline = 0;
    for (;;) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == Expose && e.xexpose.window == win) {
                show(e.xexpose.x, e.xexpose.y, e.xexpose.width, e.xexpose.height);
            } else if (e.type == Expose && e.xexpose.window == notice && e.xexpose.count == 0) {
                paint_notice();
            } else if ((e.type == KeyPress || e.type == ButtonPress) && e.xany.window == notice) {
                XCloseDisplay(dpy);
                return 0;
            }
        }
        double t = now();
        if (notice) {
            if (t >= notice_deadline) break;
        } else if (t >= next_tick) {
            XkbBell(dpy, win, 0, None);
            --seconds;
            snprintf(counter, sizeof counter, "%d", seconds);
            repaint_counter();
            /* Advances from the planned time, not from t, so late wake-ups do not add up. After a
               long delay the loop catches up one tick per pass. */
            next_tick += 1.0;
            if (seconds == 0) {
                open_notice();
                notice_deadline = t + NOTICE_SECONDS;
            }
        }
        XFlush(dpy);
        double until = notice ? notice_deadline : next_tick;
        /* The added millisecond makes up for truncation: 0.4296 s becomes 430 ms, so poll does not
           time out just short of the deadline. */
        int ms = (int)((until - now()) * 1000) + 1;
        struct pollfd p = {ConnectionNumber(dpy), POLLIN, 0};
        /* Xlib may already have read events into its own queue, where poll on the socket cannot
           see them, so the queue is checked first. */
        if (!XPending(dpy)) poll(&p, 1, ms > 0 ? ms : 0);
    }
    XCloseDisplay(dpy);
    return 0;
}
