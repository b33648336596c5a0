/* A small ICCCM selection client for the end-to-end tests.
 *
 *   selection get TARGET...   asks the CLIPBOARD's owner for each target in one MULTIPLE
 *                             request, or for the one target alone, and prints a line per
 *                             target: "TARGET refused" or "TARGET TYPE VALUE" (atoms by name,
 *                             32-bit items in decimal, text in hex).
 *   selection manager [-s]    acts as a clipboard manager: owns CLIPBOARD_MANAGER, prints
 *                             "ready", and on SAVE_TARGETS fetches TARGETS, then every other
 *                             target in one MULTIPLE request, prints "saved TARGET..." and keeps
 *                             serving the saved text as the CLIPBOARD's owner. With -s it takes
 *                             the request and never answers (a manager that hangs). */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAX_TARGETS 32

static Display* display;
static Window window;

static Atom intern(const char* name) { return XInternAtom(display, name, False); }

static void print_atom(Atom atom) {
    /* Atom 0 is printed as None without asking the server, since XGetAtomName would raise a
       BadAtom error for it and Xlib's default handler ends the program. */
    char* name = atom ? XGetAtomName(display, atom) : NULL;
    printf("%s", name ? name : "None");
    if (name) XFree(name);
}

/* Waits up to two seconds for the SelectionNotify of a conversion; returns its property. */
static Atom wait_for_notify(Atom selection) {
    for (int waited = 0; waited < 2000;) {
        /* XPending comes before poll because it flushes the output buffer, which still holds the
           XConvertSelection, and because events Xlib has already queued would not make the socket
           readable. */
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == SelectionNotify && event.xselection.selection == selection)
                return event.xselection.property;
        }
        struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, 50);
        /* Each poll counts as a full 50 ms even when it returns early, so there are at most 40
           rounds and two seconds is the upper limit. */
        waited += 50;
    }
    fprintf(stderr, "selection: no answer\n");
    /* Silence ends the program here. A refusal does not: the owner then answers with property
       None, which callers receive as the return value. */
    exit(2);
}

/* A property as read from the window. A type of None stands for a refused target or a missing
   property; count is in items of the given format, not in bytes, and data is memory allocated by
   Xlib. */
typedef struct {
    Atom type;
    int format;
    unsigned long count;
    unsigned char* data;
} Value;

static Value take_property(Atom property) {
    Value v = {None, 0, 0, NULL};
    unsigned long left = 0;
    /* The length is in 32-bit units, so 1 << 20 asks for up to 4 MiB. The True deletes the
       property once it has been read to its end, which leaves its name free for the next
       conversion. */
    XGetWindowProperty(display, window, property, 0, 1 << 20, True, AnyPropertyType, &v.type, &v.format,
                       &v.count, &left, &v.data);
    return v;
}

static void print_value(Atom target, const Value* v) {
    print_atom(target);
    if (v->type == None) {
        printf(" refused\n");
        return;
    }
    printf(" ");
    print_atom(v->type);
    for (unsigned long i = 0; i < v->count; ++i) {
        if (v->format == 32 && (v->type == XA_ATOM || v->type == intern("ATOM_PAIR"))) {
            /* Xlib hands over format 32 items as an array of C longs, 8 bytes each on 64-bit
               Linux, so the data is indexed as Atom or unsigned long and not as a 32-bit type. */
            printf(" ");
            print_atom(((Atom*)v->data)[i]);
        } else if (v->format == 32) {
            printf(" %lu", ((unsigned long*)v->data)[i]);
        } else {
            /* Only the first byte gets a space before it, so the text "Hi" comes out as one word,
               4869. */
            printf("%s%02x", i ? "" : " ", v->data[i]);
        }
    }
    printf("\n");
}

