#include "vcl/ws/linux/accessibility_bus.h"

#include <dbus/dbus.h>
#include <sys/stat.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "vcl/ws/linux/system_library.h"

namespace linux_ws {

namespace {

struct DBusFunctions {
    void (*error_init)(DBusError*);
    void (*error_free)(DBusError*);
    DBusConnection* (*connection_open_private)(const char*, DBusError*);
    void (*connection_close)(DBusConnection*);
    void (*connection_unref)(DBusConnection*);
    DBusMessage* (*message_new_method_call)(const char*, const char*, const char*, const char*);
    dbus_bool_t (*message_append_args)(DBusMessage*, int, ...);
    dbus_bool_t (*message_get_args)(DBusMessage*, DBusError*, int, ...);
    void (*message_unref)(DBusMessage*);
    DBusMessage* (*send_with_reply_and_block)(DBusConnection*, DBusMessage*, int, DBusError*);
};

void BindDBus(const SystemLibrary& library, DBusFunctions& f) {
    library.Bind(f.error_init, "dbus_error_init");
    library.Bind(f.error_free, "dbus_error_free");
    library.Bind(f.connection_open_private, "dbus_connection_open_private");
    library.Bind(f.connection_close, "dbus_connection_close");
    library.Bind(f.connection_unref, "dbus_connection_unref");
    library.Bind(f.message_new_method_call, "dbus_message_new_method_call");
    library.Bind(f.message_append_args, "dbus_message_append_args");
    library.Bind(f.message_get_args, "dbus_message_get_args");
    library.Bind(f.message_unref, "dbus_message_unref");
    library.Bind(f.send_with_reply_and_block, "dbus_connection_send_with_reply_and_block");
}

// A bus that does not answer at once is taken as none: start-up does not wait on it.
constexpr int kAnswerWithinMs = 500;

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// The session bus's address: the environment's, or the user's bus socket where systemd runs one.
std::string SessionBusAddress() {
    if (Set("DBUS_SESSION_BUS_ADDRESS")) return std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!Set("XDG_RUNTIME_DIR")) return {};
    const std::string socket = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/bus";
    struct stat info {};
    if (stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return {};
    return "unix:path=" + socket;
}

// Whether the accessibility bus's launcher has its name on the session bus; asking does not
// start it.
bool LauncherRunning(const std::string& address) {
    const DBusFunctions& dbus = Opened<DBusFunctions, BindDBus>("libdbus-1.so.3");
    DBusError error;
    dbus.error_init(&error);
    DBusConnection* connection = dbus.connection_open_private(address.c_str(), &error);
    bool running = false;
    if (connection != nullptr) {
        const auto call = [&](const char* method, const char* argument) -> DBusMessage* {
            DBusMessage* message = dbus.message_new_method_call(
                "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method);
            if (message == nullptr) return nullptr;
            if (argument != nullptr)
                dbus.message_append_args(message, DBUS_TYPE_STRING, &argument, DBUS_TYPE_INVALID);
            DBusMessage* reply = dbus.send_with_reply_and_block(connection, message, kAnswerWithinMs, &error);
            dbus.message_unref(message);
            return reply;
        };
        // A bus answers nothing before its Hello.
        if (DBusMessage* hello = call("Hello", nullptr)) {
            dbus.message_unref(hello);
            if (DBusMessage* reply = call("NameHasOwner", "org.a11y.Bus")) {
                dbus_bool_t owned = FALSE;
                running =
                    dbus.message_get_args(reply, &error, DBUS_TYPE_BOOLEAN, &owned, DBUS_TYPE_INVALID) &&
                    owned;
                dbus.message_unref(reply);
            }
        }
        dbus.connection_close(connection);
        dbus.connection_unref(connection);
    }
    dbus.error_free(&error);
    return running;
}

}  // namespace

bool AccessibilityBusThere(bool busOnDisplay) {
    if (Set("AT_SPI_BUS_ADDRESS") || busOnDisplay) return true;
    const std::string address = SessionBusAddress();
    if (address.empty()) return false;
    try {
        return LauncherRunning(address);
    } catch (const std::runtime_error&) {
        return false;  // no D-Bus library: no bus either
    }
}

}  // namespace linux_ws
