// The accessible objects as a screen reader's bridge reads them through the toolkit: texts by
// character offsets (the program's texts are Japanese, several bytes a character), a label
// that keeps its object while its text changes, and a tree that stays whole as nodes go.
#include <gtest/gtest.h>

#include <atk/atk.h>

#include "vcl/ws/linux/accessible_objects.h"

namespace {

using linux_ws::AccessibleNode;
using linux_ws::AccessibleRole;

// Builds an application with one frame for each test, hangs labels or a button under the frame,
// and reads them back mostly through ATK's own calls, as a bridge would. A node joins its parent's
// children when constructed and leaves them when destroyed, so scopes decide what the frame lists.
// The application is declared before the frame, which takes its address, and so also outlives it.
struct Tree {
    AccessibleNode application{AccessibleRole::Application, nullptr};
    AccessibleNode frame{AccessibleRole::Frame, &application};
};

std::string Text(AtkObject* object, int start, int end) {
    gchar* text = atk_text_get_text(ATK_TEXT(object), start, end);
    // ATK hands over an allocated string, so it is copied before being freed. A null becomes
    // "(null)", which then fails the comparison with a readable value.
    std::string copy = text != nullptr ? text : "(null)";
    g_free(text);
    return copy;
}

TEST(AccessibleObjects, LabelTextIsReadByCharacters) {
    Tree tree;
    AccessibleNode label(AccessibleRole::Label, &tree.frame);
    label.SetText("崩壊まで　あと");
    AtkObject* object = label.object();
    EXPECT_STREQ(atk_object_get_name(object), "崩壊まで　あと");
    EXPECT_EQ(atk_text_get_character_count(ATK_TEXT(object)), 7);
    // Offset 4 is the ideographic space, the fifth of seven characters, though it starts at byte
    // 12 in UTF-8. Offset 7 is one past the end and gives 0.
    EXPECT_EQ(atk_text_get_character_at_offset(ATK_TEXT(object), 4), 0x3000u);
    EXPECT_EQ(atk_text_get_character_at_offset(ATK_TEXT(object), 7), 0u);
    const struct {
        // An end of -1 means the end of the text, and an end beyond it is cut back: 6 to 100 gives
        // the last character alone.
        int start, end;
        const char* text;
    } cases[] = {
        {0, -1, "崩壊まで　あと"}, {2, 4, "まで"}, {5, 7, "あと"}, {6, 100, "と"}, {7, 7, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Text(object, c.start, c.end), c.text) << c.start << ".." << c.end;
}

TEST(AccessibleObjects, CounterKeepsItsObjectAndReportsEachChange) {
    Tree tree;
    AccessibleNode counter(AccessibleRole::Label, &tree.frame);
    counter.SetText("30");
    std::vector<std::string> heard;
    // The unary plus makes a plain function pointer for G_CALLBACK, which works only without
    // captures; the vector therefore arrives as the signal's user data.
    const auto record = +[](AtkObject*, gint position, gint length, gchar* text, gpointer heard) {
        static_cast<std::vector<std::string>*>(heard)->push_back(std::to_string(position) + "+" +
                                                                 std::to_string(length) + " " + text);
    };
    g_signal_connect(counter.object(), "text-insert", G_CALLBACK(record), &heard);
    g_signal_connect(counter.object(), "text-remove", G_CALLBACK(record), &heard);
    AtkObject* before = counter.object();
    counter.SetText("29");
    counter.SetText("29");  // no change, nothing to hear
    counter.SetText("9");
    EXPECT_EQ(counter.object(), before);
    // Each change is heard as the whole old text, then the whole new one. The first "30" was set
    // before the handlers were connected, so it appears only as text removed.
    EXPECT_EQ(heard, (std::vector<std::string>{"0+2 30", "0+2 29", "0+2 29", "0+1 9"}));
    EXPECT_EQ(Text(before, 0, -1), "9");
}

TEST(AccessibleObjects, ChildrenAndStatesFollowTheNodes) {
    Tree tree;
    AtkObject* frame = tree.frame.object();
    EXPECT_EQ(atk_object_get_role(frame), ATK_ROLE_FRAME);
    EXPECT_EQ(atk_object_get_parent(frame), tree.application.object());
    AtkObject* kept;
    {
        AccessibleNode first(AccessibleRole::Label, &tree.frame);
        AccessibleNode button(AccessibleRole::Button, &tree.frame);
        button.SetState(ATK_STATE_DEFAULT, true);
        button.SetState(ATK_STATE_FOCUSED, true);
        ASSERT_EQ(atk_object_get_n_accessible_children(frame), 2);
        // This call returns a reference that the caller owns; it is held past the scope below and
        // released at the end of the test.
        AtkObject* second = atk_object_ref_accessible_child(frame, 1);
        EXPECT_EQ(second, button.object());
        EXPECT_EQ(atk_object_get_index_in_parent(second), 1);
        AtkStateSet* states = atk_object_ref_state_set(second);
        // Only the default and focused states were set above; focusable and enabled come from the
        // button node itself.
        for (AtkStateType state :
             {ATK_STATE_FOCUSABLE, ATK_STATE_FOCUSED, ATK_STATE_DEFAULT, ATK_STATE_ENABLED})
            EXPECT_TRUE(atk_state_set_contains_state(states, state)) << atk_state_type_get_name(state);
        EXPECT_FALSE(atk_state_set_contains_state(states, ATK_STATE_SHOWING));
        g_object_unref(states);
        EXPECT_STREQ(atk_action_get_name(ATK_ACTION(second), 0), "click");
        // A reader that holds on to an object keeps it after the node has gone.
        kept = second;
    }
    EXPECT_EQ(atk_object_get_n_accessible_children(frame), 0);
    EXPECT_EQ(atk_object_ref_accessible_child(frame, 0), nullptr);
    AtkStateSet* states = atk_object_ref_state_set(kept);
    // The held object outlives its node, so it must report itself defunct and refuse the click
    // instead of reaching for the node.
    EXPECT_TRUE(atk_state_set_contains_state(states, ATK_STATE_DEFUNCT));
    EXPECT_FALSE(atk_action_do_action(ATK_ACTION(kept), 0));
    g_object_unref(states);
    g_object_unref(kept);
}

}  // namespace
