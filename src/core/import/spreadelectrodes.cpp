/*
 * Builds, from the open spread's data, the tables an import checks its rows against. The
 * constructor reads the id translation, switch addresses, remote electrode flags and electrode
 * sites, sorts the surface sites along x for a windowed search, and builds a VisualModel and a
 * MeasurementFiling that it owns, which answer the usable and placeable queries. After
 * construction every query is const and only reads these tables.
 */
#include "import/spreadelectrodes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/guidata.h"
#include "export/measurementexport.h"
#include "protocol/protocolfile.h"
#include "view/measurementfiling.h"
#include "view/visualmodel.h"

namespace qv {

SpreadElectrodes::SpreadElectrodes(const GUIdata& data, double spacing, double tolerance)
    : tolerance_(tolerance)
{
    // With a protocol translation, file ids are looked up in it; without one, file ids are taken
    // as program ids.
    if (const std::vector<int>* fileIds = data.protocolTranslation()) {
        translates_ = true;
        // The first place of an id in the file's list gives its program id.
        for (std::size_t i = 0; i < fileIds->size(); ++i)
            translation_.try_emplace((*fileIds)[i], static_cast<int>(i) + 1);
    }
    // The electrode count is the size of the switch address table; it bounds untranslated ids and
    // the usable_ table.
    switchaddresses_ = switchAddressTable(data.spread);
    electrodeCount_ = switchaddresses_.size();
    remoteC2_ = data.spread.spreadremotec2;
    remoteP2_ = data.spread.spreadremotep2;

    for (const ElectrodeSite& site : electrodeSites(data.spread, spacing)) {
        // The height is the negated depth; adding 0.0 turns -0.0 into +0.0 for surface sites.
        const Site placed{site.id, site.x, site.y, -site.depth + 0.0};
        all_.push_back(placed);
        // Only a depth of exactly zero counts as surface.
        if (site.depth == 0.0)
            surface_.push_back(placed);
    }
    // stable_sort keeps sites of equal x in their given order, so ties in the nearest search
    // resolve the same way on every run.
    std::stable_sort(surface_.begin(), surface_.end(),
                     [](const Site& a, const Site& b) { return a.x < b.x; });

    view_ = std::make_unique<VisualModel>(data.spread);
    view_->rebuildElectrodeLists(data.spread);
    // Size count + 1 lets ids 1 .. count index directly; slot 0 is never set, so the remote id is
    // never usable.
    usable_.assign(electrodeCount_ + 1, 0);
    // Ids outside 1 .. count in the view's lists are ignored.
    const auto markUsable = [this](const std::vector<int>& ids) {
        for (int id : ids)
            if (id > 0 && static_cast<std::size_t>(id) <= electrodeCount_)
                usable_[static_cast<std::size_t>(id)] = 1;
    };
    markUsable(view_->spearids);
    for (const std::vector<int>& ids : view_->borelogspearids)
        markUsable(ids);
    filing_ = std::make_unique<MeasurementFiling>(*view_);
}

SpreadElectrodes::~SpreadElectrodes() = default;

// 0 stays remote before any lookup, and negatives are refused; without translation and with 48
// electrodes, 48 gives 48 and 49 gives nothing.
std::optional<int> SpreadElectrodes::programId(long long fileId) const
{
    if (fileId == 0)
        return 0;
    if (fileId < 0)
        return std::nullopt;
    if (translates_) {
        const auto found = translation_.find(fileId);
        if (found == translation_.end())
            return std::nullopt;
        return found->second;
    }
    if (static_cast<unsigned long long>(fileId) > electrodeCount_)
        return std::nullopt;
    return static_cast<int>(fileId);
}

std::optional<int> SpreadElectrodes::electrodeAt(double x,
                                                 std::optional<double> y,
                                                 std::optional<double> z) const
{
    // The distance of a site from the position: the largest difference in a given coordinate.
    const auto distance = [&](const Site& site) {
        // The largest difference over the given coordinates: site (2, 0.5) against x 2.1 and y 0.2
        // gives max(0.1, 0.3) = 0.3.
        double d = std::abs(site.x - x);
        if (y)
            d = std::max(d, std::abs(site.y - *y));
        if (z)
            d = std::max(d, std::abs(site.z - *z));
        return d;
    };
    const Site* nearest = nullptr;
    double nearestDistance = std::numeric_limits<double>::infinity();
    const auto consider = [&](const Site& site) {
        const double d = distance(site);
        // Strict less-than keeps the first of equally distant sites.
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = &site;
        }
    };
    // With a height every site, surface or borehole, is scanned.
    if (z) {
        for (const Site& site : all_)
            consider(site);
    } else {
        // Without a height only the surface electrodes qualify, and they are sorted along x.
        const auto from = std::lower_bound(surface_.begin(), surface_.end(), x - tolerance_,
                                           [](const Site& site, double v) { return site.x < v; });
        // lower_bound finds the first surface site with x at least x - tolerance, and the scan
        // stops past x + tolerance; with tolerance 0.2 and x 5.0 only sites with x in [4.8, 5.2]
        // are compared.
        for (auto it = from; it != surface_.end() && it->x <= x + tolerance_; ++it)
            consider(*it);
    }
    // Written as !(d <= tolerance) so that a NaN distance fails as well.
    if (!nearest || !(nearestDistance <= tolerance_))
        return std::nullopt;
    return nearest->id;
}

bool SpreadElectrodes::usable(int id) const
{
    // The bounds are checked first, so 0, negative ids and ids beyond the table are false without
    // indexing.
    return id > 0 && static_cast<std::size_t>(id) < usable_.size()
           && usable_[static_cast<std::size_t>(id)] != 0;
}

bool SpreadElectrodes::placeable(const IdPair& tx, const IdPair& rx) const
{
    // Placeable exactly when the filing finds a place for the pair.
    return filing_->file(tx, rx).has_value();
}

int SpreadElectrodes::switchAddress(int id) const
{
    // Ids are 1-based and the table 0-based; 0 and out-of-range ids give 0.
    if (id <= 0 || static_cast<std::size_t>(id) > switchaddresses_.size())
        return 0;
    return switchaddresses_[static_cast<std::size_t>(id - 1)];
}

}  // namespace qv
