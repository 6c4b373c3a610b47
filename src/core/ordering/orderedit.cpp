#include "ordering/orderedit.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>

#include "ordering/optimizationstate.h"

namespace qv {

namespace {

std::size_t entryHash(const DatasetEntry& entry)
{
    std::size_t hash = std::hash<int>()(entry.tx[0]) * 31u + std::hash<int>()(entry.tx[1]);
    hash = hash * 31u + (entry.star ? 1u : 0u);
    for (const IdPair& rx : entry.rxpairs)
        hash = (hash * 1000003u) ^ (static_cast<std::size_t>(rx[0]) * 131u + rx[1]);
    return hash;
}

std::size_t datasetBytes(const std::optional<Dataset>& dataset)
{
    return dataset ? datasetMemory(*dataset) : 0;
}

// One part (start or end) before and after: the new order as places in the old one, or both
// versions whole where the part gained or lost entries.
struct PartOrder {
    std::vector<std::uint32_t> order;  // entry i after was entry order[i] before
    std::optional<Dataset> before;     // whole, only when the new part is not a reordering
    std::optional<Dataset> after;
    bool presentBefore = false;
    bool presentAfter = false;

    static PartOrder between(const std::optional<Dataset>& before,
                             const std::optional<Dataset>& after)
    {
        PartOrder part;
        part.presentBefore = before.has_value();
        part.presentAfter = after.has_value();
        const Dataset none;
        const Dataset& a = before ? *before : none;
        const Dataset& b = after ? *after : none;
        bool reordered = a.size() == b.size();
        if (reordered) {
            std::unordered_multimap<std::size_t, std::uint32_t> places;
            places.reserve(a.size());
            for (std::size_t i = 0; i < a.size(); ++i)
                places.emplace(entryHash(a[i]), static_cast<std::uint32_t>(i));
            part.order.reserve(b.size());
            for (const DatasetEntry& entry : b) {
                auto [first, last] = places.equal_range(entryHash(entry));
                while (first != last && !(a[first->second] == entry))
                    ++first;
                if (first == last) {
                    reordered = false;
                    break;
                }
                part.order.push_back(first->second);
                places.erase(first);
            }
        }
        if (!reordered) {
            part.order = {};
            part.before = before;
            part.after = after;
        }
        return part;
    }

    bool unchanged() const
    {
        if (before || after || presentBefore != presentAfter)
            return false;
        for (std::size_t i = 0; i < order.size(); ++i)
            if (order[i] != i)
                return false;
        return true;
    }

    std::size_t memorySize() const
    {
        return order.capacity() * sizeof(std::uint32_t) + datasetBytes(before)
               + datasetBytes(after);
    }

    void put(std::optional<Dataset>& part, bool forward) const
    {
        if (before || after) {
            part = forward ? after : before;
            return;
        }
        if (!(forward ? presentAfter : presentBefore)) {
            part.reset();
            return;
        }
        // A part the history did not see change is left as it is rather than misread.
        if ((part ? part->size() : 0) != order.size())
            return;
        Dataset old = part ? std::move(*part) : Dataset{};
        Dataset placed(old.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (forward)
                placed[i] = std::move(old[order[i]]);
            else
                placed[order[i]] = std::move(old[i]);
        }
        part = std::move(placed);
    }
};

// The lists that follow from the two parts are kept whole only where the parts before the run
// did not give them (the state had not been joined since the parts last changed).

class OrderEdit final : public EditOperation {
public:
    OrderEdit(std::string name,
              PartOrder start,
              PartOrder end,
              std::optional<DatasetLists> joinedBefore,
              bool changedBefore,
              bool changedAfter)
        : name_(std::move(name)),
          start_(std::move(start)),
          end_(std::move(end)),
          joinedBefore_(std::move(joinedBefore)),
          changedBefore_(changedBefore),
          changedAfter_(changedAfter)
    {
    }

    std::string name() const override { return name_; }
    EditArea area() const override { return EditArea::Order; }
    std::size_t memorySize() const override
    {
        std::size_t size = sizeof(*this) + start_.memorySize() + end_.memorySize();
        if (joinedBefore_)
            size += joinedBefore_->memorySize();
        return size;
    }
    void apply(EditTarget& target) override { put(*target.app, true); }
    void revert(EditTarget& target) override { put(*target.app, false); }

private:
    void put(GUIdata& app, bool forward) const
    {
        start_.put(app.datastart, forward);
        end_.put(app.dataend, forward);
        if (!forward && joinedBefore_)
            joinedBefore_->restoreInto(app);
        else
            startendtoset(app);
        app.protocolchanged = forward ? changedAfter_ : changedBefore_;
    }

    std::string name_;
    PartOrder start_;
    PartOrder end_;
    std::optional<DatasetLists> joinedBefore_;  // with the parts as they were
    bool changedBefore_;
    bool changedAfter_;
};

}  // namespace

OrderSnapshot::OrderSnapshot(const GUIdata& app)
    : lists(DatasetLists::of(app)), protocolchanged(app.protocolchanged)
{
}

std::unique_ptr<EditOperation> makeOrderEdit(std::string name,
                                             OrderSnapshot before,
                                             const GUIdata& app)
{
    PartOrder start = PartOrder::between(before.lists.datastart, app.datastart);
    PartOrder end = PartOrder::between(before.lists.dataend, app.dataend);
    if (start.unchanged() && end.unchanged())
        return nullptr;
    // What joining the parts as they were gives; the lists are kept only where it differs.
    GUIdata joined;
    before.lists.restoreInto(joined);
    startendtoset(joined);
    std::optional<DatasetLists> joinedBefore;
    if (!(DatasetLists::of(joined) == before.lists))
        joinedBefore = std::move(before.lists);
    return std::make_unique<OrderEdit>(std::move(name), std::move(start), std::move(end),
                                       std::move(joinedBefore), before.protocolchanged,
                                       app.protocolchanged);
}

}  // namespace qv
