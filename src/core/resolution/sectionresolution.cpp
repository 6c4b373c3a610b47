/*
 * Compares the resolution of the surface view's configurations with the comprehensive set's
 * resolution, cell by cell, and writes the result as text. surfaceResolution gets the line from
 * the cache for the surface electrode positions and spacing. It turns the view's configurations
 * into quadrupoles and takes R_jj for each cell. resolutionCellsCsv reads the four per-cell
 * vectors by the cell index, so they must be as long as cells, as surfaceResolution fills them.
 */
#include "resolution/sectionresolution.h"

#include "common/numbertext.h"
#include "resolution/resolutioncache.h"
#include "view/visualmodel.h"

namespace qv {

std::optional<SectionResolution> surfaceResolution(const VisualModel& view,
                                                   ResolutionCache& cache,
                                                   Progress* progress)
{
    const ViewAddress surface{};
    const LineResolution* line =
        cache.lineFor(view.positionsOf(surface), view.speardistance(), progress);
    // A null or empty line from the cache gives no result.
    if (!line || line->empty())
        return std::nullopt;
    const std::vector<LineQuadrupole> set = line->quadrupolesOf(view.configsOf(surface));
    const Eigen::VectorXd own = line->resolution(set);
    const Eigen::VectorXd& comprehensive = line->comprehensiveResolution();
    SectionResolution section;
    section.cells = line->cells();
    section.measurements = set.size();
    for (Eigen::Index j = 0; j < own.size(); ++j) {
        section.resolution.push_back(own(j));
        section.comprehensive.push_back(comprehensive(j));
        // A cell whose comprehensive resolution is not positive gets a relative value of 0, which
        // avoids dividing by zero. Such cells still count in the mean.
        section.relative.push_back(comprehensive(j) > 0.0 ? own(j) / comprehensive(j) : 0.0);
        section.meanRelative += section.relative.back();
    }
    // This guard keeps a section with no cells from dividing by zero, so its mean stays 0.
    if (!section.relative.empty())
        section.meanRelative /= static_cast<double>(section.relative.size());
    return section;
}

std::string resolutionCellsCsv(const SectionResolution& section)
{
    // Seven columns; the relative value is written last, so it ends the line without a trailing
    // comma.
    std::string text = "left,right,top,bottom,resolution,comprehensive,relative\n";
    for (std::size_t j = 0; j < section.cells.size(); ++j) {
        const Cell& cell = section.cells[j];
        for (double value : {cell.x0, cell.x1, cell.z0, cell.z1, section.resolution[j],
                             section.comprehensive[j]}) {
            text += formatReal(value);
            text += ',';
        }
        text += formatReal(section.relative[j]);
        text += '\n';
    }
    return text;
}

}  // namespace qv
