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

// A table of a library's functions, made the first time it is asked for: the library opened and
// `bind` pointing each entry at its function. A failure throws, and the next call tries again.
template <typename Table, void (*bind)(const SystemLibrary&, Table&)>
const Table& Opened(const char* soname) {
    static const Table table = [soname] {
        const SystemLibrary library(soname);
        Table functions{};
        bind(library, functions);
        return functions;
    }();
    return table;
}

}  // namespace linux_ws
