// The desktop's alert sound: the freedesktop sound theme's "bell" played through a PulseAudio
// server (PipeWire's included) on this machine, with libcanberra, which is loaded at the
// first beep and only when such a server is there.
//
// Nothing is written to disk on the way: libcanberra's lookup cache is pointed where no file
// can be made, and a server is used only when the user already has the cookie the client
// library would otherwise create. The library starts no server of its own either, since it is
// given the one found.
#pragma once

#include <memory>

namespace sound {

class AlertSound {
public:
    AlertSound();
    ~AlertSound();
    AlertSound(const AlertSound&) = delete;
    AlertSound& operator=(const AlertSound&) = delete;

    // Connects to the server, if there is one, so the first sound is not late by it. For an
    // idle moment after the first frame: nothing of this is paid before it.
    void Prepare();
    // Starts the sound and returns at once; false when there is no server to play it, and then
    // nothing was played.
    bool Play();

private:
    struct Library;
    bool Open();

    enum class State { Untried, Ready, Unavailable } state_ = State::Untried;
    std::unique_ptr<Library> library_;
};

}  // namespace sound
