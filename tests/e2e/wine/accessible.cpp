/*
 * Walks the accessibility objects of a window in another process and prints them as one line of
 * JSON, or carries out a control's default action and prints the result. Top fetches the starting
 * object, and Describe turns an element into JSON, calling itself for what Beneath finds under it.
 * A question that fails below the start does not stop the walk: its HRESULT is recorded in the
 * JSON of the element that was asked. The handle of the nearest enclosing window is passed down
 * the recursion so that a control's window can be told from its surroundings. COM has to be
 * initialised before the first object is fetched and stay so until the last is released.
 */
#include "accessible.h"

#include <oleacc.h>
#include <wrl/client.h>

#include <cstdio>
#include <string>
#include <vector>

#include "output.h"

namespace driver {

namespace {

using Microsoft::WRL::ComPtr;

// Bounds on what another process's objects make the walk read.
constexpr long kMaxChildren = 64;
// The starting object has depth 0 and only depths 0 to 4 are asked for children, so elements at
// depth 5 are described with an empty list.
constexpr int kMaxDepth = 5;

// One element: an object itself (CHILDID_SELF) or one of its simple children. `asked` names the
// object AccessibleObjectFromWindow gave for a window, rather than a parent's list.
struct Element {
    // Copies of an element share the object by reference count. A simple child holds its parent's
    // object and is told apart by its child id alone.
    ComPtr<IAccessible> object;
    long child = CHILDID_SELF;
    const char* asked = nullptr;

