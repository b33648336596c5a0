/* Counts XKB bell events on a display: prints one line "bell <milliseconds since start>" per
 * bell, and the bell's name after it where it has one, flushed at once, until killed. With -s
 * it rings one bell itself first (a self-test). */
#include <X11/XKBlib.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

static long long millis(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

int main(int argc, char** argv) {
    int event_base = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion, reason = 0;
    Display* display = XkbOpenDisplay(NULL, &event_base, NULL, &major, &minor, &reason);
    if (!display) {
        fprintf(stderr, "bellcount: cannot open display with XKB (reason %d)\n", reason);
        return 1;
    }
    (void)error;
    XkbSelectEvents(display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    printf("ready\n");
    fflush(stdout);
    if (argc > 1 && strcmp(argv[1], "-s") == 0) XkbBell(display, None, 0, None);
    long long start = millis();
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == event_base && ((XkbAnyEvent*)&event)->xkb_type == XkbBellNotify) {
            const Atom name = ((XkbBellNotifyEvent*)&event)->name;
            char* text = name ? XGetAtomName(display, name) : NULL;
            printf("bell %lld%s%s\n", millis() - start, text ? " " : "", text ? text : "");
            fflush(stdout);
            if (text) XFree(text);
        }
    }
}
