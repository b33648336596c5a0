// The program's windows and what they show, as objects of the accessibility toolkit: a tree
// under the application (its windows: frames, and alerts for messages; their labels and push buttons) that
// the bridge puts on the accessibility bus. Each node owns its toolkit object; readers may
// keep a reference to it after the node is gone, and then find it defunct.
#pragma once

#include <atk/atk.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "vcl/ws/window_system.h"

namespace linux_ws {

enum class AccessibleRole { Application, Frame, Dialog, Label, Button };

class AccessibleNode {
public:
    // Added as the last child of parent (null for the application), which readers hear of.
    AccessibleNode(AccessibleRole role, AccessibleNode* parent);
    ~AccessibleNode();
    AccessibleNode(const AccessibleNode&) = delete;
    AccessibleNode& operator=(const AccessibleNode&) = delete;

    AtkObject* object() const { return object_; }
    AccessibleRole role() const { return role_; }
    AccessibleNode* parent() const { return parent_; }
    const std::vector<AccessibleNode*>& children() const { return children_; }

    void SetName(const std::string& utf8);
    // A label's text, which is also its name; a change is reported as the old text removed
    // and the new one inserted.
    void SetText(const std::string& utf8);
    const std::string& text() const { return text_; }
    // In the window's pixels; a window's own bounds are its place on the screen, where known.
    ws::Rect bounds;
    // Where the window is on the screen, for windows; null where the system does not say.
    std::function<std::optional<ws::Rect>()> screenPlace;
    // A push button's press, carried out after the reader's request is answered.
    std::function<void()> press;

    // States beyond those every node has; a change is reported unless report is false (for a
    // state a node is made with).
    void SetState(AtkStateType state, bool on, bool report = true);
    bool Has(AtkStateType state) const;
    // Reports one of the window signals (create, activate, deactivate, destroy).
    void EmitWindowSignal(const char* signal);

    // The window this node is on (itself for windows), and where it is on the screen.
    const AccessibleNode* Window() const;
    ws::Rect ScreenBounds() const;

private:
    AccessibleRole role_;
    AccessibleNode* parent_;
    std::vector<AccessibleNode*> children_;
    AtkObject* object_;
    std::string text_;
    std::vector<AtkStateType> states_;
};

// Makes the toolkit's types known and the application node the toolkit's root: what the
// bridge asks for when it starts. Once per process, before the bridge.
void UseAsToolkitRoot(AccessibleNode& application);

}  // namespace linux_ws
