/*
 * Records edits to the protocol's name and description as undoable history steps. `recordText`
 * sets the typed text through the application's setter. It then pushes a `ProtocolTextEdit`
 * holding the text and the `protocolchanged` flag before and after the edit. A later edit of the
 * same field merges into the earlier step through `absorb`.
 */
#include "app/protocolnamesedit.h"

#include <memory>
#include <utility>

namespace qv {

namespace {

// One of the protocol's two texts before and after, with whether the protocol counted as changed.
class ProtocolTextEdit final : public EditOperation {
public:
    // `after_` and `changedAfter_` are read from `app`, so the edit must be made only after the
    // setter has run.
    ProtocolTextEdit(std::string GUIdata::*text,
                     const char* name,
                     std::string before,
                     bool changedBefore,
                     const GUIdata& app)
        : text_(text),
          name_(name),
          before_(std::move(before)),
          after_(app.*text),
          changedBefore_(changedBefore),
          changedAfter_(app.protocolchanged)
    {
    }

    std::string name() const override { return name_; }
    EditArea area() const override { return EditArea::Names; }
    std::size_t memorySize() const override
    {
        // This is an estimate: the object plus the two strings' capacities.
        return sizeof(*this) + before_.capacity() + after_.capacity();
    }
    void apply(EditTarget& target) override { put(*target.app, after_, changedAfter_); }
    void revert(EditTarget& target) override { put(*target.app, before_, changedBefore_); }
    bool absorb(EditOperation& later) override
    {
        auto* next = dynamic_cast<ProtocolTextEdit*>(&later);
        // Only a later edit of the same member merges. The merged step keeps its own `before_` and
        // takes the later text and flag.
        if (!next || next->text_ != text_)
            return false;
        after_ = std::move(next->after_);
        changedAfter_ = next->changedAfter_;
        return true;
    }

private:
    void put(GUIdata& app, const std::string& text, bool changed) const
    {
        app.*text_ = text;
        app.protocolchanged = changed;
    }

    std::string GUIdata::*text_;
    const char* name_;
    std::string before_;
    std::string after_;
    bool changedBefore_;
    bool changedAfter_;
};

template <typename Set>
void recordText(GUIdata& app,
                std::string GUIdata::*text,
                const char* name,
                const std::string& typed,
                Set set)
{
    // Typing that leaves the text unchanged records no step.
    if (typed == app.*text)
        return;
    std::string before = app.*text;
    const bool changedBefore = app.protocolchanged;
    (app.*set)(typed);
    app.history.push(
        std::make_unique<ProtocolTextEdit>(text, name, std::move(before), changedBefore, app));
}

}  // namespace

void editProtocolName(GUIdata& app, const std::string& name)
{
    recordText(app, &GUIdata::protocolname, protocolNameEdit, name, &GUIdata::setProtocolname);
}

void editProtocolDescription(GUIdata& app, const std::string& description)
{
    recordText(app, &GUIdata::protocoldescription, protocolDescriptionEdit, description,
               &GUIdata::setProtocoldescription);
}

}  // namespace qv
