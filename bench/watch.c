/* Starts a program and watches the screen it draws on. Prints one line of key=value figures:
 *   paint_ms   exec to the first moment every label's colour is in its box and the skull's
 *              pixels are in place (checked on each damage to the root window);
 *   paint_cpu_ms the program's CPU time at that moment;
 *   notice_ms  exec to the map of a dialog-type top-level window;
 *   cpu_ms     the program's CPU time (all its threads, from schedstat) when the notice maps;
 *   cpu_tick_ms  the same from utime+stime in /proc/<pid>/stat (10 ms steps);
 *   hwm_kb     VmHWM when the notice maps;  maxrss_kb  ru_maxrss after it exits;
 *   user_ms, sys_ms, minflt  from its rusage over its whole life;
 *   ended      key (the notice took Return and the program left), term or kill.
 * With -p the program is stopped once painted (a warm-up: files cached, server started).
 * With -a ALPHA the screen is expected the way a compositor shows a window drawn at that alpha
 * over black: every colour scaled by ALPHA/255, give or take one step of rounding.
 * Usage: watch [-p] [-a ALPHA] [-t SECONDS] SKULL.BMP PROGRAM [ARGS...]   (on $DISPLAY) */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "bmp8.h"
#include "layout.h"

/* A label counts as drawn once this many pixels of its box have exactly its colour. */
#define MIN_LABEL_PIXELS 8

static Display* dpy;
static Window root;
static unsigned* skull;
static int skull_w, skull_h;
static unsigned long red_mask, green_mask, blue_mask;
static int alpha = 255;

