#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/progress.h"
#include "generation/arraygenerators.h"
#include "generation/boreholegeometry.h"
#include "generation/configuration.h"
#include "generation/configurationlist.h"
#include "generation/custompattern.h"
#include "generation/depthevaluator.h"
#include "generation/linecomputations.h"
#include "protocol/dataset.h"
#include "view/showlist.h"

namespace qv {

class Spread;

// Arguments of `computegeomfactors`.
struct FactorRangeRequest {
    bool onlymaxmin = false;
    bool gradient = false;
    std::vector<Configuration>* databuild = nullptr;  // the pending list; default `databuild`
    std::optional<ViewAddress> show;                  // the view; default the current one
    Progress* progress = nullptr;                     // stepped once per configuration
};

// The data of the protocol design view: the list of views and the current one, the electrode
// lists, configurations, earth coordinates and bounds of every view, the pending configurations
// with their base-configuration table, the geometric factor range and the array code. It reads
// the spread and the dataset that are passed in and keeps no reference to them.
//
// Electrode lists must be built (`rebuildElectrodeLists`) before configurations are read from a
// dataset or generated.
class VisualModel {
public:
    explicit VisualModel(const Spread& spread);

    // --- Views ----------------------------------------------------------------------------------
    std::vector<std::string> showlist;
    std::map<std::string, std::vector<int>> showdict;
    ViewAddress curshow;
    bool finalizing = false;
    double foundspeardistance;  // d, the model spacing
    double meterscale;          // the electrode distance of the slider, in metres

    double speardistance() const { return foundspeardistance; }
    int boreholeCount() const { return static_cast<int>(borelogsingles.size()); }
    int pairCount() const { return static_cast<int>(boreboresingles.size()); }
    std::vector<ViewAddress> views() const { return allViews(boreholeCount()); }
    // The view of an entry of `showlist`; the surface view for an unknown entry.
    ViewAddress viewOfEntry(const std::string& entry) const;
    // The borehole indices of an entry (`curbores`).
    std::vector<int> curbores(const std::string& entry) const;
    // Makes the view of the entry current: the pending work and the custom pattern are dropped
    // and the factor range follows the new view (its items reported to `progress`).
    void showView(const std::string& entry, Progress* progress = nullptr);

    // --- Surface view ---------------------------------------------------------------------------
    std::vector<double> singlespears;
    std::vector<int> spearcounter;
    std::vector<int> spearswad;
    std::vector<int> spearids;
    ConfigurationList spearconfigs;
    std::vector<EarthCoordinate> earthcoord;
    Bounds bounds{};

    // --- Single-borehole views, one entry per borehole -----------------------------------------
    std::vector<std::vector<double>> borelogsingles;
    std::vector<std::vector<int>> borelogcounters;
    std::vector<std::vector<int>> borelogswitches;
    std::vector<std::vector<int>> borelogspearids;
    std::vector<ConfigurationList> borelogconfigs;
    std::vector<std::vector<EarthCoordinate>> borelogearthcoords;
    std::vector<Bounds> borelogbounds;

    // --- Borehole-pair views, one entry per pair view number ------------------------------------
    std::vector<std::vector<double>> boreboresingles;
    std::vector<std::vector<int>> boreborespearids;
    std::vector<PairViewLayout> boreborelayouts;
    std::vector<ConfigurationList> boreboreconfigs;
    std::vector<std::vector<EarthCoordinate>> boreboreearthcoords;
    std::vector<Bounds> boreborebounds;

    // --- Lists of a view -------------------------------------------------------------------------
    // Positions, ids, configurations, earth coordinates and bounds of a view; counters and switch
    // addresses exist for the surface and single-borehole views (empty for a pair view). A pair
    // view keeps none: it is built by custom patterns on positions, its measurements reach the
    // dataset by id, and the generators, the channel search and the address conversions work in
    // the other views only.
    std::vector<double>& positionsOf(const ViewAddress& view);
    const std::vector<double>& positionsOf(const ViewAddress& view) const;
    const std::vector<int>& countersOf(const ViewAddress& view) const;
    const std::vector<int>& switchesOf(const ViewAddress& view) const;
    const std::vector<int>& idsOf(const ViewAddress& view) const;
    ConfigurationList& configsOf(const ViewAddress& view);
    const ConfigurationList& configsOf(const ViewAddress& view) const;
    std::vector<EarthCoordinate>& earthOf(const ViewAddress& view);
    const std::vector<EarthCoordinate>& earthOf(const ViewAddress& view) const;
    Bounds& boundsOf(const ViewAddress& view);
    const Bounds& boundsOf(const ViewAddress& view) const;

