/*
 * Turns the seat's events into calls on the program's windows. The capabilities event makes or
 * drops the keyboard and the pointer; their enter and leave events record which surface has the
 * focus. Later key, motion and button events look the window up from that surface each time, and
 * an event whose surface has no window in the list is dropped.
 */
#include "vcl/ws/wayland/seat.h"

#include <linux/input-event-codes.h>
#include <unistd.h>

namespace wayland {

const wl_seat_listener Seat::kSeatListener = {
    .capabilities = [](void* data, wl_seat*,
                       uint32_t capabilities) { static_cast<Seat*>(data)->OnCapabilities(capabilities); },
    .name = [](void*, wl_seat*, const char*) {},
};

const wl_keyboard_listener Seat::kKeyboardListener = {
    .keymap =
        [](void* data, wl_keyboard*, uint32_t format, int fd, uint32_t size) {
            // The descriptor is the client's to close once received, so that of a format not
            // handled here is closed at once; otherwise each such keymap would leak one.
            if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1)
                static_cast<Seat*>(data)->xkb_.KeepFile(fd, size);
            else
                close(fd);
        },
    .enter =
        [](void* data, wl_keyboard*, uint32_t serial, wl_surface* surface, wl_array*) {
            auto* self = static_cast<Seat*>(data);
            self->keyboardFocus_ = surface;
            self->lastSerial_ = serial;
        },
    .leave =
        [](void* data, wl_keyboard*, uint32_t, wl_surface* surface) {
            auto* self = static_cast<Seat*>(data);
            // A leave that names another surface than the recorded one must not take the focus
            // from the window that has it now.
            if (self->keyboardFocus_ == surface) self->keyboardFocus_ = nullptr;
        },
    .key =
        [](void* data, wl_keyboard*, uint32_t serial, uint32_t, uint32_t key, uint32_t state) {
            auto* self = static_cast<Seat*>(data);
            // Kept before the window hears of the key, so that whatever the press sets off finds
            // this event's serial. Releases count too, as they return only below.
            self->lastSerial_ = serial;
            // Releases are not passed on, and without a loaded keymap a key code cannot be
            // translated.
            if (state != WL_KEYBOARD_KEY_STATE_PRESSED || !self->xkb_.Load()) return;
            // The window may be destroyed by what it reports; nothing of it is used after.
            if (Toplevel* window = self->windows_.Find<Toplevel>(self->keyboardFocus_))
                window->OnKey(self->xkb_.Translate(key + 8));  // evdev codes are 8 below XKB's
        },
    .modifiers =
        [](void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
           uint32_t group) { static_cast<Seat*>(data)->xkb_.UpdateMask(depressed, latched, locked, group); },
    .repeat_info = [](void*, wl_keyboard*, int32_t, int32_t) {},
};

const wl_pointer_listener Seat::kPointerListener = {
    .enter =
        [](void* data, wl_pointer*, uint32_t, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
            auto* self = static_cast<Seat*>(data);
            self->pointerFocus_ = surface;
            // The enter event carries a position of its own, and no motion need follow it: without
            // this, a click right after entering would be judged at the place of an older motion.
            if (Toplevel* window = self->windows_.Find<Toplevel>(surface))
                window->OnPointerMotion(wl_fixed_to_double(x), wl_fixed_to_double(y));
        },
    .leave =
        [](void* data, wl_pointer*, uint32_t, wl_surface* surface) {
            auto* self = static_cast<Seat*>(data);
            if (self->pointerFocus_ == surface) self->pointerFocus_ = nullptr;
        },
    .motion =
        [](void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
            auto* self = static_cast<Seat*>(data);
            if (Toplevel* window = self->windows_.Find<Toplevel>(self->pointerFocus_))
                window->OnPointerMotion(wl_fixed_to_double(x), wl_fixed_to_double(y));
        },
    .button =
        [](void* data, wl_pointer*, uint32_t serial, uint32_t, uint32_t button, uint32_t state) {
            auto* self = static_cast<Seat*>(data);
            // Taken before the button is checked, so presses of the other buttons and releases
            // renew the serial as well.
            self->lastSerial_ = serial;
            if (button != BTN_LEFT) return;
            // The call passes no position: the window uses the one its last enter or motion left
            // with it.
            if (Toplevel* window = self->windows_.Find<Toplevel>(self->pointerFocus_))
                window->OnPointerButton(state == WL_POINTER_BUTTON_STATE_PRESSED);
        },
    .axis = [](void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {},
    .frame = [](void*, wl_pointer*) {},
    .axis_source = [](void*, wl_pointer*, uint32_t) {},
    .axis_stop = [](void*, wl_pointer*, uint32_t, uint32_t) {},
    .axis_discrete = [](void*, wl_pointer*, uint32_t, int32_t) {},
    .axis_value120 = [](void*, wl_pointer*, uint32_t, int32_t) {},
#ifdef WL_POINTER_AXIS_RELATIVE_DIRECTION_SINCE_VERSION  // in the headers of Wayland 1.22 and newer
    .axis_relative_direction = [](void*, wl_pointer*, uint32_t, uint32_t) {},
#endif
};

// Capabilities arrive as an event once the connection is dispatched, so there is neither keyboard
// nor pointer yet when this returns. The listener keeps a pointer to this object, which therefore
// must stay where it is.
Seat::Seat(wl_seat* seat, WindowList& windows) : seat_(seat), windows_(windows) {
    wl_seat_add_listener(seat_, &kSeatListener, this);
}

// The event tells the whole set of capabilities, not a change, and may come repeatedly: a device
// is made only when it is new and dropped only when it was there, so a repeated set does nothing.
void Seat::OnCapabilities(uint32_t capabilities) {
    const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD,
               pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    if (keyboard && !keyboard_) {
        keyboard_.reset(wl_seat_get_keyboard(seat_));
        wl_keyboard_add_listener(keyboard_.get(), &kKeyboardListener, this);
    } else if (!keyboard && keyboard_) {
        keyboard_.reset();
        // No leave event arrives for a keyboard already let go, so the focus is cleared by hand.
        keyboardFocus_ = nullptr;
    }
    if (pointer && !pointer_) {
        pointer_.reset(wl_seat_get_pointer(seat_));
        wl_pointer_add_listener(pointer_.get(), &kPointerListener, this);
    } else if (!pointer && pointer_) {
        pointer_.reset();
        // As for the keyboard: a pointer that comes back starts with no surface until its own
        // enter event.
        pointerFocus_ = nullptr;
    }
}

}  // namespace wayland