static int get(int count, char** names) {
    Atom clipboard = intern("CLIPBOARD");
    if (count == 1) {
        Atom target = intern(names[0]), property = intern("SELECTION_VALUE");
        XConvertSelection(display, clipboard, target, property, window, CurrentTime);
        Value v = {None, 0, 0, NULL};
        if (wait_for_notify(clipboard) != None) v = take_property(property);
        print_value(target, &v);
        return 0;
    }
    /* Target and destination property alternate: for two targets A and B the list is A,
       SELECTION_VALUE_0, B, SELECTION_VALUE_1. Each target needs a property of its own, or one
       answer would overwrite another. */
    Atom pairs[2 * MAX_TARGETS];
    for (int i = 0; i < count && i < MAX_TARGETS; ++i) {
        char name[32];
        snprintf(name, sizeof name, "SELECTION_VALUE_%d", i);
        pairs[2 * i] = intern(names[i]);
        pairs[2 * i + 1] = intern(name);
    }
    Atom multiple = intern("MULTIPLE"), list = intern("SELECTION_PAIRS");
    XChangeProperty(display, window, list, intern("ATOM_PAIR"), 32, PropModeReplace, (unsigned char*)pairs,
                    2 * count);
    XConvertSelection(display, clipboard, multiple, list, window, CurrentTime);
    if (wait_for_notify(clipboard) == None) {
        printf("MULTIPLE refused\n");
        return 0;
    }
    /* The owner reports on each pair by editing this list, replacing the property of a target it
       could not convert with None, so the list is read back rather than trusting the pairs that
       were sent. */
    Value answer = take_property(list);
    for (int i = 0; i < count; ++i) {
        /* The count is in atoms, two to a pair: an answer of 4 atoms covers i = 0 and 1, and a
           target beyond that is printed as refused. */
        Atom property = i < (int)answer.count / 2 ? ((Atom*)answer.data)[2 * i + 1] : None;
        Value v = {None, 0, 0, NULL};
        if (property != None) v = take_property(property);
        print_value(pairs[2 * i], &v);
    }
    return 0;
}

/* What the manager saved: each target's type and bytes (8-bit formats only, which text is). */
static struct {
    Atom target, type;
    unsigned char* data;
    unsigned long size;
} saved[MAX_TARGETS];
static int saved_count;

static void save(const XSelectionRequestEvent* request) {
    Atom clipboard = intern("CLIPBOARD"), property = intern("SELECTION_VALUE");
    /* The conversions carry the time of the SAVE_TARGETS request rather than CurrentTime, which
       ties them to the clipboard as it was when the save was asked for. */
    XConvertSelection(display, clipboard, intern("TARGETS"), property, window, request->time);
    Value targets = {None, 0, 0, NULL};
    if (wait_for_notify(clipboard) != None) targets = take_property(property);
    Atom pairs[2 * MAX_TARGETS];
    int n = 0;
    for (unsigned long i = 0; i < targets.count && n < MAX_TARGETS; ++i) {
        Atom t = ((Atom*)targets.data)[i];
        /* These three are part of the protocol and hold no clipboard content. As n counts only the
           targets kept, the pairs stay without gaps and the property names run from 0. */
        if (t == intern("TARGETS") || t == intern("MULTIPLE") || t == intern("SAVE_TARGETS")) continue;
        char name[32];
        snprintf(name, sizeof name, "SELECTION_VALUE_%d", n);
        pairs[2 * n] = t;
        pairs[2 * n + 1] = intern(name);
        ++n;
    }
    Atom list = intern("SELECTION_PAIRS");
    XChangeProperty(display, window, list, intern("ATOM_PAIR"), 32, PropModeReplace, (unsigned char*)pairs,
                    2 * n);
    XConvertSelection(display, clipboard, intern("MULTIPLE"), list, window, request->time);
    printf("saved");
    if (wait_for_notify(clipboard) != None) {
        Value answer = take_property(list);
        /* The answer keeps the order of the request, so index i means the same target in pairs and
           in the answer. */
        for (int i = 0; i < n && i < (int)answer.count / 2; ++i) {
            Atom p = ((Atom*)answer.data)[2 * i + 1];
            if (p == None) continue;
            Value v = take_property(p);
            /* serve writes saved data back as format 8, so values of other formats are left out. */
            if (v.format != 8) continue;
            saved[saved_count].target = pairs[2 * i];
            saved[saved_count].type = v.type;
            /* The Xlib buffer is kept and not copied; it must stay allocated for as long as serve
               can hand it out. */
            saved[saved_count].data = v.data;
            saved[saved_count].size = v.count;
            ++saved_count;
            printf(" ");
            print_atom(pairs[2 * i]);
        }
    }
    printf("\n");
    fflush(stdout);
    /* Ownership is taken last, because after this call a CLIPBOARD conversion comes to this window
       and could no longer reach the application whose data is being saved. */
    XSetSelectionOwner(display, clipboard, window, CurrentTime);
}

