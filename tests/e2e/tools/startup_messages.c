/* Prints the startup notification messages broadcast on a display, as a launcher or a window
 * manager hears them: client messages of format 8 to the root window, _NET_STARTUP_INFO_BEGIN
 * and then _NET_STARTUP_INFO, put together per sending window up to the nul byte that ends
 * each. Prints "ready" once listening, then one line per message, its bytes as they came,
 * flushed at once, until killed. */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define SENDERS 16
#define LONGEST 65536

struct message {
    Window sender;
    char* text;
    size_t length;
};

static struct message* find(struct message* messages, Window sender) {
    for (int i = 0; i < SENDERS; ++i)
        if (messages[i].text != NULL && messages[i].sender == sender) return &messages[i];
    return NULL;
}

static void drop(struct message* message) {
    free(message->text);
    memset(message, 0, sizeof *message);
}

int main(void) {
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "startup_messages: cannot open the display\n");
        return 1;
    }
    const Atom begin = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
    const Atom more = XInternAtom(display, "_NET_STARTUP_INFO", False);
    XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask);
    XSync(display, False);
    printf("ready\n");
    fflush(stdout);
    struct message messages[SENDERS];
    memset(messages, 0, sizeof messages);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        const XClientMessageEvent* client = &event.xclient;
        if (event.type != ClientMessage || client->format != 8) continue;
        if (client->message_type != begin && client->message_type != more) continue;
        struct message* message = find(messages, client->window);
        if (client->message_type == begin) {
            if (message != NULL) drop(message);
            message = NULL;
            for (int i = 0; message == NULL && i < SENDERS; ++i)
                if (messages[i].text == NULL) message = &messages[i];
            if (message == NULL) continue;
            message->sender = client->window;
            message->text = calloc(LONGEST, 1);
            message->length = 0;
        } else if (message == NULL) {
            printf("continued without a beginning\n");
            fflush(stdout);
            continue;
        }
        const char* end = memchr(client->data.b, '\0', 20);
        const size_t count = end ? (size_t)(end - client->data.b) : 20;
        if (message->length + count >= LONGEST) {
            drop(message);
            continue;
        }
        memcpy(message->text + message->length, client->data.b, count);
        message->length += count;
        if (end != NULL) {
            fwrite(message->text, 1, message->length, stdout);
            putchar('\n');
            fflush(stdout);
            drop(message);
        }
    }
}
