/*
 * Gathers pointers into a VisualModel's configuration, position and id lists, one group per view:
 * the surface view first, then each borehole view, then each pair view. It also counts the
 * configurations over all of those views. The pointers stay valid only while the model's vectors
 * are not resized or destroyed.
 */
#include "view/configurationgroups.h"

namespace qv {

std::vector<ConfigurationGroup> configurationGroups(VisualModel& view)
{
    std::vector<ConfigurationGroup> groups;
    groups.push_back({&view.spearconfigs, &view.singlespears, &view.spearids});
    // The configuration lists decide how many groups there are. A view whose position or id list
    // is shorter than that gets nullptr for the missing member.
    for (std::size_t i = 0; i < view.borelogconfigs.size(); ++i)
        groups.push_back({&view.borelogconfigs[i],
                          i < view.borelogsingles.size() ? &view.borelogsingles[i] : nullptr,
                          i < view.borelogspearids.size() ? &view.borelogspearids[i] : nullptr});
    for (std::size_t j = 0; j < view.boreboreconfigs.size(); ++j)
        groups.push_back({&view.boreboreconfigs[j],
                          j < view.boreboresingles.size() ? &view.boreboresingles[j] : nullptr,
                          j < view.boreborespearids.size() ? &view.boreborespearids[j] : nullptr});
    return groups;
}

std::size_t configurationCount(const VisualModel& view)
{
    std::size_t count = view.spearconfigs.size();
    for (const auto& configs : view.borelogconfigs)
        count += configs.size();
    for (const auto& configs : view.boreboreconfigs)
        count += configs.size();
    return count;
}

}  // namespace qv
