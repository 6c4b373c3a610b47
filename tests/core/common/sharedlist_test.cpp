// Copies of a list share one buffer, and every change of one copy leaves the others as they were.
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/sharedlist.h"

namespace {

using Pair = std::array<int, 2>;
using List = qv::SharedList<Pair>;

// Builds count pairs {k, k + 1}, so every pair differs by exactly 1 and the list is sorted.
std::vector<Pair> pairs(int count)
{
    std::vector<Pair> items;
    for (int k = 0; k < count; ++k)
        items.push_back({k, k + 1});
    return items;
}

// One way of changing a list, done alike to a plain vector for the expected result.
struct Change {
    // Used in SCOPED_TRACE so a failure names the change and which copy it was made to.
    std::string name;
    // Applied to the list under test.
    std::function<void(List&)> onList;
    // Applied to a plain copy of the original to give the expected contents.
    std::function<void(std::vector<Pair>&)> onVector;
};

std::vector<Change> changes()
{
    return {
        {"push_back",
         [](List& l) {
             l.push_back({-1, -2});
         },
         [](std::vector<Pair>& v) {
             v.push_back({-1, -2});
         }},
        {"pop_back", [](List& l) { l.pop_back(); }, [](std::vector<Pair>& v) { v.pop_back(); }},
        {"resize smaller", [](List& l) { l.resize(3); }, [](std::vector<Pair>& v) { v.resize(3); }},
        {"resize larger", [](List& l) { l.resize(l.size() + 5); },
         [](std::vector<Pair>& v) { v.resize(v.size() + 5); }},
        {"reserve, then push_back",
         [](List& l) {
             // Reserving on a shared list must also leave the other copy alone, so the vector side
             // needs only the push_back.
             l.reserve(l.size() * 2);
             l.push_back({7, 7});
         },
         [](std::vector<Pair>& v) {
             v.push_back({7, 7});
         }},
        {"element set through edit",
         [](List& l) {
             // edit() returns the vector for writing, so any vector operation can be done through
             // it.
             l.edit()[5] = {-5, -5};
         },
         [](std::vector<Pair>& v) {
             v[5] = {-5, -5};
         }},
        {"sort through edit",
         [](List& l) { std::sort(l.edit().begin(), l.edit().end(), std::greater<>()); },
         [](std::vector<Pair>& v) { std::sort(v.begin(), v.end(), std::greater<>()); }},
        {"erase through edit", [](List& l) { l.edit().erase(l.edit().begin() + 2); },
         [](std::vector<Pair>& v) { v.erase(v.begin() + 2); }},
        {"assign",
         [](List& l) {
             const std::vector<Pair> other = pairs(4);
             l.assign(other.begin(), other.end());
         },
         [](std::vector<Pair>& v) { v = pairs(4); }},
        {"assigned a vector", [](List& l) { l = pairs(2); },
         [](std::vector<Pair>& v) { v = pairs(2); }},
        {"assigned a braced list",
         [](List& l) {
             l = {{9, 9}};
         },
         [](std::vector<Pair>& v) {
             v = {{9, 9}};
         }},
        {"moved from", [](List& l) { List taken = std::move(l); },
         [](std::vector<Pair>& v) { v.clear(); }},
    };
}

// Each change is made once to the copy and once to the original, and the other list must keep all
// 100000 pairs and stop sharing the buffer.
TEST(SharedList, EveryChangeOfOneCopyLeavesTheOtherAsItWas)
{
    const std::vector<Pair> original = pairs(100000);
    for (const Change& change : changes()) {
        for (const bool changeTheCopy : {true, false}) {
            SCOPED_TRACE(change.name + (changeTheCopy ? " of the copy" : " of the original"));
            List first(original);
            List second = first;
            // Right after copying, both lists point to the same storage, so the separation checked
            // below comes from the change itself.
            ASSERT_EQ(first.data(), second.data()) << "a copy shares the buffer";
            ASSERT_TRUE(first.sharesWith(second));
            List& changed = changeTheCopy ? second : first;
            const List& kept = changeTheCopy ? first : second;

            change.onList(changed);
            std::vector<Pair> expected = original;
            change.onVector(expected);
            EXPECT_EQ(changed, expected);
            EXPECT_EQ(kept, original);
            EXPECT_FALSE(kept.sharesWith(changed));
            EXPECT_EQ(kept.size(), original.size());
        }
    }
}

// A list of its own changes in place; reading through a list that is not const copies nothing.
TEST(SharedList, ChangesAListOfItsOwnInPlaceAndReadsWithoutCopying)
{
    // A list that shares with no one changes in place: an edit and a shrink keep the same buffer.
    List list(pairs(1000));
    const Pair* buffer = list.data();
    list.edit()[0] = {3, 4};
    list.resize(900);
    EXPECT_EQ(list.data(), buffer);

    List copy = list;
    int sum = 0;
    for (const Pair& pair : copy)  // `copy` is not const
        sum += pair[0];
    sum += copy[1][0] + copy.front()[0] + copy.back()[0];
    // The list converts to a const vector reference, and its data still being the first buffer
    // shows that none of the reads above copied.
    const std::vector<Pair>& plain = copy;
    EXPECT_EQ(plain.data(), buffer);
    EXPECT_GT(sum, 0);
    EXPECT_TRUE(copy.sharesWith(list));
}

TEST(SharedList, ComparesByContents)
{
    const List a(pairs(5));
    const List b(pairs(5));
    List c = a;
    c.edit()[4] = {0, 0};
    EXPECT_FALSE(a.sharesWith(b));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, a);
    EXPECT_NE(a, c);
    // Ordering is by contents: c's last pair {0, 0} is below a's {4, 5}.
    EXPECT_LT(c, a);
    // An empty list equals one built from an empty vector and one emptied by pop_back, and its
    // begin equals its end.
    EXPECT_EQ(List(), List(std::vector<Pair>{}));
    List emptied(pairs(1));
    emptied.pop_back();
    EXPECT_EQ(emptied, List());
    EXPECT_TRUE(List().empty());
    EXPECT_EQ(List().begin(), List().end());
}

// A copy read on another thread while this one changes its own stays as it was taken.
TEST(SharedList, ACopyReadOnAnotherThreadKeepsItsContents)
{
    // 200000 pairs, each read 20 times, give a sum of 20 × 200000 only if the copy never sees the
    // increments made to the original.
    List list(pairs(200000));
    const List copy = list;
    long long sum = 0;
    std::thread reader([&copy, &sum] {
        for (int round = 0; round < 20; ++round)
            for (const Pair& pair : copy)
                sum += pair[1] - pair[0];
    });
    // Editing the original while the copy is shared moves it to a buffer of its own before the
    // increments.
    for (int round = 0; round < 20; ++round)
        for (Pair& pair : list.edit())
            pair[1] += 1;
    reader.join();
    EXPECT_EQ(sum, 20LL * 200000);
    EXPECT_EQ(copy, pairs(200000));
}

}  // namespace
