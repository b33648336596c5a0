/*
 * Looks up the atoms the backend uses by name and stores them in the members of Atoms, all in the
 * constructor. A table pairs each name with the member that receives its atom; the names go to the
 * server together, and the answers are matched to members by position.
 */
#include "vcl/ws/x11/atoms.h"

#include <iterator>

namespace x11 {

Atoms::Atoms(Display* display) {
    struct Name {
        const char* text;
        // A pointer to member, not an address: the table can be static and constant, and is bound
        // to an object only through `this`.
        Atom Atoms::*member;
    };
    // A new atom needs its row here, or its member is not set by this constructor. Text and member
    // name may differ, as for text/plain;charset=utf-8, which is no C++ identifier.
    static constexpr Name kNames[] = {
        {"WM_PROTOCOLS", &Atoms::WM_PROTOCOLS},
        {"WM_DELETE_WINDOW", &Atoms::WM_DELETE_WINDOW},
        {"WM_STATE", &Atoms::WM_STATE},
        {"WM_CHANGE_STATE", &Atoms::WM_CHANGE_STATE},
        {"UTF8_STRING", &Atoms::UTF8_STRING},
        {"CLIPBOARD", &Atoms::CLIPBOARD},
        {"CLIPBOARD_MANAGER", &Atoms::CLIPBOARD_MANAGER},
        {"SAVE_TARGETS", &Atoms::SAVE_TARGETS},
        {"TARGETS", &Atoms::TARGETS},
        {"MULTIPLE", &Atoms::MULTIPLE},
        {"ATOM_PAIR", &Atoms::ATOM_PAIR},
        {"TIMESTAMP", &Atoms::TIMESTAMP},
        {"text/plain;charset=utf-8", &Atoms::TEXT_PLAIN_UTF8},
        {"_MOTIF_WM_HINTS", &Atoms::_MOTIF_WM_HINTS},
        {"_NET_SUPPORTED", &Atoms::_NET_SUPPORTED},
        {"_NET_SUPPORTING_WM_CHECK", &Atoms::_NET_SUPPORTING_WM_CHECK},
        {"_NET_ACTIVE_WINDOW", &Atoms::_NET_ACTIVE_WINDOW},
        {"_NET_CLOSE_WINDOW", &Atoms::_NET_CLOSE_WINDOW},
        {"_NET_WM_NAME", &Atoms::_NET_WM_NAME},
        {"_NET_WM_ICON", &Atoms::_NET_WM_ICON},
        {"_NET_WM_PID", &Atoms::_NET_WM_PID},
        {"_NET_WM_USER_TIME", &Atoms::_NET_WM_USER_TIME},
        {"_NET_FRAME_EXTENTS", &Atoms::_NET_FRAME_EXTENTS},
        {"_NET_WM_WINDOW_OPACITY", &Atoms::_NET_WM_WINDOW_OPACITY},
        {"_NET_WM_STATE", &Atoms::_NET_WM_STATE},
        {"_NET_WM_STATE_MAXIMIZED_VERT", &Atoms::_NET_WM_STATE_MAXIMIZED_VERT},
        {"_NET_WM_STATE_MAXIMIZED_HORZ", &Atoms::_NET_WM_STATE_MAXIMIZED_HORZ},
        {"_NET_WM_STATE_HIDDEN", &Atoms::_NET_WM_STATE_HIDDEN},
        {"_NET_WM_STATE_FULLSCREEN", &Atoms::_NET_WM_STATE_FULLSCREEN},
        {"_NET_WM_STATE_SKIP_TASKBAR", &Atoms::_NET_WM_STATE_SKIP_TASKBAR},
        {"_NET_WM_STATE_SKIP_PAGER", &Atoms::_NET_WM_STATE_SKIP_PAGER},
        {"_NET_WM_STATE_MODAL", &Atoms::_NET_WM_STATE_MODAL},
        {"_NET_WM_WINDOW_TYPE", &Atoms::_NET_WM_WINDOW_TYPE},
        {"_NET_WM_WINDOW_TYPE_NORMAL", &Atoms::_NET_WM_WINDOW_TYPE_NORMAL},
        {"_NET_WM_WINDOW_TYPE_DIALOG", &Atoms::_NET_WM_WINDOW_TYPE_DIALOG},
        {"_NET_STARTUP_ID", &Atoms::_NET_STARTUP_ID},
        {"_NET_STARTUP_INFO_BEGIN", &Atoms::_NET_STARTUP_INFO_BEGIN},
        {"_NET_STARTUP_INFO", &Atoms::_NET_STARTUP_INFO},
    };
    constexpr int kCount = static_cast<int>(std::size(kNames));
    char* names[kCount];
    // XInternAtoms takes char** but does not write to the names, so casting const away is
    // harmless.
    for (int i = 0; i < kCount; ++i) names[i] = const_cast<char*>(kNames[i].text);
    Atom atoms[kCount];
    // One call costs one round trip, where XInternAtom would cost one per name. False creates
    // names the server does not know yet.
    XInternAtoms(display, names, kCount, False, atoms);
    // Row i owns atoms[i]: atoms[0] goes to WM_PROTOCOLS.
    for (int i = 0; i < kCount; ++i) this->*kNames[i].member = atoms[i];
}

}  // namespace x11