static double now(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

static int shift_of(unsigned long mask) {
    int s = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++s;
    return s;
}

static unsigned to_rgb(unsigned long pixel) {
    unsigned r = (unsigned)((pixel & red_mask) >> shift_of(red_mask));
    unsigned g = (unsigned)((pixel & green_mask) >> shift_of(green_mask));
    unsigned b = (unsigned)((pixel & blue_mask) >> shift_of(blue_mask));
    return r << 16 | g << 8 | b;
}

/* Whether a pixel shows the colour as drawn at the expected alpha over black. */
static int shows(unsigned long pixel, unsigned rgb) {
    unsigned got = to_rgb(pixel);
    if (alpha == 255) return got == rgb;
    for (int shift = 0; shift < 24; shift += 8) {
        int want = (int)((rgb >> shift & 0xFF) * (unsigned)alpha + 127) / 255;
        int diff = (int)(got >> shift & 0xFF) - want;
        if (diff < -1 || diff > 1) return 0;
    }
    return 1;
}

static int ignore_errors(Display* d, XErrorEvent* e) {
    (void)d, (void)e;
    return 0;
}

/* Whether the screen now shows the whole warning screen. */
static int fully_painted(void) {
    for (int i = 0; i < LABEL_COUNT; ++i) {
        const struct bench_label* l = &bench_labels[i];
        XImage* img = XGetImage(dpy, root, l->left, l->top, (unsigned)l->width, (unsigned)l->height, AllPlanes, ZPixmap);
        if (!img) return 0;
        int hits = 0;
        for (int y = 0; y < l->height && hits < MIN_LABEL_PIXELS; ++y)
            for (int x = 0; x < l->width; ++x) hits += shows(XGetPixel(img, x, y), l->rgb);
        XDestroyImage(img);
        if (hits < MIN_LABEL_PIXELS) return 0;
    }
    XImage* img = XGetImage(dpy, root, SKULL_LEFT, SKULL_TOP, (unsigned)skull_w, (unsigned)skull_h, AllPlanes, ZPixmap);
    if (!img) return 0;
    int ok = 1;
    for (int y = 0; y < skull_h && ok; ++y)
        for (int x = 0; x < skull_w && ok; ++x) {
            unsigned want = skull[y * skull_w + x];
            if (want == SKULL_TRANSPARENT) want = 0; /* the black window shows through */
            ok = shows(XGetPixel(img, x, y), want);
        }
    XDestroyImage(img);
    return ok;
}

static int is_dialog(Window w) {
    Atom type = XInternAtom(dpy, "_NET_WM_WINDOW_TYPE", False);
    Atom dialog = XInternAtom(dpy, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    Atom actual;
    int format;
    unsigned long n, after;
    unsigned char* data = NULL;
    int found = 0;
    if (XGetWindowProperty(dpy, w, type, 0, 16, False, XA_ATOM, &actual, &format, &n, &after, &data) == Success &&
        data) {
        for (unsigned long i = 0; i < n; ++i) found |= ((Atom*)data)[i] == dialog;
        XFree(data);
    }
    return found;
}

/* CPU time of every thread of the process, in nanoseconds (first field of each schedstat). */
static double cpu_ms_schedstat(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
    DIR* dir = opendir(path);
    if (!dir) return -1;
    double total = 0;
    struct dirent* d;
    while ((d = readdir(dir))) {
        if (d->d_name[0] == '.') continue;
        char file[320];
        snprintf(file, sizeof file, "/proc/%d/task/%s/schedstat", (int)pid, d->d_name);
        FILE* f = fopen(file, "r");
        unsigned long long ns = 0;
        if (f && fscanf(f, "%llu", &ns) == 1) total += ns / 1e6;
        if (f) fclose(f);
    }
    closedir(dir);
    return total;
}

static double cpu_ms_stat(pid_t pid) {
    char path[64], buf[1024];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f) return -1;
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = 0;
    char* p = strrchr(buf, ')'); /* the command name may hold spaces */
    unsigned long utime = 0, stime = 0;
    if (!p || sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2) return -1;
    return (utime + stime) * 1000.0 / (double)sysconf(_SC_CLK_TCK);
}

static long hwm_kb(pid_t pid) {
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    long kb = -1;
    if (!f) return -1;
    while (fgets(line, sizeof line, f))
        if (sscanf(line, "VmHWM: %ld", &kb) == 1) break;
    fclose(f);
    return kb;
}

/* Return to the notice, as a user would press it: focus, then a key press and release. */
static void press_return(Window w) {
    XSetInputFocus(dpy, w, RevertToPointerRoot, CurrentTime);
    XKeyEvent k = {.type = KeyPress, .display = dpy, .window = w, .root = root, .subwindow = None,
                   .time = CurrentTime, .same_screen = True, .keycode = XKeysymToKeycode(dpy, XK_Return)};
    XSendEvent(dpy, w, True, KeyPressMask, (XEvent*)&k);
    k.type = KeyRelease;
    XSendEvent(dpy, w, True, KeyReleaseMask, (XEvent*)&k);
    XFlush(dpy);
}

int main(int argc, char** argv) {
    double timeout = 60;
    int arg = 1, paint_only = 0;
    for (;;) {
        if (arg < argc && strcmp(argv[arg], "-p") == 0)
            paint_only = 1, ++arg;
        else if (arg + 1 < argc && strcmp(argv[arg], "-a") == 0)
            alpha = atoi(argv[arg + 1]), arg += 2;
        else if (arg + 1 < argc && strcmp(argv[arg], "-t") == 0)
            timeout = atof(argv[arg + 1]), arg += 2;
        else
            break;
    }
    if (argc - arg < 2) {
        fprintf(stderr, "usage: watch [-p] [-a ALPHA] [-t SECONDS] SKULL.BMP PROGRAM [ARGS...]\n");
        return 2;
    }
    skull = bmp8_read(argv[arg], &skull_w, &skull_h);
    if (!skull) return 2;
    char** command = argv + arg + 1;

    for (int tries = 0; !(dpy = XOpenDisplay(NULL)) && tries < 50; ++tries) usleep(100 * 1000);
    if (!dpy) {
        fprintf(stderr, "watch: cannot open display\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors); /* windows may go away between an event and a query */
    root = DefaultRootWindow(dpy);
    Visual* v = DefaultVisual(dpy, DefaultScreen(dpy));
    red_mask = v->red_mask, green_mask = v->green_mask, blue_mask = v->blue_mask;
    int damage_event, damage_error;
    if (!XDamageQueryExtension(dpy, &damage_event, &damage_error)) {
        fprintf(stderr, "watch: no DAMAGE extension\n");
        return 2;
    }
    XSelectInput(dpy, root, SubstructureNotifyMask);
    Damage damage = XDamageCreate(dpy, root, XDamageReportNonEmpty);
    XSync(dpy, False);
    if (fully_painted()) {
        fprintf(stderr, "watch: the screen already shows the warning screen\n");
        return 2;
    }
    /* Cache atoms now so that the notice's map is handled without extra round trips. */
    XInternAtom(dpy, "_NET_WM_WINDOW_TYPE", False);
    XInternAtom(dpy, "_NET_WM_WINDOW_TYPE_DIALOG", False);

    /* posix_spawn shares memory until the exec, so neither the watcher's pages nor the time to
     * copy them are charged to the program's peak RSS or CPU time. */
    fcntl(ConnectionNumber(dpy), F_SETFD, FD_CLOEXEC);
    pid_t pid;
    double t0 = now();
    int spawn_error = posix_spawnp(&pid, command[0], NULL, NULL, command, environ);
    if (spawn_error) {
        fprintf(stderr, "watch: %s: %s\n", command[0], strerror(spawn_error));
        return 2;
    }

    double paint = -1, paint_cpu = -1, notice = -1, cpu = -1, cpu_tick = -1, dismissed_at = 0;
    long hwm = -1;
    const char* ended = "key";
    int signalled = 0, status = 0;
    struct rusage usage;
    memset(&usage, 0, sizeof usage);
    for (;;) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            double t = now();
            if (e.type == damage_event + XDamageNotify) {
                XDamageSubtract(dpy, damage, None, None);
                double c = paint < 0 ? cpu_ms_schedstat(pid) : 0;
                if (paint < 0 && fully_painted()) {
                    paint = (t - t0) * 1000;
                    paint_cpu = c;
                    if (paint_only) {
                        kill(pid, SIGTERM);
                        ended = "warmup";
                        dismissed_at = now();
                        signalled = 1;
                    }
                }
            } else if (e.type == MapNotify && notice < 0 && !e.xmap.override_redirect && is_dialog(e.xmap.window)) {
                cpu = cpu_ms_schedstat(pid);
                cpu_tick = cpu_ms_stat(pid);
                hwm = hwm_kb(pid);
                notice = (t - t0) * 1000;
                press_return(e.xmap.window);
                dismissed_at = now();
            }
        }
        pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) break;
        double t = now();
        if (dismissed_at > 0 && t - dismissed_at > 3 && signalled < 2) {
            /* The key did not end it: stop it, it has been measured. */
            kill(pid, signalled ? SIGKILL : SIGTERM);
            ended = signalled ? "kill" : "term";
            dismissed_at = t;
            ++signalled;
        } else if (t - t0 > timeout && signalled < 2) {
            kill(pid, signalled ? SIGKILL : SIGTERM);
            ended = "timeout";
            dismissed_at = t;
            ++signalled;
        }
        struct pollfd p = {ConnectionNumber(dpy), POLLIN, 0};
        poll(&p, 1, 20);
    }
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    printf("paint_ms=%.1f paint_cpu_ms=%.1f notice_ms=%.1f cpu_ms=%.1f cpu_tick_ms=%.0f hwm_kb=%ld maxrss_kb=%ld "
           "user_ms=%.1f sys_ms=%.1f minflt=%ld ended=%s exit=%d\n",
           paint, paint_cpu, notice, cpu, cpu_tick, hwm, usage.ru_maxrss,
           usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3,
           usage.ru_stime.tv_sec * 1e3 + usage.ru_stime.tv_usec / 1e3, usage.ru_minflt, ended, code);
    XDamageDestroy(dpy, damage);
    XCloseDisplay(dpy);
    return paint < 0 || (notice < 0 && !paint_only);
}
