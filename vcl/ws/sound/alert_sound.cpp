#include "vcl/ws/sound/alert_sound.h"

#include <canberra.h>
#include <sys/stat.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "vcl/ws/linux/system_library.h"

namespace sound {

namespace {

bool Exists(const std::string& path) {
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The socket of the user's server: PULSE_SERVER when it names one on this machine, else the
// one in the runtime directory. Empty when there is none (or only a remote one).
std::string ServerSocket() {
    if (const std::string server = Env("PULSE_SERVER"); !server.empty()) {
        if (server.starts_with("unix:")) return Exists(server.substr(5)) ? server.substr(5) : "";
        return server.starts_with("/") && Exists(server) ? server : "";
    }
    const std::string runtime = Env("XDG_RUNTIME_DIR");
    const std::string socket = runtime + "/pulse/native";
    return !runtime.empty() && Exists(socket) ? socket : "";
}

// Whether the client library finds a cookie to read; without one it would make one.
bool HasCookie() {
    const std::string home = Env("HOME"), config = Env("XDG_CONFIG_HOME");
    return Exists(Env("PULSE_COOKIE")) ||
           Exists((config.starts_with("/") ? config : home + "/.config") + "/pulse/cookie") ||
           (!home.empty() && Exists(home + "/.pulse-cookie"));
}

}  // namespace

struct AlertSound::Library {
    ca_context* context = nullptr;
    decltype(&ca_context_play) play = nullptr;
    decltype(&ca_context_destroy) destroy = nullptr;

    ~Library() {
        if (context != nullptr) destroy(context);
    }
};

AlertSound::AlertSound() = default;
AlertSound::~AlertSound() = default;

bool AlertSound::Open() {
    const std::string socket = ServerSocket();
    if (socket.empty() || !HasCookie()) return false;
    // The only switch libcanberra reads for its lookup cache; nothing can be created under
    // /dev/null. The process starts no other program, so this reaches no one else.
    setenv("XDG_CACHE_HOME", "/dev/null", 1);
    // The server found, and no other: the client library neither looks elsewhere nor spawns one.
    setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);

    library_ = std::make_unique<Library>();
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_set_driver) setDriver = nullptr;
    decltype(&ca_context_change_props) changeProps = nullptr;
    decltype(&ca_context_open) open = nullptr;
    try {
        const linux_ws::SystemLibrary canberra("libcanberra.so.0");
        canberra.Bind(create, "ca_context_create");
        canberra.Bind(setDriver, "ca_context_set_driver");
        canberra.Bind(changeProps, "ca_context_change_props");
        canberra.Bind(open, "ca_context_open");
        canberra.Bind(library_->play, "ca_context_play");
        canberra.Bind(library_->destroy, "ca_context_destroy");
    } catch (const std::runtime_error&) {
        return false;  // libcanberra is not installed: no sound
    }

    if (create(&library_->context) != CA_SUCCESS) {
        library_->context = nullptr;
        return false;
    }
    const std::string name = program_invocation_short_name;
    return setDriver(library_->context, "pulse") == CA_SUCCESS &&
           changeProps(library_->context, CA_PROP_APPLICATION_NAME, name.c_str(), CA_PROP_APPLICATION_ID,
                       name.c_str(), CA_PROP_CANBERRA_CACHE_CONTROL, "never", nullptr) == CA_SUCCESS &&
           open(library_->context) == CA_SUCCESS;
}

void AlertSound::Prepare() {
    if (state_ != State::Untried) return;
    state_ = Open() ? State::Ready : State::Unavailable;
    if (state_ == State::Unavailable) library_.reset();
}

bool AlertSound::Play() {
    Prepare();
    if (state_ != State::Ready) return false;
    return library_->play(library_->context, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION, "Alert",
                          nullptr) == CA_SUCCESS;
}

}  // namespace sound
