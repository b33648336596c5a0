/* A compositor of the oldest versions a client may be offered: wl_compositor, wl_seat and
 * wl_data_device_manager at version 1 (or those given), wl_shm, xdg_wm_base, wl_subcompositor
 * (without -n) and one wl_output (version 2, the oldest libdecor's plugins take).
 * It runs the program given on its socket, configures its toplevels, releases their buffers,
 * and closes the first toplevel (or the -w Nth) a second after it showed a picture.
 * libwayland-server ends a client that sends a request its object's version lacks, with a
 * protocol error: that, a program that never shows a picture, one that asks for a roundtrip
 * while one of its windows waits for its first picture (it would dispatch events in the middle
 * of making it), or one that does not end with status 0 once closed, is a failure. With -e the compositor
 * ends the program with that error itself instead of closing the window: the program must then end with a
 * non-zero status.
 *
 * Usage: old_compositor [-c COMPOSITOR] [-s SEAT] [-d DATA_DEVICE_MANAGER] [-n] [-w N] [-e]
 *        PROGRAM [ARGS...]
 * (versions). XDG_RUNTIME_DIR must name a folder of the caller's. Prints what it saw; exit
 * status 0 on success. */
#define _GNU_SOURCE
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <wayland-server.h>

extern const struct wl_interface xdg_wm_base_interface;
extern const struct wl_interface xdg_surface_interface;
extern const struct wl_interface xdg_toplevel_interface;

enum { XDG_SURFACE_CONFIGURE = 0, XDG_TOPLEVEL_CONFIGURE = 0, XDG_TOPLEVEL_CLOSE = 1 };

/* What a wl_surface has been given; its xdg_surface and xdg_toplevel share it. */
struct surface_state {
    uint32_t pending_buffer; /* object id, 0 for none */
    struct wl_resource *xdg_surface, *toplevel;
    int configured;
    int pictured; /* its toplevel has been given a buffer */
};

static char protocol_error[512];
static int late_roundtrips; /* asked while a toplevel waits for its first picture */
static int pictures;        /* buffers committed to toplevels */
static int being_made;      /* toplevels without a picture yet */
static int shown;           /* toplevels that have been given one */
static int close_nth = 1;   /* the toplevel to close, in the order they were shown */
static int refuse;          /* instead of closing it, end the client as for an unknown request */
static double target_shown; /* when it was, seconds */
static struct wl_resource* target;
static uint32_t serial = 1;

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static int dispatch(const void* implementation, void* object, uint32_t opcode,
                    const struct wl_message* message, union wl_argument* args);

static void forget_state(struct wl_resource* resource) {
    const char* class = wl_resource_get_class(resource);
    struct surface_state* state = wl_resource_get_user_data(resource);
    if (state == NULL) return;
    if (strcmp(class, "wl_surface") == 0) {
        if (state->xdg_surface) wl_resource_set_user_data(state->xdg_surface, NULL);
        if (state->toplevel) wl_resource_set_user_data(state->toplevel, NULL);
        free(state);
    } else if (strcmp(class, "xdg_surface") == 0) {
        state->xdg_surface = NULL;
    } else if (strcmp(class, "xdg_toplevel") == 0) {
        if (!state->pictured) --being_made;
        state->toplevel = NULL;
        state->configured = 0;
        state->pictured = 0;
        if (target == resource) target = NULL;
    }
}

static struct wl_resource* make(struct wl_client* client, const struct wl_interface* interface, int version,
                                uint32_t id, void* data) {
    struct wl_resource* resource = wl_resource_create(client, interface, version, id);
    if (resource == NULL) {
        wl_client_post_no_memory(client);
        return NULL;
    }
    wl_resource_set_dispatcher(resource, dispatch, NULL, data, forget_state);
    return resource;
}

static void configure(struct surface_state* state) {
    struct wl_array states;
    wl_array_init(&states);
    wl_resource_post_event(state->toplevel, XDG_TOPLEVEL_CONFIGURE, 0, 0, &states);
    wl_array_release(&states);
    wl_resource_post_event(state->xdg_surface, XDG_SURFACE_CONFIGURE, serial++);
    state->configured = 1;
}

static void commit(struct wl_client* client, struct surface_state* state) {
    if (state->pending_buffer != 0) {
        struct wl_resource* buffer = wl_client_get_object(client, state->pending_buffer);
        if (buffer != NULL && strcmp(wl_resource_get_class(buffer), "wl_buffer") == 0) {
            wl_resource_post_event(buffer, WL_BUFFER_RELEASE);
            if (state->toplevel != NULL) ++pictures;
            if (state->toplevel != NULL && !state->pictured) {
                state->pictured = 1;
                --being_made;
                if (++shown == close_nth) {
                    target_shown = now();
                    target = state->toplevel;
                }
            }
        }
        state->pending_buffer = 0;
    }
    if (state->toplevel != NULL && !state->configured) configure(state);
}

