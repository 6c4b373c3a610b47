#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "protocol/dataset.h"

namespace qv {

class GUIdata;
class MeasurementFiling;
class VisualModel;

// The electrodes of the open spread as imported measurements name them: by the ids of the Spread
// file (translated as a Protocol file's ids are) or by where they stand, in metres for a chosen
// electrode spacing. Also answers what the rows of an import are checked against: which
// electrodes take part in measurements, which remote electrodes the spread has, and whether the
// design view can place a measurement.
class SpreadElectrodes {
public:
    // `spacing` is the electrode distance in metres; a position matches the electrode nearest to
    // it when that one lies within `tolerance` metres in every coordinate given.
    SpreadElectrodes(const GUIdata& data, double spacing, double tolerance);
    ~SpreadElectrodes();

    // The program's id of an electrode id as a file names it; 0 (a remote electrode) stays 0.
    // Nothing for an id the spread lacks.
    std::optional<int> programId(long long fileId) const;

    // The electrode at x (along the line), y (across it) and z (the height, negative below the
    // surface), each in metres; a coordinate not given is not compared, except that without a
    // height only the surface electrodes are candidates.
    std::optional<int> electrodeAt(double x,
                                   std::optional<double> y,
                                   std::optional<double> z) const;

    // The electrode takes part in measurements (active, not an overlap slot, with a switch
    // address).
    bool usable(int id) const;
    double tolerance() const { return tolerance_; }
    bool hasRemoteC2() const { return remoteC2_; }
    bool hasRemoteP2() const { return remoteP2_; }
    // The design view can place the measurement: its electrodes stand all on the surface, all in
    // one borehole, or in two boreholes.
    bool placeable(const IdPair& tx, const IdPair& rx) const;
    // The switch address of a usable electrode; 0 for a remote electrode.
    int switchAddress(int id) const;

private:
    struct Site {
        int id = 0;
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
    };

    // The Spread file's ids and their program ids, while they translate; otherwise ids are taken
    // as they are.
    std::unordered_map<long long, int> translation_;
    bool translates_ = false;
    std::size_t electrodeCount_ = 0;
    std::vector<Site> surface_;  // ordered by x
    std::vector<Site> all_;
    std::vector<char> usable_;
    std::vector<int> switchaddresses_;
    bool remoteC2_ = false;
    bool remoteP2_ = false;
    double tolerance_;
    std::unique_ptr<VisualModel> view_;
    std::unique_ptr<MeasurementFiling> filing_;
};

}  // namespace qv
