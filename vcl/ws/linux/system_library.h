// A library of the system opened when the program first needs it, instead of at start-up: a
// program on X11 does not load, relocate and initialise what only Wayland uses, nor one without
// a sound server the sound library. Its functions are called through pointers bound here.
#pragma once

#include <string>

namespace linux_ws {

class SystemLibrary {
public:
    // Throws std::runtime_error naming the library when it cannot be opened. It stays loaded
    // for the life of the process, as a library linked at start-up would.
    explicit SystemLibrary(const char* soname);

    // Points `function` at the library's function `name`; throws std::runtime_error naming
    // both when the library lacks it.
    template <typename Function>
    void Bind(Function*& function, const char* name) const {
        function = reinterpret_cast<Function*>(Symbol(name));
    }

private:
    void* Symbol(const char* name) const;

    std::string soname_;
    void* handle_;
};

}  // namespace linux_ws
