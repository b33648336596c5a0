// The built-in face (the FALLBACKFACE resource): a Gothic face that holds every character the
// program itself shows, for a Windows without any Japanese face (where one is installed, the
// system's font mapping and linking are left to draw Japanese). It is made available to this
// process only and for as long as its owner lives: nothing is installed or written to disk.
#pragma once

#include <string>

#include "vcl/ws/win32/handles.h"

namespace win32 {

class BuiltInFace {
public:
    // Without the resource, or where the system refuses it, fonts stay as the font mapper makes them.
    BuiltInFace();
    ~BuiltInFace();
    BuiltInFace(const BuiltInFace&) = delete;
    BuiltInFace& operator=(const BuiltInFace&) = delete;

    // The font the description asks for; but where the face the font mapper chose for it lacks
    // one of the Japanese characters the built-in face holds, the built-in face at its height.
    UniqueFont CreateFont(const LOGFONTW& description) const;

private:
    bool HasJapanese(HFONT font) const;

    HANDLE added_ = nullptr;
    UniqueDc dc_;
    std::wstring japanese_;  // the built-in face's characters from U+3000 up
};

}  // namespace win32
