#include "vcl/ws/win32/clipboard.h"

#include <cstring>

#include "vcl/ws/win32/handles.h"
#include "vcl/ws/win32/text.h"

namespace win32 {

namespace {

constexpr LCID kJapanese = 0x0411;

bool SetData(UINT format, const void* data, std::size_t size) {
    UniqueGlobal memory(GlobalAlloc(GMEM_MOVEABLE, size));
    if (!memory) return false;
    void* target = GlobalLock(memory.get());
    if (target == nullptr) return false;
    std::memcpy(target, data, size);
    GlobalUnlock(memory.get());
    if (SetClipboardData(format, memory.get()) == nullptr) return false;
    memory.release();  // the clipboard owns it now
    return true;
}

struct OpenClipboardScope {
    ~OpenClipboardScope() { CloseClipboard(); }
};

}  // namespace

// Both texts are given, with the Japanese locale, so that no reader gets CF_TEXT converted
// through another code page.
bool PutTextOnClipboard(HWND owner, const AnsiString& text) {
    if (!OpenClipboard(owner)) return false;
    OpenClipboardScope scope;
    if (!EmptyClipboard()) return false;
    const std::string& bytes = text.Bytes();
    const std::wstring wide = Wide(text);
    return SetData(CF_LOCALE, &kJapanese, sizeof kJapanese) &&
           SetData(CF_TEXT, bytes.c_str(), bytes.size() + 1) &&
           SetData(CF_UNICODETEXT, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
}

}  // namespace win32
