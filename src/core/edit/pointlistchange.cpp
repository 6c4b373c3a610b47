/*
 * Finds a PointListChange by matching the old list against the new one in order, recording the
 * places of unmatched old entries and the new list's tail, and replays or reverses it in place.
 * The earth coordinates share the configurations' removal places when they went through exactly
 * the same removals; otherwise they get a match of their own. apply expects the lists to hold the
 * old version and revert the new one; the counts stored in the change size the work, so other
 * lists give wrong results.
 */
#include "edit/pointlistchange.h"

#include <cstring>
#include <span>

namespace qv {

namespace {

template <typename T>
bool sameBits(const T& a, const T& b)
{
    // Compares object bytes, so equality is exact bit identity: a NaN matches the same NaN, and
    // -0.0 differs from 0.0.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The places of `before` that are not kept in `after`, when `after` keeps the other entries in
// their order and appends its own; `kept` takes the number kept.
template <typename List>
std::vector<std::uint32_t> removalPlaces(const List& before, const List& after, std::size_t& kept)
{
    std::vector<std::uint32_t> places;
    kept = 0;
    // Greedy match: an old entry is kept when it equals the next unmatched new entry. Example:
    // before A B C D, after A C D E: A kept, B removed at place 1, C and D kept, so kept is 3 and
    // E is the appended tail.
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (kept < after.size() && sameBits(before[i], after[kept]))
            ++kept;
        else
            places.push_back(static_cast<std::uint32_t>(i));
    }
    // memorySize counts capacity, so the spare room is released.
    places.shrink_to_fit();
    return places;
}

template <typename List>
std::vector<typename List::value_type> entriesAt(const List& list,
                                                 const std::vector<std::uint32_t>& places)
{
    std::vector<typename List::value_type> entries;
    entries.reserve(places.size());
    for (std::uint32_t place : places)
        entries.push_back(list[place]);
    return entries;
}

template <typename T>
std::span<const T> tailOf(const std::vector<T>& list, std::size_t from)
{
    return std::span<const T>(list).subspan(from);
}

std::vector<Configuration> tailOf(const ConfigurationList& list, std::size_t from)
{
    return {list.begin() + static_cast<std::ptrdiff_t>(from), list.end()};
}

// Whether `after` is `before` without the entries at `places`, followed by `addedCount` entries.
template <typename T>
bool followsRemoval(const std::vector<T>& before,
                    const std::vector<T>& after,
                    const std::vector<std::uint32_t>& places,
                    std::size_t addedCount)
{
    // The counts must balance first; this also keeps after[kept++] below within range.
    if (after.size() + places.size() != before.size() + addedCount)
        return false;
    std::size_t next = 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (next < places.size() && places[next] == i) {
            ++next;
            continue;
        }
        if (!sameBits(before[i], after[kept++]))
            return false;
    }
    return true;
}

template <typename List, std::size_t N>
void removeAndAppend(List& list,
                     const std::vector<std::uint32_t>& places,
                     const PackedRecords<N>& added)
{
    std::size_t next = 0;
    std::size_t write = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (next < places.size() && places[next] == i) {
            ++next;
            continue;
        }
        // Survivors move forward in one pass; write never passes i, so no entry is overwritten
        // before it is read.
        list[write++] = list[i];
    }
    list.resize(write);
    // places must be ascending, as removalPlaces produces them, for the single forward scan above
    // to find each one.
    list.reserve(write + added.size());
    for (std::size_t k = 0; k < added.size(); ++k)
        list.push_back(added[k]);
}

// The appended entries go, the removed ones return to their places, filled in from the back.
template <typename List, std::size_t N>
void restoreRemoved(List& list,
                    const std::vector<std::uint32_t>& places,
                    const PackedRecords<N>& removed,
                    std::size_t addedCount)
{
    // Example: list A C D E, one added, places {1}, removed {B}: kept 3, total 4; from the back,
    // place 3 takes D, 2 takes C, 1 takes B, 0 keeps A, giving A B C D.
    const std::size_t kept = list.size() - addedCount;
    const std::size_t total = kept + places.size();
    list.resize(total);
    std::size_t source = kept;
    std::size_t back = places.size();
    // Filling from the back moves each survivor to a place at or after its own, so none is
    // overwritten before it is moved.
    for (std::size_t place = total; place-- > 0;) {
        if (back > 0 && places[back - 1] == place)
            list[place] = removed[--back];
        else
            list[place] = list[--source];
    }
}

}  // namespace

PointListChange PointListChange::between(const ConfigurationList& configurationsBefore,
                                         const std::vector<EarthCoordinate>& earthBefore,
                                         const ConfigurationList& configurationsAfter,
                                         const std::vector<EarthCoordinate>& earthAfter)
{
    PointListChange change;
    std::size_t kept = 0;
    change.removedAt_ = removalPlaces(configurationsBefore, configurationsAfter, kept);
    change.removed_ = PackedRecords<4>(entriesAt(configurationsBefore, change.removedAt_));
    change.added_ = PackedRecords<4>(tailOf(configurationsAfter, kept));
    const std::size_t addedCount = configurationsAfter.size() - kept;
    // Sharing removedAt_ needs both earth lists to pair one to one with their configurations and
    // the earth list to show the same removals; otherwise the earth list is matched on its own.
    change.earthApart_ = earthBefore.size() != configurationsBefore.size()
                         || earthAfter.size() != configurationsAfter.size()
                         || !followsRemoval(earthBefore, earthAfter, change.removedAt_, addedCount);
    // When the places are shared, the earth tail begins where the configurations' tail does.
    std::size_t earthKept = kept;
    if (change.earthApart_)
        change.earthRemovedAt_ = removalPlaces(earthBefore, earthAfter, earthKept);
    const std::vector<std::uint32_t>& earthPlaces =
        change.earthApart_ ? change.earthRemovedAt_ : change.removedAt_;
    change.removedEarth_ = PackedRecords<2>(entriesAt(earthBefore, earthPlaces));
    change.addedEarth_ = PackedRecords<2>(tailOf(earthAfter, earthKept));
    return change;
}

std::size_t PointListChange::memorySize() const
{
    return (removedAt_.capacity() + earthRemovedAt_.capacity()) * sizeof(std::uint32_t)
           + removed_.memorySize() + added_.memorySize() + removedEarth_.memorySize()
           + addedEarth_.memorySize();
}

void PointListChange::apply(ConfigurationList& configurations,
                            std::vector<EarthCoordinate>& earth) const
{
    removeAndAppend(configurations, removedAt_, added_);
    // The same choice of places as between made, so apply and revert mirror the stored change.
    removeAndAppend(earth, earthApart_ ? earthRemovedAt_ : removedAt_, addedEarth_);
}

void PointListChange::revert(ConfigurationList& configurations,
                             std::vector<EarthCoordinate>& earth) const
{
    restoreRemoved(configurations, removedAt_, removed_, added_.size());
    restoreRemoved(earth, earthApart_ ? earthRemovedAt_ : removedAt_, removedEarth_,
                   addedEarth_.size());
}

}  // namespace qv
