/* Asks the Wayland compositor for an activation token (xdg-activation), as a launcher does for
 * the program it starts, and prints it on a line of its own. Then it keeps its connection open
 * until killed, blocked on it: a compositor may forget the tokens of a client that has gone. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wayland-client.h>

#include "xdg-activation-v1-client-protocol.h"

static struct xdg_activation_v1* activation;
static char* token;

static void on_global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                      uint32_t version) {
    (void)data, (void)version;
    if (strcmp(interface, xdg_activation_v1_interface.name) == 0)
        activation = wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1);
}

static void on_global_remove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data, (void)registry, (void)name;
}

static void on_done(void* data, struct xdg_activation_token_v1* request, const char* value) {
    (void)data, (void)request;
    token = strdup(value);
}

int main(void) {
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "activation_token: cannot connect to the compositor\n");
        return 1;
    }
    static const struct wl_registry_listener registry_listener = {on_global, on_global_remove};
    wl_registry_add_listener(wl_display_get_registry(display), &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!activation) {
        fprintf(stderr, "activation_token: the compositor offers no xdg_activation_v1\n");
        return 1;
    }
    static const struct xdg_activation_token_v1_listener token_listener = {on_done};
    struct xdg_activation_token_v1* request = xdg_activation_v1_get_activation_token(activation);
    xdg_activation_token_v1_add_listener(request, &token_listener, NULL);
    xdg_activation_token_v1_commit(request);
    while (!token && wl_display_dispatch(display) >= 0) {
    }
    if (!token) {
        fprintf(stderr, "activation_token: no token came\n");
        return 1;
    }
    printf("%s\n", token);
    fflush(stdout);
    while (wl_display_dispatch(display) >= 0) {
    }
    return 0;
}
