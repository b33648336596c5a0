// Reading and writing window properties, and the client messages EWMH asks for.
#pragma once

#include "vcl/ws/x11/xlib.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace x11 {

void SetAtoms(Display* display, ::Window window, Atom property, const std::vector<Atom>& atoms);
// 32-bit items travel as longs in Xlib, whatever the size of long.
void SetCardinals(Display* display, ::Window window, Atom property, const std::vector<long>& values);
void SetUtf8(Display* display, ::Window window, Atom property, Atom utf8, const std::string& text);

// The 32-bit items of a property of the given type.
std::vector<long> GetCardinals(Display* display, ::Window window, Atom property, Atom type);
std::vector<Atom> GetAtoms(Display* display, ::Window window, Atom property);
std::optional<::Window> GetWindowProperty(Display* display, ::Window window, Atom property);

// A message to the window manager about `window`, sent to the root as EWMH describes.
void SendToWindowManager(Display* display, ::Window root, ::Window window, Atom type,
                         const std::array<long, 5>& data);

}  // namespace x11