    // The id that goes with each question to the object. It holds a plain integer, so the caller
    // has nothing to clear.
    VARIANT Id() const {
        VARIANT id;
        VariantInit(&id);
        id.vt = VT_I4;
        id.lVal = child;
        return id;
    }
    HWND Window() const {
        HWND hwnd = nullptr;
        // A simple child has no object of its own, so asking would give the window of its parent;
        // it is reported as having none.
        if (child != CHILDID_SELF || FAILED(WindowFromAccessibleObject(object.Get(), &hwnd))) return nullptr;
        return hwnd;
    }
};

// Owns one BSTR filled in by a COM call through Out. Use a fresh one per call, since a second call
// through Out would overwrite the first string without freeing it.
class Bstr {
public:
    Bstr() = default;
    ~Bstr() { SysFreeString(value_); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;

    BSTR* Out() { return &value_; }
    // The length comes from SysStringLen and not from a terminator, so nul characters inside the
    // string survive, and a null BSTR becomes an empty string.
    std::wstring Text() const { return value_ ? std::wstring(value_, SysStringLen(value_)) : std::wstring(); }

private:
    BSTR value_ = nullptr;
};

std::string Json(const std::string& utf8) {
    std::string out = "\"";
    for (unsigned char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string Json(const std::wstring& text) { return Json(Utf8(text)); }

// Adds an item to a comma-separated list.
void Append(std::string& list, const std::string& item) {
    if (!list.empty()) list += ',';
    list += item;
}

std::string HexResult(HRESULT hr) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(hr));
    return text;
}

// As the driver's other commands print a window, for the tests to match them.
std::string WindowNumber(HWND hwnd) {
    char text[24];
    std::snprintf(text, sizeof text, "%#llx",
                  static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(hwnd)));
    return text;
}

HRESULT ObjectOf(HWND hwnd, LONG id, Element* element) {
    element->asked = id == OBJID_WINDOW ? "window" : "client";
    return AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(id), IID_PPV_ARGS(&element->object));
}

// A question not answered with S_OK, and its HRESULT.
struct Unanswered {
    // Points to a string literal, so the struct can be copied and returned freely.
    const char* question;
    HRESULT result;
};

// The elements beneath one: its children as it lists them and, for the object of a control
// (a window inside the one above), the control's client object as AccessibleObjectFromWindow
// gives it, which is how a screen reader reaches the control when its focus moves there.
std::vector<Element> Beneath(const Element& parent, HWND above, std::vector<Unanswered>* unanswered) {
    std::vector<Element> beneath;
    if (parent.child != CHILDID_SELF) return beneath;
    long count = 0;
    const HRESULT countResult = parent.object->get_accChildCount(&count);
    // Anything but S_OK is noted, yet only a failure code stops the count from being used. The
    // same holds for AccessibleChildren, whose S_FALSE means it gave fewer children than asked
    // for; those it gave are kept.
    if (countResult != S_OK) unanswered->push_back({"accChildCount", countResult});
    if (SUCCEEDED(countResult) && count > 0) {
        if (count > kMaxChildren) count = kMaxChildren;
        std::vector<VARIANT> found(static_cast<std::size_t>(count));
        long obtained = 0;
        const HRESULT childrenResult =
            AccessibleChildren(parent.object.Get(), 0, count, found.data(), &obtained);
        if (childrenResult != S_OK) unanswered->push_back({"AccessibleChildren", childrenResult});
        if (FAILED(childrenResult)) obtained = 0;
        // Both limits are checked, so a reported number larger than the array cannot lead past its
        // end.
        for (long i = 0; i < obtained && i < count; ++i) {
            VARIANT& v = found[static_cast<std::size_t>(i)];
            Element element;
            // A child comes either as an object of its own or as a number that has meaning only
            // together with the parent's object. Entries of other kinds are skipped.
            if (v.vt == VT_DISPATCH && v.pdispVal != nullptr &&
                SUCCEEDED(v.pdispVal->QueryInterface(IID_PPV_ARGS(&element.object))))
                beneath.push_back(element);
            else if (v.vt == VT_I4)
                beneath.push_back({parent.object, v.lVal});
            // Releases the reference the array entry holds; the element keeps its own from
            // QueryInterface.
            VariantClear(&v);
        }
    }
    HWND window = parent.Window();
    // An object fetched by ObjectOf is excluded because it reports the same window again, and
    // would gain itself as a child at every level down to the depth limit. A window equal to the
    // one above means the object is still part of that window and not a control inside it.
    if (parent.asked == nullptr && window != nullptr && window != above) {
        Element client;
        const HRESULT clientResult = ObjectOf(window, OBJID_CLIENT, &client);
        if (FAILED(clientResult)) unanswered->push_back({"client object", clientResult});
        if (SUCCEEDED(clientResult) && client.object) beneath.push_back(client);
    }
    return beneath;
}

// Gives the numeric role, or -1 when there is none. A role given as text is turned into S_FALSE so
// that Describe lists it as unanswered.
HRESULT Role(const Element& element, long* role) {
    VARIANT answer;
    VariantInit(&answer);
    HRESULT hr = element.object->get_accRole(element.Id(), &answer);
    if (hr == S_OK && answer.vt != VT_I4) hr = S_FALSE;  // a role given as text
    *role = hr == S_OK ? answer.lVal : -1;
    VariantClear(&answer);
    return hr;
}

// Each field as JSON, or null with the question's HRESULT noted in `unanswered`.
std::string Describe(const Element& element, HWND above, int depth) {
    std::string unanswered;
    auto note = [&unanswered](const char* question, HRESULT hr) {
        Append(unanswered, Json(std::string(question)) + ":" + Json(HexResult(hr)));
    };
    // Asks one of the questions that answer with a string; the member pointer selects which.
    // Success codes other than S_OK, such as S_FALSE for a missing value, also give null and a
    // note.
    auto text = [&](const char* question, HRESULT (STDMETHODCALLTYPE IAccessible::*ask)(VARIANT, BSTR*)) {
        Bstr value;
        const HRESULT hr = (element.object.Get()->*ask)(element.Id(), value.Out());
        if (hr == S_OK) return Json(value.Text());
        note(question, hr);
        return std::string("null");
    };

    std::string out = "{";
    const HWND window = element.Window();
    if (element.child != CHILDID_SELF) out += "\"child\":" + std::to_string(element.child) + ",";
    if (window != nullptr) out += "\"hwnd\":" + Json(WindowNumber(window)) + ",";
    if (element.asked != nullptr) out += "\"objid\":" + Json(std::string(element.asked)) + ",";

    long role = -1;
    const HRESULT roleResult = Role(element, &role);
    if (roleResult != S_OK) note("accRole", roleResult);
    wchar_t roleText[128] = L"";
    // The check keeps -1 from being cast to a huge role number; roleText then stays empty.
    if (role >= 0) GetRoleTextW(static_cast<DWORD>(role), roleText, 128);
    out += "\"role\":" + std::to_string(role) + ",\"roleText\":" + Json(std::wstring(roleText)) + ",";
    out += "\"name\":" + text("accName", &IAccessible::get_accName) + ",";

    VARIANT state;
    VariantInit(&state);
    const HRESULT stateResult = element.object->get_accState(element.Id(), &state);
    if (stateResult == S_OK && state.vt == VT_I4) {
        std::string names;
        // Tries each bit from the lowest up and ends when the shift pushes the bit out and leaves
        // 0. A state of 5 has bits 1 and 4 set and so yields two names.
        for (unsigned long bit = 1; bit != 0; bit <<= 1) {
            if (!(static_cast<unsigned long>(state.lVal) & bit)) continue;
            wchar_t name[128] = L"";
            GetStateTextW(bit, name, 128);
            Append(names, Json(std::wstring(name)));
        }
        out += "\"state\":" + std::to_string(state.lVal) + ",\"states\":[" + names + "],";
    } else {
        note("accState", stateResult);
        out += "\"state\":null,\"states\":[],";
    }
    VariantClear(&state);
    out += "\"action\":" + text("accDefaultAction", &IAccessible::get_accDefaultAction) + ",";

    std::string children;
    if (depth < kMaxDepth) {
        std::vector<Unanswered> unansweredBeneath;
        // An element with a window of its own becomes the new enclosing window for its children;
        // one without passes on the window it was given.
        for (const Element& child : Beneath(element, above, &unansweredBeneath))
            Append(children, Describe(child, window != nullptr ? window : above, depth + 1));
        for (const Unanswered& question : unansweredBeneath) note(question.question, question.result);
    }
    // The notes are written last because each question above, including those about the children,
    // may have added one.
    out += "\"children\":[" + children + "],\"unanswered\":{" + unanswered + "}}";
    return out;
}

// Without a starting object there is nothing to describe, so a failure here ends the program with
// status 2 instead of being noted in the JSON.
Element Top(HWND hwnd, LONG id) {
    Element element;
    const HRESULT hr = ObjectOf(hwnd, id, &element);
    if (FAILED(hr) || !element.object) {
        std::fprintf(stderr, "driver: AccessibleObjectFromWindow(%s, %ld) gave %s\n",
                     WindowNumber(hwnd).c_str(), id, HexResult(hr).c_str());
        std::exit(2);
    }
    return element;
}

// COM for as long as a command runs.
class Com {
public:
    // Declare a Com before the elements used with it: locals are destroyed in reverse order, so
    // their objects are released before CoUninitialize runs.
    Com() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~Com() { CoUninitialize(); }
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
};

}  // namespace

void PrintAccessible(HWND hwnd) {
    const Com com;
    // Both trees are built before anything is printed, so if either object cannot be fetched no
    // partial line appears.
    const std::string window = Describe(Top(hwnd, OBJID_WINDOW), nullptr, 0);
    const std::string client = Describe(Top(hwnd, OBJID_CLIENT), nullptr, 0);
    std::printf("@ {\"window\":%s,\"client\":%s}\n", window.c_str(), client.c_str());
}

void Press(HWND hwnd) {
    const Com com;
    const Element control = Top(hwnd, OBJID_CLIENT);
    Bstr name;
    // The name is asked for before the action, which may change the control or close its window.
    control.object->get_accName(control.Id(), name.Out());
    const HRESULT hr = control.object->accDoDefaultAction(control.Id());
    std::printf("@ {\"pressed\":%s,\"result\":%s}\n", Json(name.Text()).c_str(), Json(HexResult(hr)).c_str());
    std::fflush(stdout);
    if (hr != S_OK) Fail("accDoDefaultAction failed");
}

}  // namespace driver
