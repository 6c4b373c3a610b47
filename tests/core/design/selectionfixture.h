#pragma once

#include <memory>
#include <vector>

#include "common/progress.h"
#include "design/injectionchannels.h"
#include "protocol/channelassignment.h"
#include "protocol/protocolfile.h"
#include "spread/spread.h"
#include "spreadprobe.h"
#include "switchmatrix2/channelorders.h"
#include "view/visualmodel.h"

// A spread with its design view, as the selection tests need them.
namespace qvtest {

// `cables` surface cables of `electrodes` slots, left then right of the main unit, every usable
// slot given the switch address of its place along the line (1, 2, 3, ...), so that channel
// tests see one electrode per address.
inline qv::Spread addressedLine(int electrodes, int cables = 1)
{
    qv::Spread spread = cablesLeftThenRight(electrodes, cables);
    spread.addcoordinatesToSurfaceCables();
    int address = 0;
    for (qv::cableclass* cable : spread.borecabletabs)
        for (int k = 0; k < cable->slotCount(); ++k)
            if (!cable->isOverlapSlot(k))
                cable->setSwitchaddress(k, ++address);
    return spread;
}

// One surface cable right of the main unit with a borehole of as many slots hanging at its left
// end (borehole 0).
inline qv::Spread lineWithBorehole(int electrodes)
{
    qv::Spread spread;
    spread.electrodes = electrodes;
    spread.insertnewcable({.rightofQV = true});
    spread.addcoordinatesToSurfaceCables();
    spread.updateborecabletabs();
    spread.insertnewborehole(1, false);
    return spread;
}

struct DesignView {
    explicit DesignView(qv::Spread built) : spread(std::move(built)), view(spread)
    {
        view.rebuildElectrodeLists(spread);
    }
    // Stores configurations in the current view as a commit does.
    void store(std::vector<qv::Configuration> configurations, const char* array = "General")
    {
        view.databuild = std::move(configurations);
        view.adddatabuildtoearth(array);
    }
    // The protocol's channels with what assigning them needs.
    qv::InjectionChannels injectionChannels()
    {
        static const qv::ChannelTestList eight = qv::makeEightTestList();
        static const qv::ChannelTestList twelve = qv::makeTwelveTestList();
        return {channels, qv::switchAddressTable(spread), {&eight, &twelve}};
    }
    qv::Spread spread;
    qv::VisualModel view;
    qv::ChannelAssignment channels;
};

// Counts what a run reports and asks for a stop at the chosen question.
class RecordingProgress final : public qv::Progress {
public:
    explicit RecordingProgress(long long stopAtQuestion = -1) : stopAt_(stopAtQuestion) {}
    void advance(int steps) override
    {
        advanced += steps;
        ++advances;
    }
    bool stopRequested() override
    {
        ++questions;
        return stopAt_ >= 0 && questions >= stopAt_;
    }
    long long advanced = 0;
    long long advances = 0;
    long long questions = 0;

private:
    long long stopAt_;
};

}  // namespace qvtest
