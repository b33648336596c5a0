/* Counts XKB bell events on a display: prints one line "bell <milliseconds after the first>" per
 * bell, and the bell's name after it where it has one, flushed at once, until killed. The times
 * are the X server's, taken when it rang the bell, so that this counter's own wait to be run on
 * a busy machine is not in them. With -s it rings one bell itself first (a self-test). */
#include <X11/XKBlib.h>
#include <stdio.h>
#include <string.h>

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
    int rung = 0;
    unsigned long first = 0;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == event_base && ((XkbAnyEvent*)&event)->xkb_type == XkbBellNotify) {
            const XkbBellNotifyEvent* bell = (XkbBellNotifyEvent*)&event;
            const Atom name = bell->name;
            if (!rung++) first = bell->time;
            char* text = name ? XGetAtomName(display, name) : NULL;
            /* The server's clock is 32 bits of milliseconds: differences survive its wrapping. */
            printf("bell %lu%s%s\n", (bell->time - first) & 0xFFFFFFFFUL, text ? " " : "", text ? text : "");
            fflush(stdout);
            if (text) XFree(text);
        }
    }
}
