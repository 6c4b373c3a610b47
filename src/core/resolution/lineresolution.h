#pragma once

#include <optional>
#include <vector>

#include <Eigen/Dense>

#include "common/progress.h"
#include "generation/configuration.h"
#include "generation/configurationlist.h"
#include "resolution/section.h"
#include "resolution/sensitivity.h"

namespace qv {

// The choices behind a resolution picture: the layout of the cells (its spacing is the line's
// electrode step, its top layer half a step), the quadrature of the sensitivities, and the damping
// λ of R = (GᵀG + λI)⁻¹ GᵀG as a multiple of the comprehensive set's mean diagonal of GᵀG per
// configuration.
struct ResolutionSettings {
    SectionShape shape;
    Quadrature quadrature;
    double damping = 1.0;
};

// The resolution of the section below a line of surface electrodes: the cells down to the depth of
// investigation of the comprehensive set ("All Combinations" of the line), the sensitivities of
// every pair of electrodes, and the resolution of the comprehensive set, against which any set of
// configurations on the line is measured (its relative resolution R_jj / R_jj of the comprehensive
// set, cell by cell).
class LineResolution {
public:
    // `positions` are the electrodes of the line in model metres (a view's positions); `spacing`
    // is the electrode step d. Stopped through `progress`, the result is `stopped()` and unusable.
    LineResolution(const std::vector<double>& positions,
                   double spacing,
                   const ResolutionSettings& settings = {},
                   Progress* progress = nullptr);

    // The cells of the section of such a line; the progress of the constructor counts them.
    static std::vector<Cell> sectionOf(const std::vector<double>& positions,
                                       double spacing,
                                       const ResolutionSettings& settings);

    bool stopped() const { return stopped_; }
    // Fewer than four electrodes: no configuration, no section.
    bool empty() const { return table_.cellCount() == 0; }

    const std::vector<double>& positions() const { return positions_; }
    const PairTable& table() const { return table_; }
    const std::vector<Cell>& cells() const { return table_.cells(); }
    double depth() const { return depth_; }
    double lambda() const { return lambda_; }
    const Eigen::VectorXd& comprehensiveResolution() const { return comprehensive_; }

    // The configuration as electrode indices of the line (-1 for a remote electrode); none when
    // an electrode is not on the line.
    std::optional<LineQuadrupole> quadrupoleOf(const Configuration& configuration) const;
    // The quadrupoles of the configurations that lie on the line, in order.
    std::vector<LineQuadrupole> quadrupolesOf(const ConfigurationList& configurations) const;

    Eigen::VectorXd resolution(const std::vector<LineQuadrupole>& set) const;
    // R_jj / R_jj of the comprehensive set for every cell.
    Eigen::VectorXd relativeResolution(const std::vector<LineQuadrupole>& set) const;
    static double mean(const Eigen::VectorXd& values);

private:
    std::vector<double> positions_;
    PairTable table_;
    double depth_ = 0.0;
    double lambda_ = 0.0;
    Eigen::VectorXd comprehensive_;
    bool stopped_ = false;
};

// The depth of investigation of "All Combinations" on the line: the deepest median depth of its
// configurations whose outer electrodes are the two ends of the line, the longest spreads.
double comprehensiveDepth(const std::vector<double>& positions);

}  // namespace qv
