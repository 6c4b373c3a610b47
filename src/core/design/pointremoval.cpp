#include "design/pointremoval.h"

#include <unordered_map>

#include "view/visualmodel.h"

namespace qv {

std::size_t deletedatapoints(VisualModel& model,
                             const std::vector<SelectedPoint>& targets,
                             const InjectionChannels* channels)
{
    ConfigurationList& configs = model.configsOf(model.curshow);
    std::vector<EarthCoordinate>& earth = model.earthOf(model.curshow);
    // Each target removes the last remaining equal configuration, so k targets of one
    // configuration remove its last k copies, whatever the order of the targets.
    std::unordered_map<Configuration, std::size_t, ConfigurationHash> wanted;
    for (const SelectedPoint& target : targets)
        ++wanted[target.configuration];
    std::vector<char> removed(configs.size(), 0);
    std::size_t count = 0;
    for (std::size_t n = configs.size(); n-- > 0 && !wanted.empty();) {
        const auto found = wanted.find(configs[n]);
        if (found == wanted.end())
            continue;
        removed[n] = 1;
        ++count;
        if (--found->second == 0)
            wanted.erase(found);
    }
    if (count == 0)
        return 0;
    std::vector<Configuration> gone;
    if (channels)
        for (std::size_t n = 0; n < configs.size(); ++n)
            if (removed[n])
                gone.push_back(configs[n]);
    std::size_t kept = 0;
    const bool withEarth = earth.size() == configs.size();
    for (std::size_t n = 0; n < configs.size(); ++n) {
        if (removed[n])
            continue;
        configs[kept] = configs[n];
        if (withEarth)
            earth[kept] = earth[n];
        ++kept;
    }
    configs.resize(kept);
    if (withEarth)
        earth.resize(kept);
    // The injections that lost Rx pairs are assigned afresh for the instrument they have
    // channels for.
    if (channels)
        channels->reassignAround(model, model.curshow, gone, 0);
    return count;
}

void rebuildAfterRemoval(VisualModel& model)
{
    if (model.earthOf(model.curshow).size() != model.configsOf(model.curshow).size())
        model.computeearthcoords(false);
    model.computebounds();
    model.computegeomfactors();
}

}  // namespace qv