/* Sends the SelectionNotify that ends a request. A property of None tells the requestor it was
   refused; otherwise the data must already be stored in that property, as serve does before
   calling. */
static void answer(const XSelectionRequestEvent* request, Atom property) {
    XEvent reply;
    memset(&reply, 0, sizeof reply);
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request->requestor;
    reply.xselection.selection = request->selection;
    reply.xselection.target = request->target;
    reply.xselection.property = property;
    reply.xselection.time = request->time;
    XSendEvent(display, request->requestor, False, NoEventMask, &reply);
    XFlush(display);
}

static void serve(const XSelectionRequestEvent* request) {
    /* Old clients may name no property, and the ICCCM convention is then to use the target atom as
       the property name. */
    Atom property = request->property ? request->property : request->target;
    if (request->target == intern("TARGETS")) {
        /* TARGETS itself takes the first slot, hence one more than MAX_TARGETS, and the saved
           targets follow from index 1. */
        Atom targets[MAX_TARGETS + 1] = {intern("TARGETS")};
        for (int i = 0; i < saved_count; ++i) targets[i + 1] = saved[i].target;
        XChangeProperty(display, request->requestor, property, XA_ATOM, 32, PropModeReplace,
                        (unsigned char*)targets, saved_count + 1);
        answer(request, property);
        return;
    }
    for (int i = 0; i < saved_count; ++i) {
        if (saved[i].target != request->target) continue;
        XChangeProperty(display, request->requestor, property, saved[i].type, 8, PropModeReplace,
                        saved[i].data, (int)saved[i].size);
        answer(request, property);
        return;
    }
    answer(request, None);
}

static int manager(int silent) {
    Atom manager_selection = intern("CLIPBOARD_MANAGER");
    XSetSelectionOwner(display, manager_selection, window, CurrentTime);
    /* XSetSelectionOwner gives no result to check, so the owner is read back before "ready" is
       printed. */
    if (XGetSelectionOwner(display, manager_selection) != window) {
        fprintf(stderr, "selection: CLIPBOARD_MANAGER is taken\n");
        return 1;
    }
    printf("ready\n");
    fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != SelectionRequest) continue;
        const XSelectionRequestEvent* request = &event.xselectionrequest;
        if (request->selection == manager_selection && request->target == intern("SAVE_TARGETS")) {
            printf("asked to save\n");
            fflush(stdout);
            if (silent) continue;
            save(request);
            /* The answer waits until save has returned, so by the time the requestor hears it the
               data is held here and the CLIPBOARD has its new owner. */
            answer(request, request->property);
        } else if (request->selection == intern("CLIPBOARD")) {
            serve(request);
        } else {
            answer(request, None);
        }
    }
}

int main(int argc, char** argv) {
    display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "selection: cannot open display\n");
        return 1;
    }
    /* The window is never mapped. It exists to receive converted properties and to be the owner of
       selections. */
    window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    if (argc >= 3 && strcmp(argv[1], "get") == 0) return get(argc - 2, argv + 2);
    if (argc >= 2 && strcmp(argv[1], "manager") == 0) return manager(argc > 2 && strcmp(argv[2], "-s") == 0);
    fprintf(stderr, "usage: selection get TARGET... | selection manager [-s]\n");
    return 1;
}