/* Every request of every object: objects made are answered by the same dispatcher at their
 * parent's version; the few that matter to a client's showing a window are acted on. */
static int dispatch(const void* implementation, void* object, uint32_t opcode,
                    const struct wl_message* message, union wl_argument* args) {
    (void)implementation;
    (void)opcode;
    struct wl_resource* resource = object;
    struct wl_client* client = wl_resource_get_client(resource);
    const int version = wl_resource_get_version(resource);
    const char* class = wl_resource_get_class(resource);
    void* data = wl_resource_get_user_data(resource);
    struct wl_resource* made = NULL;
    int i = 0;
    for (const char* c = message->signature; *c; ++c) {
        if (*c >= '0' && *c <= '9') continue;
        if (*c == '?') continue;
        if (*c == 'n') {
            const struct wl_interface* interface = message->types[i];
            void* made_data = NULL;
            if (interface == &wl_surface_interface) made_data = calloc(1, sizeof(struct surface_state));
            if (interface == &xdg_surface_interface)
                made_data = wl_resource_get_user_data((struct wl_resource*)args[1].o);
            if (interface == &xdg_toplevel_interface) made_data = data;
            made = make(client, interface, version, args[i].n, made_data);
            if (made == NULL) return 0;
            if (interface == &xdg_surface_interface && made_data)
                ((struct surface_state*)made_data)->xdg_surface = made;
            if (interface == &xdg_toplevel_interface && made_data) {
                ((struct surface_state*)made_data)->toplevel = made;
                ++being_made;
            }
            if (interface == &wl_callback_interface) {
                wl_callback_send_done(made, (uint32_t)(now() * 1000));
                wl_resource_destroy(made);
            }
        } else if (*c == 'h') {
            close(args[i].h);
        }
        ++i;
    }
    const char* name = message->name;
    if (strcmp(name, "destroy") == 0 || strcmp(name, "release") == 0) {
        wl_resource_destroy(resource);
    } else if (strcmp(class, "wl_surface") == 0 && strcmp(name, "attach") == 0) {
        ((struct surface_state*)data)->pending_buffer =
            args[0].o ? wl_resource_get_id((struct wl_resource*)args[0].o) : 0;
    } else if (strcmp(class, "wl_surface") == 0 && strcmp(name, "commit") == 0) {
        commit(client, data);
    }
    return 0;
}

static void bind(struct wl_client* client, void* data, uint32_t version, uint32_t id) {
    const struct wl_interface* interface = data;
    struct wl_resource* resource = make(client, interface, (int)version, id, NULL);
    if (resource == NULL) return;
    if (interface == &wl_shm_interface) {
        wl_shm_send_format(resource, WL_SHM_FORMAT_ARGB8888);
        wl_shm_send_format(resource, WL_SHM_FORMAT_XRGB8888);
    } else if (interface == &wl_seat_interface) {
        wl_seat_send_capabilities(resource, WL_SEAT_CAPABILITY_KEYBOARD | WL_SEAT_CAPABILITY_POINTER);
    } else if (interface == &wl_output_interface) {
        wl_output_send_geometry(resource, 0, 0, 270, 200, WL_OUTPUT_SUBPIXEL_UNKNOWN, "kiken", "old",
                                WL_OUTPUT_TRANSFORM_NORMAL);
        wl_output_send_mode(resource, WL_OUTPUT_MODE_CURRENT | WL_OUTPUT_MODE_PREFERRED, 1024, 768, 60000);
        wl_output_send_done(resource);
    }
}

/* A protocol error is an event on the client's display object; a roundtrip, a sync request on it. */
static void watch(void* data, enum wl_protocol_logger_type direction,
                  const struct wl_protocol_logger_message* m) {
    (void)data;
    if (direction == WL_PROTOCOL_LOGGER_REQUEST && being_made > 0 && strcmp(m->message->name, "sync") == 0 &&
        strcmp(wl_resource_get_class(m->resource), "wl_display") == 0)
        ++late_roundtrips;
    if (direction != WL_PROTOCOL_LOGGER_EVENT || strcmp(m->message->name, "error") != 0 ||
        strcmp(wl_resource_get_class(m->resource), "wl_display") != 0 || protocol_error[0] != '\0')
        return;
    const char* object =
        m->arguments[0].o ? wl_resource_get_class((struct wl_resource*)m->arguments[0].o) : "?";
    snprintf(protocol_error, sizeof protocol_error, "protocol error %u on %s: %s", m->arguments[1].u, object,
             m->arguments[2].s ? m->arguments[2].s : "");
}