    // --- Pending work, shared by all views ------------------------------------------------------
    std::vector<Configuration> databuild;
    std::vector<EarthCoordinate> tempcoord;
    PatternBuild patternbuild;
    LineComputations linecomputations;
    std::vector<double> geomfactors;
    double maxfactor = 0.0;
    double minfactor = 0.0;
    std::string geometricmin = "Geometric Factors: ";
    std::string geometricmax;
    int arraytype = -1;  // code of the protocol being designed; -1 until something was added

    // --- Electrode lists ------------------------------------------------------------------------
    // The lists of the current view; a surface or single-borehole view also refreshes the id
    // lists of the surface and of every single-borehole view.
    void computesinglespears(const Spread& spread);
    void computeboreborespears(const Spread& spread);
    // The electrode lists of every view in order; the current view stays current.
    void rebuildElectrodeLists(const Spread& spread);

    // --- Configurations, coordinates, factors, bounds --------------------------------------------
    // Files every Rx pair of the dataset, in normal form, into the views its electrodes belong
    // to, then computes the factor range of the current view. A measurement that mixes surface
    // and borehole electrodes, names an electrode no view has, or has no electrode on the line at
    // all goes to no view.
    // With `poll`, asked between slices of the measurements: false when it answered stop, and
    // the configuration lists are then incomplete.
    bool computespearconfigs(const Dataset& dataset, WorkPoll* poll = nullptr);
    // The filing alone, without the factor range.
    bool fileDataset(const Dataset& dataset, WorkPoll* poll = nullptr);
    // The whole build of every view from a dataset (`initializedata` of a full rebuild): the
    // electrode lists, the configurations, and the earth coordinates and bounds of each view in
    // turn; then the factor range of the current view, which stays current. `poll` is asked
    // between slices of the work with the share done; false when it answered stop, and the
    // model is then to be dropped.
    bool buildFromDataset(const Spread& spread, const Dataset& dataset, WorkPoll* poll = nullptr);
    // Takes the electrode lists, configurations, earth coordinates and bounds of every view, and
    // the depths known, from a model built for the same spread (`buildFromDataset`); the factors
    // are to be computed again.
    void takeViewsOf(VisualModel&& built);
    void computeearthcoords(bool onlytemp = false);
    void computeearthcoords(bool onlytemp,
                            std::vector<Configuration>& pending,
                            Progress* progress = nullptr);
    void computegeomfactors(const FactorRangeRequest& request = {});
    void computebounds(std::optional<ViewAddress> show = std::nullopt);
    double getlateral(Configuration& configuration) const;
    // The depth of a position of the current pair view, and the pair coordinates of a
    // configuration of it.
    double horseshoetodepth(double position, std::optional<ViewAddress> show = std::nullopt) const;
    EarthCoordinate boreboreaverage(const Configuration& configuration) const;

    // --- Generation and commit -------------------------------------------------------------------
    // Runs the generator of the array on the counters of the current view; `databuild` and
    // `linecomputations` take its result. False when the run was stopped (both are then empty).
    bool generate(std::string_view arrayName,
                  const ArrayLimits& limits = {},
                  Progress* progress = nullptr);
    // The configurations of `pending` that adding them to the current view adds, in normal form
    // and with their earth coordinates: those the view lacks and, with `deleteoverlaps`, of
    // those at the same earth coordinates as a stored or an earlier one, only the first. Each
    // pending configuration is reported to `progress` three times (normal form, place,
    // overlap); when it asks to stop, nothing is returned and `stopped` is set.
    struct Additions {
        std::vector<Configuration> configurations;
        std::vector<EarthCoordinate> coordinates;
        bool stopped = false;
    };
    Additions additionsOf(std::vector<Configuration> pending,
                          bool deleteoverlaps,
                          Progress* progress = nullptr) const;
    // `adddatabuildtoearth`: adds the pending configurations that the view lacks
    // (`additionsOf`), keeps the array code, and recomputes factors and bounds. Returns whether
    // anything was added.
    bool adddatabuildtoearth(std::string_view datatype, bool deleteoverlaps = false);

private:
    static const std::vector<int> noValues;

    // The stored earth coordinates of the current view, `poll` asked between slices.
    bool computeStoredEarthCoords(WorkPoll* poll, std::size_t pollDone, std::size_t pollTotal);

    // Depths and factors of the shapes met so far: a rebuild after points were added or removed,
    // and the next open, find the depths of repeated shapes here.
    DepthEvaluator depths_;

    double referenceFactor(const ViewAddress& view) const;
};

}  // namespace qv
