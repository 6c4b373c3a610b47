#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

namespace qv {

// The change between two versions of a list whose edits remove entries anywhere and append
// entries at the end: the entries removed with their places in the old list, and the entries
// appended. Entries compare bit for bit, so that -0.0, infinities and NaN come back as they were.
// Any two lists give a change that turns one into the other; it is smallest for such edits.
template <typename T>
struct SequenceChange {
    std::vector<std::size_t> removedAt;  // places in the old list, ascending
    std::vector<T> removed;
    std::vector<T> added;  // after the entries kept

    bool empty() const { return removed.empty() && added.empty(); }
    std::size_t memorySize() const
    {
        return removedAt.capacity() * sizeof(std::size_t)
               + (removed.capacity() + added.capacity()) * sizeof(T);
    }

    static SequenceChange between(const std::vector<T>& before, const std::vector<T>& after)
    {
        SequenceChange change;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (kept < after.size() && same(before[i], after[kept])) {
                ++kept;
                continue;
            }
            change.removedAt.push_back(i);
            change.removed.push_back(before[i]);
        }
        change.added.assign(after.begin() + static_cast<std::ptrdiff_t>(kept), after.end());
        return change;
    }

    // The old list becomes the new one.
    void apply(std::vector<T>& list) const
    {
        std::size_t next = 0;
        std::size_t write = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (next < removedAt.size() && removedAt[next] == i) {
                ++next;
                continue;
            }
            list[write++] = list[i];
        }
        list.resize(write);
        list.insert(list.end(), added.begin(), added.end());
    }

    // The new list becomes the old one again: the appended entries go, the removed ones return
    // to their places, filled in from the back.
    void revert(std::vector<T>& list) const
    {
        const std::size_t kept = list.size() - added.size();
        const std::size_t total = kept + removed.size();
        list.resize(total);
        std::size_t source = kept;
        std::size_t back = removed.size();
        for (std::size_t place = total; place-- > 0;) {
            if (back > 0 && removedAt[back - 1] == place)
                list[place] = removed[--back];
            else
                list[place] = list[--source];
        }
    }

private:
    static bool same(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }
};

}  // namespace qv