int main(int argc, char** argv) {
    int compositor = 1, seat = 1, data_device_manager = 1, subcompositor = 1, option;
    while ((option = getopt(argc, argv, "+c:s:d:nw:e")) != -1) {
        if (option == 'c')
            compositor = atoi(optarg);
        else if (option == 's')
            seat = atoi(optarg);
        else if (option == 'd')
            data_device_manager = atoi(optarg);
        else if (option == 'n')
            subcompositor = 0;
        else if (option == 'e')
            refuse = 1;
        else if (option == 'w')
            close_nth = atoi(optarg);
        else
            return 2;
    }
    if (optind >= argc) {
        fprintf(stderr, "usage: %s [-c N] [-s N] [-d N] PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    struct wl_display* display = wl_display_create();
    const char* socket = display ? wl_display_add_socket_auto(display) : NULL;
    if (socket == NULL) {
        fprintf(stderr, "cannot make a Wayland socket (is XDG_RUNTIME_DIR set?)\n");
        return 2;
    }
    wl_global_create(display, &wl_compositor_interface, compositor, (void*)&wl_compositor_interface, bind);
    wl_global_create(display, &wl_shm_interface, 1, (void*)&wl_shm_interface, bind);
    wl_global_create(display, &xdg_wm_base_interface, 1, (void*)&xdg_wm_base_interface, bind);
    wl_global_create(display, &wl_seat_interface, seat, (void*)&wl_seat_interface, bind);
    wl_global_create(display, &wl_data_device_manager_interface, data_device_manager,
                     (void*)&wl_data_device_manager_interface, bind);
    wl_global_create(display, &wl_output_interface, 2, (void*)&wl_output_interface, bind);
    if (subcompositor)
        wl_global_create(display, &wl_subcompositor_interface, 1, (void*)&wl_subcompositor_interface, bind);
    wl_display_add_protocol_logger(display, watch, NULL);

    const pid_t child = fork();
    if (child == 0) {
        setenv("WAYLAND_DISPLAY", socket, 1);
        unsetenv("DISPLAY"); /* no X11 to fall back to: a refused Wayland session shows */
        execvp(argv[optind], argv + optind);
        _exit(127);
    }
    struct wl_event_loop* loop = wl_display_get_event_loop(display);
    const double start = now();
    int status = -1, closed = 0;
    const double limit = close_nth > 1 ? 60 : 20;
    while (now() - start < limit) {
        wl_event_loop_dispatch(loop, 100);
        wl_display_flush_clients(display);
        if (!closed && target != NULL && now() - target_shown > 1) {
            if (refuse) /* What libwayland-server says of a request above an object's version. */
                wl_resource_post_error(wl_client_get_object(wl_resource_get_client(target), 1),
                                       WL_DISPLAY_ERROR_INVALID_METHOD,
                                       "invalid method 8 (since 1 < 3), object wl_surface");
            else
                wl_resource_post_event(target, XDG_TOPLEVEL_CLOSE);
            wl_display_flush_clients(display);
            closed = 1;
        }
        if (waitpid(child, &status, WNOHANG) == child) break;
        status = -1;
    }
    if (status == -1) {
        kill(child, SIGKILL);
        waitpid(child, NULL, 0);
    }
    wl_display_destroy_clients(display);
    wl_display_destroy(display);

    printf(
        "offered wl_compositor %d, wl_seat %d, wl_data_device_manager %d; %d window(s) shown, %d picture(s), "
        "%d roundtrip(s) while a window was being made; %s; %s\n",
        compositor, seat, data_device_manager, shown, pictures, late_roundtrips,
        protocol_error[0] ? protocol_error : "no protocol error",
        status == -1        ? "the program did not end in time"
        : WIFEXITED(status) ? (WEXITSTATUS(status) == 0 ? "the program ended with status 0"
                                                        : "the program ended with a non-zero status")
                            : "the program was killed by a signal");
    const int ended = status != -1 && WIFEXITED(status);
    const int ok = refuse ? closed && ended && WEXITSTATUS(status) != 0
                          : protocol_error[0] == '\0' && pictures > 0 && late_roundtrips == 0 && closed &&
                                ended && WEXITSTATUS(status) == 0;
    return ok ? 0 : 1;
}
