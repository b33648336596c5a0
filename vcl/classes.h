// Objects, components and their ownership.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/ansi_string.h"

class TObject {
public:
    virtual ~TObject() = default;
    virtual const char* ClassName() const { return "TObject"; }
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

class LayoutValue;

// A component belongs to its owner, which destroys it; it has a name unique among its owner's
// components, and can be configured by the layout reader.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const char* ClassName() const override { return "TComponent"; }

    TComponent* Owner() const { return owner_; }
    const AnsiString& Name() const { return name_; }
    void SetName(const AnsiString& name) { name_ = name; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_[static_cast<std::size_t>(index)].get(); }
    TComponent* FindComponent(const AnsiString& name) const;

    // Sets one property read from a layout; false when the class has no such property.
    // A value of the wrong kind raises EParserError.
    virtual bool SetProperty(const std::string& name, const LayoutValue& value);
    // Called once all of a layout has been read.
    virtual void Loaded() {}

protected:
    // Destroys the owned components, the last created first.
    void DestroyComponents();

private:
    TComponent* owner_;
    AnsiString name_;
    std::vector<std::unique_ptr<TComponent>> components_;
};
