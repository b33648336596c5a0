/*
 * Ties each component to its owner through the owner's list, which holds the owning pointers.
 * Construction appends to that list. Destruction first destroys the owned components from the
 * back, then takes the component off its owner's list if it is still there.
 */
#include "vcl/classes.h"

#include <algorithm>

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_ != nullptr) owner_->components_.emplace_back(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    // Destroyed by someone else than the owner (a constructor that failed): leave the owner's list.
    if (owner_ != nullptr) {
        auto& siblings = owner_->components_;
        auto it =
            std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
        if (it != siblings.end()) {
            // Without the release, erasing the entry would delete this object a second time.
            it->release();
            siblings.erase(it);
        }
    }
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        std::unique_ptr<TComponent> last = std::move(components_.back());
        components_.pop_back();
        // With no owner set, the destructor skips its search of this list, which the component has
        // already left.
        last->owner_ = nullptr;
    }
}

TComponent* TComponent::FindComponent(const AnsiString& name) const {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const auto& c) { return c->Name() == name; });
    return it == components_.end() ? nullptr : it->get();
}

bool TComponent::SetProperty(const std::string& /*name*/, const LayoutValue& /*value*/) { return false; }
