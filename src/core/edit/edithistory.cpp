/*
 * Keeps two stacks of operations, done and undone, with a running byte total that each push, undo,
 * redo and trim adjusts by the operations' memorySize. push empties the redo stack and may fold
 * the new operation into the newest step while lastStepOpen_ holds. undo and redo move one
 * operation between the stacks and close the step, so the edit after them starts a step of its
 * own.
 */
#include "edit/edithistory.h"

#include <utility>

namespace qv {

EditHistory::EditHistory(std::size_t maxSteps, std::size_t maxBytes)
    : maxSteps_(maxSteps), maxBytes_(maxBytes)
{
}

void EditHistory::push(std::unique_ptr<EditOperation> operation)
{
    if (!operation)
        return;
    if (lastStepOpen_ && !done_.empty()) {
        // The size is read before absorb because absorbing may grow the operation; the total then
        // swaps the old size for the new one.
        const std::size_t size = done_.back()->memorySize();
        if (done_.back()->absorb(*operation)) {
            bytes_ = bytes_ - size + done_.back()->memorySize();
            trim();
            return;
        }
    }
    lastStepOpen_ = true;
    // The undone operations are about to be dropped, so their bytes leave the total first.
    for (const auto& undone : undone_)
        bytes_ -= undone->memorySize();
    undone_.clear();
    bytes_ += operation->memorySize();
    done_.push_back(std::move(operation));
    trim();
}

void EditHistory::clear()
{
    done_.clear();
    undone_.clear();
    bytes_ = 0;
    lastStepOpen_ = false;
}

void EditHistory::trim()
{
    // The loop stops at one step, so the newest operation stays even when it alone exceeds
    // maxBytes_.
    while (done_.size() > 1 && (done_.size() > maxSteps_ || bytes_ > maxBytes_)) {
        bytes_ -= done_.front()->memorySize();
        done_.pop_front();
    }
}

std::string EditHistory::undoText() const
{
    return done_.empty() ? "Undo" : "Undo " + done_.back()->name();
}

std::string EditHistory::redoText() const
{
    return undone_.empty() ? "Redo" : "Redo " + undone_.back()->name();
}

const EditOperation* EditHistory::undo(EditTarget& target)
{
    if (done_.empty())
        return nullptr;
    std::unique_ptr<EditOperation> operation = std::move(done_.back());
    done_.pop_back();
    lastStepOpen_ = false;
    operation->revert(target);
    undone_.push_back(std::move(operation));
    return undone_.back().get();
}

const EditOperation* EditHistory::redo(EditTarget& target)
{
    if (undone_.empty())
        return nullptr;
    std::unique_ptr<EditOperation> operation = std::move(undone_.back());
    undone_.pop_back();
    lastStepOpen_ = false;
    operation->apply(target);
    done_.push_back(std::move(operation));
    trim();
    return done_.back().get();
}

}  // namespace qv
