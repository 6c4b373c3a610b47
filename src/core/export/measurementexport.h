#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/dataset.h"

namespace qv {

class GUIdata;
class Spread;
class VisualModel;

// The two file exports of a protocol for inversion software and spreadsheets. Both name the
// measurements exactly as the Protocol file does (Rx pairs in switch-address order, ids as
// written) and give positions in metres for the chosen electrode spacing.

// Where an electrode stands, in metres: along the line, across it, and below the surface.
struct ElectrodeSite {
    int id = 0;
    double x = 0.0;
    double y = 0.0;
    double depth = 0.0;
};

// Every electrode of the spread that carries an id, ordered by id, at `spacing` metres per
// electrode step.
std::vector<ElectrodeSite> electrodeSites(const Spread& spread, double spacing);

// Whether every electrode's position is a number at `spacing` (a huge spacing overflows).
bool sitesStayFinite(const Spread& spread, double spacing);

// Receives the text of an export piece by piece; false when it cannot be written.
using TextOut = std::function<bool(std::string_view)>;

// The measurements as comma-separated values, one row per Rx pair after a header row: the
// number of the current injection, the Tx and Rx ids (0 for a remote electrode), the x, y and
// depth of each of the four electrodes (empty for a remote electrode), the geometric factor for
// the spacing (empty for a measurement the design view cannot place) and the receiver channel
// (empty when the protocol has none for it). `view` is the design view's model of the protocol.
// False with `error` when the spacing makes a factor too large for a number.
bool writeMeasurementCsv(const GUIdata& data,
                         const VisualModel& view,
                         double spacing,
                         const TextOut& out,
                         std::string& error);

// The unified data format of the common inversion packages: the number of electrodes, their
// positions "x y z" (z the height, so negative below the surface), the number of measurements,
// then "a b m n" per measurement, a and b the current electrodes and m and n the potential
// electrodes as 1-based numbers in the electrode list (0 for a remote electrode), and no
// topography. False with `error` when a measurement names an electrode without a position.
bool writeUnifiedData(const GUIdata& data, double spacing, const TextOut& out, std::string& error);

// The formats a protocol is exported in.
enum class ExportFormat { Csv, UnifiedData };

// Writes an export file; false with the reason (one line). A spacing that puts an electrode
// beyond the numbers is refused before anything is written.
bool exportProtocolFile(const GUIdata& data,
                        const VisualModel& view,
                        ExportFormat format,
                        double spacing,
                        const std::string& path,
                        std::string& error);

}  // namespace qv
