// The Linux backends' keys: one rule over xkbcommon keymaps, as a compositor sends them and as
// xkbcommon-x11 reads them from the X server, here built from layout names.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <string>

#include "vcl/ws/linux/shortcut_keys.h"

namespace {

constexpr xkb_keycode_t kOffset = 8;  // XKB keycodes are evdev's plus 8

struct Keymap {
    Keymap(const char* layout, const char* variant) {
        context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        const xkb_rule_names names{"evdev", "pc105", layout, variant, nullptr};
        keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
        state = keymap != nullptr ? xkb_state_new(keymap) : nullptr;
    }
    ~Keymap() {
        xkb_state_unref(state);
        xkb_keymap_unref(keymap);
        xkb_context_unref(context);
    }
    // The keymap as a compositor shares it: its text.
    std::string Text() const {
        char* printed = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
        std::string text = printed;
        std::free(printed);
        return text;
    }
    xkb_context* context;
    xkb_keymap* keymap;
    xkb_state* state;
};

TEST(ShortcutKeys, CtrlCIsTheKeyThatTypesCOrStandsInItsPlaceOnEveryLayout) {
    const struct {
        const char* layout;
        const char* variant;
        unsigned group;  // the active layout
        unsigned evdevKey;
        ws::Key key;
    } cases[] = {
        {"us", "", 0, KEY_C, ws::Key::C},
        {"de", "", 0, KEY_C, ws::Key::C},
        {"ru", "", 0, KEY_C, ws::Key::C},      // Cyrillic only: the key in C's place
        {"us,ru", ",", 1, KEY_C, ws::Key::C},  // Russian active: the US layout's letter
        {"ru,us", ",", 0, KEY_C, ws::Key::C},  // the Latin layout second
        {"gr", "", 0, KEY_C, ws::Key::C},
        {"ge", "", 0, KEY_C, ws::Key::C},  // Georgian: Unicode keysyms (U+10EA on this key)
        {"am", "", 0, KEY_C, ws::Key::C},  // Armenian: Unicode keysyms
        {"ge,us", ",", 0, KEY_C, ws::Key::C},
        {"us", "dvorak", 0, KEY_I, ws::Key::C},  // Dvorak types c where QWERTY has i
        {"us", "dvorak", 0, KEY_C, ws::Key::Other},
        {"ru", "", 0, KEY_X, ws::Key::Other},
        {"ge", "", 0, KEY_X, ws::Key::Other},
        {"am", "", 0, KEY_V, ws::Key::Other},
        {"us", "", 0, KEY_ENTER, ws::Key::Enter},
        {"us", "", 0, KEY_KPENTER, ws::Key::Enter},
        {"ru", "", 0, KEY_ESC, ws::Key::Escape},
        {"ge", "", 0, KEY_ESC, ws::Key::Escape},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + "(" + c.variant + ") key " + std::to_string(c.evdevKey));
        Keymap map(c.layout, c.variant);
        ASSERT_NE(map.state, nullptr);
        xkb_state_update_mask(map.state, 0, 0, 0, 0, 0, c.group);
        EXPECT_EQ(linux_ws::TranslateKey(map.state, c.evdevKey + kOffset).key, c.key);
    }
}

// The layouts above must give what they are there for: Unicode keysyms on the C key.
TEST(ShortcutKeys, GeorgianAndArmenianLayoutsGiveUnicodeKeysyms) {
    for (const char* layout : {"ge", "am"}) {
        SCOPED_TRACE(layout);
        Keymap map(layout, "");
        ASSERT_NE(map.state, nullptr);
        EXPECT_GT(xkb_state_key_get_one_sym(map.state, KEY_C + kOffset), 0x1000100u);
    }
    Keymap georgian("ge", "");
    EXPECT_EQ(xkb_state_key_get_one_sym(georgian.state, KEY_C + kOffset), 0x10010eau);
}

