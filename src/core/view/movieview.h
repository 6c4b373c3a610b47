#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "generation/configuration.h"
#include "protocol/dataset.h"
#include "view/showlist.h"

namespace qv {

class VisualModel;

// The movie view of a finalised protocol: step n shows the data points measured by the first n
// current injections, in the view that holds the latest of them.

// Where an electrode id lies (`countertometer`): its position and view number, -1 for the remote
// electrode (id 0, position infinity), 0 for the surface, i + 1 for borehole i.
struct MeterPlace {
    double position = 0.0;
    int view = 0;
    bool operator==(const MeterPlace&) const = default;
};

// What one step shows.
struct MovieStep {
    // Added to what the canvases show (one step forward), or drawn on cleared canvases.
    bool incremental = false;
    // Per view, in the order of all views (surface, single boreholes, pairs): the numbers of the
    // data points to draw, in configuration order.
    std::vector<std::vector<std::size_t>> points;
    // The view to show, as its position in the order of all views (= its "Showing" entry).
    std::size_t view = 0;
    // The data point of the latest measurement in that view, to highlight; none for step 0 or
    // when that view holds no point of the step.
    std::optional<std::size_t> latest;
    std::string status = " ";
};

// The movie over the configurations of a design view. The view's configurations are those of the
// finalised protocol and do not change while the movie exists; the lists built here follow them.
class MovieView {
public:
    explicit MovieView(const VisualModel& view);

    std::optional<MeterPlace> countertometer(int id) const;

    // `updatemovieview`: the step n of the dataset (0 to its number of injections).
    MovieStep updatemovieview(int n, const Dataset& dataset, int middlesep);

    // The step last shown.
    std::optional<int> curmoviestep;

private:
    // A target's configuration in the view that holds it, in the view's normal form; none when
    // its electrodes lie in no single view.
    struct Placed {
        std::size_t view = 0;
        Configuration configuration{};
    };
    std::optional<Placed> place(const std::array<int, 4>& ids) const;

    std::vector<ViewAddress> views_;
    int boreholes_ = 0;
    std::unordered_map<int, MeterPlace> places_;
    // Per pair view: id to position along the pair's line.
    std::vector<std::unordered_map<int, double>> pairPositions_;
    // Per view: configuration to the numbers of the data points that hold it, ascending.
    std::vector<std::unordered_map<Configuration, std::vector<std::size_t>, ConfigurationHash>>
        pointsOf_;
};

// The status line of step n (n > 0) for injection n: the Tx pair, the number of Rx pairs, and
// whether the injection keeps off cable 1 (every id above `middlesep`).
std::string movieStatus(const DatasetEntry& injection, int middlesep);

}  // namespace qv
