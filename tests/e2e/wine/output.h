// What the driver's commands share to print their answers and to give up.
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace driver {

// Turns wide text into UTF-8 and raw bytes into lowercase hex for printing, and ends the process
// with exit code 2 after one line on stderr.
inline std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    // The length is passed explicitly, so neither call counts or writes a terminating null.
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}

inline std::string Hex(const void* data, std::size_t size) {
    std::string out;
    char byte[3];
    for (std::size_t i = 0; i < size; ++i) {
        std::snprintf(byte, sizeof byte, "%02x", static_cast<const unsigned char*>(data)[i]);
        out += byte;
    }
    return out;
}

[[noreturn]] inline void Fail(const char* reason) {
    // The code printed is whatever the thread's last error is now, so call this before another API
    // call can change it.
    std::fprintf(stderr, "driver: %s (error %lu)\n", reason, GetLastError());
    std::exit(2);
}

}  // namespace driver