TEST(ShortcutKeys, ModifiersAreTheHeldOnesAndLocksAreNot) {
    Keymap map("us", "");
    ASSERT_NE(map.state, nullptr);
    const auto mask = [&](const char* name) { return 1u << xkb_keymap_mod_get_index(map.keymap, name); };
    const auto modifiers = [&](unsigned depressed, unsigned locked) {
        xkb_state_update_mask(map.state, depressed, 0, locked, 0, 0, 0);
        return linux_ws::TranslateKey(map.state, KEY_C + kOffset).modifiers;
    };
    EXPECT_EQ(modifiers(0, 0), ws::kNoModifier);
    EXPECT_EQ(modifiers(mask(XKB_MOD_NAME_CTRL), 0), ws::kControl);
    EXPECT_EQ(modifiers(mask(XKB_MOD_NAME_CTRL) | mask(XKB_MOD_NAME_SHIFT), 0), ws::kControl | ws::kShift);
    EXPECT_EQ(modifiers(mask(XKB_MOD_NAME_ALT) | mask(XKB_MOD_NAME_LOGO), 0), ws::kAlt | ws::kSuper);
    EXPECT_EQ(modifiers(mask(XKB_MOD_NAME_CTRL), mask(XKB_MOD_NAME_CAPS) | mask(XKB_MOD_NAME_NUM)),
              ws::kControl);
    EXPECT_TRUE(linux_ws::TranslateKey(map.state, KEY_SPACE + kOffset).space);
}

// A keymap file as a compositor shares it: the text is read within the size given, whether it
// ends in a NUL or fills its pages to the last byte (where reading on for a NUL would leave the
// mapping); once read, the descriptor is closed (a compositor sends one with each keymap).
TEST(ShortcutKeys, AKeymapFileIsReadWithinItsSize) {
    const Keymap us("us", "");
    ASSERT_NE(us.keymap, nullptr);
    const std::string text = us.Text();
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::string filled = text + std::string((text.size() / page + 1) * page - text.size(), '\n');
    const struct {
        const char* what;
        std::string bytes;
        std::size_t size;  // as the compositor gives it
        bool compiles;
    } cases[] = {
        {"ending in a NUL", text + '\0', text.size() + 1, true},
        {"filling its pages, no NUL", filled, filled.size(), true},
        {"a NUL, then bytes that are not a keymap", text + '\0' + "garbage {", text.size() + 10, true},
        {"not a keymap", "xkb_keymap { garbage", 20, false},
        {"empty", "", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int fd = memfd_create("keymap", 0);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, c.bytes.data(), c.bytes.size()), static_cast<ssize_t>(c.bytes.size()));
        linux_ws::XkbKeyboard keyboard;
        keyboard.KeepFile(fd, c.size);
        EXPECT_FALSE(keyboard.ready());  // not read before a key needs it
        EXPECT_EQ(keyboard.Load(), c.compiles);
        EXPECT_EQ(fcntl(fd, F_GETFD), -1);
        EXPECT_EQ(keyboard.ready(), c.compiles);
    }
}

// A keyboard as a compositor drives it: the keymap's file, then modifiers and layout by mask,
// which count for the keymap read only at the first key. A keymap that does not compile leaves
// the last good one in use; one kept and replaced before it was read is closed unread.
TEST(ShortcutKeys, AKeyboardReadsKeysByItsMaskAndKeepsItsKeymapOverABadOne) {
    const Keymap usRu("us,ru", ",");
    ASSERT_NE(usRu.keymap, nullptr);
    const std::string text = usRu.Text();
    const auto fileOf = [](const std::string& bytes) {
        const int fd = memfd_create("keymap", 0);
        EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        return fd;
    };

    const xkb_mod_mask_t ctrl = 1u << xkb_keymap_mod_get_index(usRu.keymap, XKB_MOD_NAME_CTRL);
    linux_ws::XkbKeyboard keyboard;
    EXPECT_FALSE(keyboard.Load());
    const int replaced = fileOf(text);
    keyboard.KeepFile(replaced, text.size());
    for (const std::string& bytes : {text, std::string("xkb_keymap { garbage")}) {
        keyboard.KeepFile(fileOf(bytes), bytes.size());
        keyboard.UpdateMask(ctrl, 0, 0, 1);  // Ctrl held, the Russian layout active
        ASSERT_TRUE(keyboard.Load());
        const linux_ws::KeyInput c = keyboard.Translate(KEY_C + kOffset);
        EXPECT_EQ(c.key, ws::Key::C);
        EXPECT_EQ(c.modifiers, ws::kControl);
        keyboard.UpdateMask(0, 0, 0, 0);
        EXPECT_EQ(keyboard.Translate(KEY_C + kOffset).modifiers, ws::kNoModifier);
    }
    EXPECT_EQ(fcntl(replaced, F_GETFD), -1);
}

}  // namespace
