#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

namespace qv {

class ChannelAssignment;
class GUIdata;
class VisualModel;

// What an edit works on: the design view's model and the protocol's channels, the application's
// state with the spread. An operation touches only the parts it names.
// An operation that replaces the protocol as a whole may leave the window without its design
// view (`viewRemoved`) or hand it one to show (`viewToShow`).
struct EditTarget {
    VisualModel* view = nullptr;
    ChannelAssignment* channels = nullptr;
    GUIdata* app = nullptr;
    std::shared_ptr<VisualModel> viewToShow;
    bool viewRemoved = false;
};

// The part of the program an operation changes, so that the window redraws what follows it:
// the design view's points, the spread, the protocol's name and description, the order of its
// injections, or the protocol as a whole (the dataset, the design view and the spread's lock).
enum class EditArea { Design, Spread, Names, Order, Protocol };

// One user action that changed the model, able to do itself again (`apply`) and to take itself
// back (`revert`) exactly: after `revert` the model equals the model before the action. An
// operation keeps only what the action changed, never a copy of the whole model.
class EditOperation {
public:
    virtual ~EditOperation() = default;
    // What the user did, as the Edit menu names it ("Remove Selection").
    virtual std::string name() const = 0;
    virtual EditArea area() const = 0;
    // The memory the operation holds, in bytes (an estimate of its own).
    virtual std::size_t memorySize() const = 0;
    virtual void apply(EditTarget& target) = 0;
    virtual void revert(EditTarget& target) = 0;
    // Takes in `later`, an edit that follows this one at once, so that the two are one step
    // (the keys typed into one entry, the steps of one slider). False when they stay two steps.
    virtual bool absorb(EditOperation& later)
    {
        (void)later;
        return false;
    }
};

// The actions that can be taken back and done again. Bounded: at most `maxSteps` steps and about
// `maxBytes` of operations; the oldest steps go first, the newest always stays.
class EditHistory {
public:
    static constexpr std::size_t defaultMaxSteps = 100;
    static constexpr std::size_t defaultMaxBytes = 50u * 1024u * 1024u;

    explicit EditHistory(std::size_t maxSteps = defaultMaxSteps,
                         std::size_t maxBytes = defaultMaxBytes);

    // A new action was done: it can be undone, and nothing undone can be redone any more.
    // A null operation (an action that changed nothing) is passed over. An action that follows
    // the last one at once, with nothing undone or redone between, joins its step where the last
    // operation absorbs it.
    void push(std::unique_ptr<EditOperation> operation);
    void clear();

    bool canUndo() const { return !done_.empty(); }
    bool canRedo() const { return !undone_.empty(); }
    // "Undo <what>" and "Redo <what>"; "Undo" and "Redo" when there is nothing.
    std::string undoText() const;
    std::string redoText() const;

    // Takes back the last action (does again the last undone one) and returns it; none when
    // there was nothing.
    const EditOperation* undo(EditTarget& target);
    const EditOperation* redo(EditTarget& target);

    // The operations the next undo and redo would run; none when there is nothing.
    const EditOperation* nextUndo() const { return done_.empty() ? nullptr : done_.back().get(); }
    const EditOperation* nextRedo() const
    {
        return undone_.empty() ? nullptr : undone_.back().get();
    }

    std::size_t undoSteps() const { return done_.size(); }
    std::size_t redoSteps() const { return undone_.size(); }
    std::size_t memorySize() const { return bytes_; }

private:
    void trim();

    std::size_t maxSteps_;
    std::size_t maxBytes_;
    std::size_t bytes_ = 0;
    bool lastStepOpen_ = false;  // the newest step was pushed last: a following edit may join it
    std::deque<std::unique_ptr<EditOperation>> done_;    // oldest first
    std::deque<std::unique_ptr<EditOperation>> undone_;  // the next to redo last
};

}  // namespace qv
