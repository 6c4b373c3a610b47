#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "edit/edithistory.h"

namespace {

// An operation on a plain counter, to see the order the history runs them in.
struct CounterStep final : qv::EditOperation {
    CounterStep(std::vector<int>& log, int value, std::size_t bytes = 100)
        : log_(log), value_(value), bytes_(bytes)
    {
    }
    std::string name() const override { return "Step " + std::to_string(value_); }
    qv::EditArea area() const override { return qv::EditArea::Design; }
    std::size_t memorySize() const override { return bytes_; }
    void apply(qv::EditTarget&) override { log_.push_back(value_); }
    void revert(qv::EditTarget&) override { log_.push_back(-value_); }

    std::vector<int>& log_;
    int value_;
    std::size_t bytes_;
};

TEST(EditHistory, UndoAndRedoRunInReverseAndNameTheAction)
{
    std::vector<int> log;
    qv::EditHistory history;
    qv::EditTarget target;
    EXPECT_EQ(history.undoText(), "Undo");
    EXPECT_EQ(history.redoText(), "Redo");
    EXPECT_EQ(history.undo(target), nullptr);
    history.push(std::make_unique<CounterStep>(log, 1));
    history.push(std::make_unique<CounterStep>(log, 2));
    history.push(nullptr);  // an action that changed nothing
    EXPECT_EQ(history.undoSteps(), 2u);
    EXPECT_EQ(history.undoText(), "Undo Step 2");

    ASSERT_NE(history.undo(target), nullptr);
    EXPECT_EQ(history.undoText(), "Undo Step 1");
    EXPECT_EQ(history.redoText(), "Redo Step 2");
    history.undo(target);
    EXPECT_FALSE(history.canUndo());
    history.redo(target);
    EXPECT_EQ(log, (std::vector<int>{-2, -1, 1}));
    EXPECT_EQ(history.redoText(), "Redo Step 2");

    // A new action after an undo: what was undone can no longer be redone.
    history.push(std::make_unique<CounterStep>(log, 3));
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.undoText(), "Undo Step 3");
    EXPECT_EQ(history.memorySize(), 200u);
}

// An operation that takes in the next of its kind, as the keys typed into one entry do.
struct JoiningStep final : qv::EditOperation {
    explicit JoiningStep(int value) : value_(value) {}
    std::string name() const override { return "Type"; }
    qv::EditArea area() const override { return qv::EditArea::Names; }
    std::size_t memorySize() const override { return 10u * static_cast<std::size_t>(values); }
    void apply(qv::EditTarget&) override {}
    void revert(qv::EditTarget&) override {}
    bool absorb(qv::EditOperation& later) override
    {
        auto* next = dynamic_cast<JoiningStep*>(&later);
        if (!next)
            return false;
        value_ = next->value_;
        ++values;
        return true;
    }
    int value_;
    int values = 1;
};

TEST(EditHistory, EditsThatFollowAtOnceJoinTheirStepUntilAnUndoOrAnotherAction)
{
    std::vector<int> log;
    qv::EditTarget target;
    qv::EditHistory history;
    history.push(std::make_unique<JoiningStep>(1));
    history.push(std::make_unique<JoiningStep>(2));
    history.push(std::make_unique<JoiningStep>(3));
    EXPECT_EQ(history.undoSteps(), 1u);
    EXPECT_EQ(history.memorySize(), 30u) << "the step's memory follows what it took in";

    // Another action between: the next keys are a step of their own.
    history.push(std::make_unique<CounterStep>(log, 7));
    history.push(std::make_unique<JoiningStep>(4));
    EXPECT_EQ(history.undoSteps(), 3u);
    // After an undo and a redo the step is closed: typing again makes a new one.
    history.undo(target);
    history.redo(target);
    history.push(std::make_unique<JoiningStep>(5));
    EXPECT_EQ(history.undoSteps(), 4u);
    history.clear();
    history.push(std::make_unique<JoiningStep>(6));
    EXPECT_EQ(history.undoSteps(), 1u);
}

TEST(EditHistory, TheOldestStepsGoFirstBeyondTheStepAndMemoryBounds)
{
    std::vector<int> log;
    qv::EditTarget target;
    qv::EditHistory bySteps;
    for (int i = 1; i <= 130; ++i)
        bySteps.push(std::make_unique<CounterStep>(log, i));
    EXPECT_EQ(bySteps.undoSteps(), 100u);
    while (bySteps.undo(target)) {
    }
    EXPECT_EQ(log.back(), -31) << "steps 1 to 30 went";
    EXPECT_EQ(bySteps.memorySize(), 100u * 100u);

    qv::EditHistory byMemory(100, 1000);
    byMemory.push(std::make_unique<CounterStep>(log, 1, 400));
    byMemory.push(std::make_unique<CounterStep>(log, 2, 400));
    byMemory.push(std::make_unique<CounterStep>(log, 3, 400));
    EXPECT_EQ(byMemory.undoSteps(), 2u);
    EXPECT_EQ(byMemory.memorySize(), 800u);
    // One step larger than the bound stays: the newest action can always be taken back.
    byMemory.push(std::make_unique<CounterStep>(log, 4, 5000));
    EXPECT_EQ(byMemory.undoSteps(), 1u);
    EXPECT_EQ(byMemory.undoText(), "Undo Step 4");
    byMemory.clear();
    EXPECT_FALSE(byMemory.canUndo());
    EXPECT_EQ(byMemory.memorySize(), 0u);
}

}  // namespace
