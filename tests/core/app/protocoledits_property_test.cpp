/*
 * Property test of the undo history. Seeded random sequences of edits are recorded, then undone
 * step by step and redone, and the whole program state is compared after each step. Program holds
 * the GUIdata and, while one exists, the design view. ProgramState takes a snapshot of everything
 * an edit may change, including the Protocol and Spread file texts a save would write.
 * RandomActions chooses and performs edits from a Mersenne Twister seeded per run, so each seed
 * replays the same sequence and keeps the Protocol files that later open and append actions read.
 * Undo and redo both go through Program::run, which applies the view the history hands back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "../design/selectionfixture.h"
#include "app/guidata.h"
#include "app/protocolnamesedit.h"
#include "app/protocolopening.h"
#include "app/protocolreplacement.h"
#include "app/spreadedit.h"
#include "design/generationcommit.h"
#include "design/pointremoval.h"
#include "design/restrictedselection.h"
#include "edit/designedit.h"
#include "ordering/finalizeedit.h"
#include "ordering/optimizationstate.h"
#include "ordering/orderedit.h"
#include "ordering/orderoptimizer.h"
#include "protocol/datasettransfer.h"
#include "protocol/protocolfile.h"
#include "spread/spreadfile.h"
#include "spread/stations.h"
#include "view/configurationgroups.h"
#include "view/pointselection.h"

namespace {

// The application as the window holds it: the state, and the design view's model while there
// is a design view.
struct Program {
    Program()
    {
        // Every seed starts from the same spread and state, so runs differ only in their random
        // choices.
        app.spread = qvtest::addressedLine(12, 2);
        app.spreadCreated();
        app.loadchanneltestlists();
    }

    // The window's part after an undo or redo: the design view removed or made from the model
    // handed over.
    void run(bool undo)
    {
        // The target gives the history the view, the channel assignment and the application to
        // restore. A null result means there was no step to undo or redo, which fails the test.
        qv::EditTarget target{view.get(), &app.channelassignment, &app};
        ASSERT_NE(undo ? app.history.undo(target) : app.history.redo(target), nullptr);
        // Removal is applied before a handed-over model, so a new model replaces the old one.
        if (target.viewRemoved)
            view.reset();
        if (target.viewToShow)
            view = std::make_unique<qv::VisualModel>(std::move(*target.viewToShow));
    }

    // The design view made for the dataset, as the window makes it.
    void makeView()
    {
        view = std::make_unique<qv::VisualModel>(app.spread);
        view->meterscale = app.spread.speardistance;
        // Without a dataset, an empty one builds an empty view.
        view->buildFromDataset(app.spread, app.dataset ? *app.dataset : qv::Dataset{});
        app.protocolviewcreated();
    }

    // The Protocol file a save writes now: the design view's points when there is one.
    std::string protocolFile() const
    {
        // The snapshot works on a copy, so folding the view's points into the dataset for the file
        // never changes the program being compared.
        qv::GUIdata copy;
        copy.spread = app.spread;
        copy.protocolname = app.protocolname;
        copy.protocoldescription = app.protocoldescription;
        copy.spreadfilenames = app.spreadfilenames;
        copy.channelassignment = app.channelassignment;
        copy.dataset = app.dataset;
        int arraycode = -1;
        if (view) {
            // The view is copied so the transfer cannot reach the view the program holds.
            qv::VisualModel points = *view;
            qv::transfervisualtodataset(copy.dataset, qv::configurationGroups(points));
            arraycode = view->arraytype;
        }
        // Without a view, -1 is passed as the array code.
        return qv::protocolFileText(copy.protocolFileInput(arraycode));
    }

    qv::GUIdata app;
    std::unique_ptr<qv::VisualModel> view;
};

template <typename T>
bool sameBits(const std::vector<T>& a, const std::vector<T>& b)
{
    // Compares raw bytes, so doubles must match bit for bit (0.0 and -0.0 differ). The empty check
    // keeps memcmp from being handed a data pointer of an empty vector.
    return a.size() == b.size()
           && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Everything the edits may change, with the files a save writes.
struct ProgramState {
    std::string protocolFile;
    std::string spreadFile;
    std::optional<qv::Dataset> dataset;
    std::optional<qv::Dataset> datastart;
    std::optional<qv::Dataset> dataend;
    qv::Dataset nostardata;
    std::vector<int> downset;
    std::vector<int> downstarset;
    qv::ChannelAssignment channels;
    std::string name;
    std::string description;
    std::vector<std::string> links;
    qv::FileMenuState menu;
    // The order of the flags matters, because difference compares the vectors whole.
    std::vector<bool> flags;
    bool hasView = false;
    std::vector<std::vector<qv::Configuration>> configurations;
    std::vector<std::vector<qv::EarthCoordinate>> earth;
    int arraytype = -1;
    bool finalizing = false;

    explicit ProgramState(const Program& program)
    {
        const qv::GUIdata& app = program.app;
        protocolFile = program.protocolFile();
        spreadFile = qv::spreadFileText(app.spread);
        dataset = app.dataset;
        datastart = app.datastart;
        dataend = app.dataend;
        nostardata = app.nostardata;
        downset = app.downset;
        downstarset = app.downstarset;
        channels = app.channelassignment;
        name = app.protocolname;
        description = app.protocoldescription;
        links = app.spreadfilenames;
        menu = app.menu;
        flags = {app.newprotocolenabled,   app.newprotocolshown, app.savespreadbuttonenabled,
                 app.protocolviewexists,   app.optimizetabshown, app.protocolchanged,
                 app.spread.spreaddisabled};
        hasView = program.view != nullptr;
        if (const qv::VisualModel* view = program.view.get()) {
            // One entry per view, in the order views() gives, so difference compares the views
            // index by index.
            for (const qv::ViewAddress& address : view->views()) {
                configurations.push_back(view->configsOf(address).toVector());
                earth.push_back(view->earthOf(address));
            }
            arraytype = view->arraytype;
            finalizing = view->finalizing;
        }
    }

    // The first part that differs; empty when none does.
    std::string difference(const ProgramState& other) const
    {
        // The parts are listed in a fixed order, and the first one that differs is named.
        const std::vector<std::pair<const char*, bool>> parts{
            {"Protocol file", protocolFile == other.protocolFile},
            {"Spread file", spreadFile == other.spreadFile},
            {"dataset", dataset == other.dataset},
            {"parts", datastart == other.datastart && dataend == other.dataend},
            {"lists", nostardata == other.nostardata && downset == other.downset
                          && downstarset == other.downstarset},
            {"channels", channels == other.channels},
            {"names", name == other.name && description == other.description},
            {"links", links == other.links},
            {"menu", menu == other.menu},
            {"flags", flags == other.flags},
            {"design view", hasView == other.hasView && arraytype == other.arraytype
                                && finalizing == other.finalizing},
        };
        for (const auto& [part, same] : parts)
            if (!same)
                return part;
        // Points are compared only once every part above agrees, view by view and bit for bit.
        for (std::size_t v = 0; v < configurations.size(); ++v)
            if (!sameBits(configurations[v], other.configurations[v])
                || !sameBits(earth[v], other.earth[v]))
                return "points of view " + std::to_string(v);
        return {};
    }
};

// Stops the optimiser after a few steps.
class StepLimit final : public qv::OptimizeProgress {
public:
    // Each advance counts down. At zero it sets stopiter on the application, which ends the
    // optimiser run.
    StepLimit(qv::GUIdata& app, int steps) : app_(app), steps_(steps) {}
    void advance(int) override
    {
        if (--steps_ <= 0)
            app_.stopiter = true;
    }
    // This path never asks for a stop, so the run ends only through stopiter.
    bool stopRequested() override { return false; }
    // The progress display calls do nothing here.
    void setProgressMaximum(int) override {}
    void setProgressValue(int) override {}
    void showIterations(const std::string&) override {}
    void showQualityMeasure(const std::string&) override {}
    void bestOrderShown() override {}

private:
    qv::GUIdata& app_;
    int steps_;
};

// The program's actions, each chosen and shaped by the random source and recorded as the window
// records it. Each returns the name of the step it made, or nothing when it could not run.
class RandomActions {
public:
    // The seed fixes every choice the actions make.
    RandomActions(Program& program, unsigned seed) : program_(program), random_(seed) {}

    std::optional<std::string> run()
    {
        qv::GUIdata& app = program_.app;
        qv::VisualModel* view = program_.view.get();
        // Each case checks what its action needs and returns nullopt otherwise, and the test then
        // skips that try.
        switch (pick(10)) {
            case 0:
                return view ? std::nullopt : makeFromScratch();
            case 1:
                return view && !view->finalizing ? generate() : std::nullopt;
            case 2:
                return view && !view->finalizing ? removeSome() : std::nullopt;
            case 3:
                return protocolName();
            case 4:
                return view && !view->finalizing && qv::configurationCount(*view) > 0
                           ? finalize()
                           : std::nullopt;
            case 5:
                // More than two entries are needed so an order edit has something to rearrange.
                if (!app.dataset || app.dataset->size() <= 2)
                    return std::nullopt;
                return pick(2) == 0 ? optimise() : exchange();
            case 6:
                // Opening needs a file kept earlier. Appending also needs a view to append to.
                return files_.empty() ? std::nullopt : open(false);
            case 7:
                return files_.empty() || !view ? std::nullopt : open(true);
            case 8:
                return view ? reset() : std::nullopt;
            default:
                // Spread edits run only while no protocol locks the spread.
                return app.spread.spreaddisabled ? std::nullopt : spreadEdit();
        }
    }

    // Keeps the Protocol file a save would write now, for later opens.
    void keepFile()
    {
        // Only a view with configurations gives a file worth opening later.
        if (program_.view && qv::configurationCount(*program_.view) > 0)
            files_.push_back(program_.protocolFile());
    }

private:
    // Uniform over 0 to n - 1, so n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    std::optional<std::string> makeFromScratch()
    {
        // The state is captured without a view, since none exists yet, so undo returns to a
        // program without one.
        qv::ProtocolState before = qv::captureProtocolState(program_.app, nullptr);
        program_.app.makenewprotocol();
        program_.makeView();
        program_.app.history.push(qv::makeProtocolReplacement(qv::newProtocolEdit, before));
        return qv::newProtocolEdit;
    }

    std::optional<std::string> generate()
    {
        qv::GUIdata& app = program_.app;
        qv::VisualModel& view = *program_.view;
        static const std::vector<const char*> arrays{"Dipole Dipole", "Wenner", "Schlumberger"};
        qv::RestrictionRequest request;
        request.arrayName = arrays[static_cast<std::size_t>(pick(3))];
        // maxa is 1 to 3, and the threshold range is made wide.
        request.limits.maxa = 1 + pick(3);
        request.bottomThreshold = 0.0;
        request.topThreshold = 1e9;
        // The channel type is one of 0, 8 or 12.
        request.channeltype = std::vector<int>{0, 8, 12}[static_cast<std::size_t>(pick(3))];
        const qv::SelectionContext context{app.spread, app.injectionChannels()};
        qv::RestrictionResult result = qv::getrestricted(view, context, request);
        if (result.selection.empty())
            return std::nullopt;
        // The shuffle uses the test's own engine, so the chosen subset also follows the seed.
        std::shuffle(result.selection.begin(), result.selection.end(), random_);
        // Keeps 5 to 24 points, or all of them if fewer were selected.
        result.selection.resize(std::min<std::size_t>(result.selection.size(), 5 + pick(20)));
        const std::string name = qv::generationEditName(request.arrayName);
        qv::recordDesignEdit(app.history, name, view, app.channelassignment, [&] {
            qv::commitGeneration(view, context, request, std::move(result.selection), false);
        });
        // After the recorded edit, the build list is cleared and the bounds and geometric factors
        // are recomputed, outside the step.
        view.databuild.clear();
        view.computebounds();
        view.computegeomfactors();
        return name;
    }

    std::optional<std::string> removeSome()
    {
        qv::GUIdata& app = program_.app;
        qv::VisualModel& view = *program_.view;
        const qv::ConfigurationList& stored = view.configsOf(view.curshow);
        std::vector<qv::SelectedPoint> targets;
        // Each stored point is chosen with a chance of one in three, together with its index in
        // the list.
        for (std::size_t i = 0; i < stored.size(); ++i)
            if (pick(3) == 0)
                targets.push_back({stored[i], static_cast<int>(i)});
        if (targets.empty())
            return std::nullopt;
        qv::recordDesignEdit(app.history, qv::removeSelectionEdit, view, app.channelassignment,
                             [&] {
                                 const qv::InjectionChannels channels = app.injectionChannels();
                                 qv::deletedatapoints(view, targets, &channels);
                                 qv::rebuildAfterRemoval(view);
                             });
        return qv::removeSelectionEdit;
    }

    // A few keys typed into the name entry: one step.
    std::optional<std::string> protocolName()
    {
        std::string name = program_.app.protocolname;
        // One to four keys are applied one call at a time. The history must merge them into one
        // step for the undo checks to pass.
        for (int key = 1 + pick(4); key > 0; --key) {
            name.push_back(static_cast<char>('a' + pick(26)));
            qv::editProtocolName(program_.app, name);
        }
        return qv::protocolNameEdit;
    }

    std::optional<std::string> finalize()
    {
        program_.app.history.push(qv::finalizeGeneration(program_.app, *program_.view));
        return qv::finalizeEdit;
    }

    std::optional<std::string> optimise()
    {
        qv::GUIdata& app = program_.app;
        // The order is captured before the run so makeOrderEdit can compare against it.
        qv::OrderSnapshot before(app);
        // stopiter is cleared so the run starts. StepLimit sets it again after 2 to 21 advances.
        app.stopiter = false;
        StepLimit progress(app, 2 + pick(20));
        qv::StandardRandomSource random(static_cast<std::uint32_t>(pick(1000)));
        qv::randomoptimizexml(app.gapok, app, progress, random);
        app.stopiter = true;
        std::unique_ptr<qv::EditOperation> operation =
            qv::makeOrderEdit(qv::optimiseOrderEdit, before, app);
        // A null edit is not pushed, and the action counts as not run.
        if (!operation)
            return std::nullopt;
        app.history.push(std::move(operation));
        return qv::optimiseOrderEdit;
    }

    // Two entries of the first-run list exchanged by hand.
    std::optional<std::string> exchange()
    {
        qv::GUIdata& app = program_.app;
        const int entries = static_cast<int>(app.dataset->size());
        qv::OrderSnapshot before(app);
        // The two indices may be equal. A false result means nothing was exchanged and nothing is
        // recorded.
        if (!qv::swapdataset(app, pick(entries), pick(entries), false))
            return std::nullopt;
        app.history.push(qv::makeOrderEdit(qv::exchangeEntriesEdit, before, app));
        return qv::exchangeEntriesEdit;
    }

    std::optional<std::string> reset()
    {
        qv::GUIdata& app = program_.app;
        // The state is taken before the reset. If the reset removes the view, its model moves into
        // the saved state so undo can show it again.
        qv::ProtocolState before = qv::takeProtocolStateForReset(app);
        if (app.protocolreset()) {
            before.view = std::make_shared<qv::VisualModel>(std::move(*program_.view));
            program_.view.reset();
        }
        qv::newdataset(app);
        app.history.push(qv::makeProtocolReplacement(qv::resetProtocolEdit, std::move(before)));
        return qv::resetProtocolEdit;
    }

    // One of the files kept, opened over what there is (the reset before it one step with it)
    // or appended to the protocol.
    std::optional<std::string> open(bool append)
    {
        qv::GUIdata& app = program_.app;
        // Opening over a view resets first. Passing reset on below makes the recorded open carry
        // that reset with it.
        const bool reset = !append && program_.view;
        if (reset)
            this->reset();
        qv::ProtocolState before = qv::captureProtocolState(app, program_.view.get());
        // When appending, the view's points go into the dataset first, so the file joins what the
        // view shows.
        if (append)
            if (qv::transfervisualtodataset(app.dataset, qv::configurationGroups(*program_.view)))
                qv::newdataset(app);
        const std::string& text =
            files_[static_cast<std::size_t>(pick(static_cast<int>(files_.size())))];
        qv::ProtocolFileContent content;
        // A true result ends the action with no open recorded.
        if (qv::readProtocolAgainstSpread(app, text, content))
            return std::nullopt;
        qv::Dataset opened = std::move(content.dataset);
        // The entries now live in opened, so content no longer carries them.
        content.dataset = {};
        // Appending puts the held entries before the file's.
        if (append && app.dataset)
            opened.insert(opened.begin(), app.dataset->begin(), app.dataset->end());
        qv::SplitDataset split = *qv::splitDataset(std::move(opened), app.spread.lockedMiddlesep());
        const std::optional<int> arraycode = content.arraycode;
        app.takeProtocolFile(std::move(content), append);
        qv::takeSplit(app, std::move(split));
        if (!program_.view) {
            program_.makeView();
        } else {
            // An existing view takes over the views of a freshly built model, so the same view
            // object stays in place.
            qv::VisualModel built(app.spread);
            built.buildFromDataset(app.spread, *app.dataset);
            program_.view->takeViewsOf(std::move(built));
            program_.view->computegeomfactors();
        }
        // Only a file that names an array code changes the view's array type.
        if (arraycode)
            program_.view->arraytype = *arraycode;
        const char* name = append ? qv::appendProtocolEdit : qv::openProtocolEdit;
        app.history.push(qv::makeProtocolReplacement(name, std::move(before), reset));
        return name;
    }

    // An edit of the spread while it is not locked: a station, a plug check, the slider.
    std::optional<std::string> spreadEdit()
    {
        qv::GUIdata& app = program_.app;
        switch (pick(4)) {
            case 0:
                qv::recordSpreadEdit(app, qv::addStationEdit, [&] {
                    // The station name is S0 to S8, with a number text from 0 to 39.
                    return qv::createnewstation(app.spread, "S" + std::to_string(pick(9)),
                                                std::to_string(pick(40)));
                });
                return qv::addStationEdit;
            case 1:
                if (app.spread.stations.empty())
                    return std::nullopt;
                // A station is chosen first, and the current one is then deleted.
                qv::stationselect(app.spread, pick(static_cast<int>(app.spread.stations.size())));
                qv::recordSpreadEdit(app, qv::deleteStationEdit,
                                     [&] { return qv::deletecurrent(app.spread); });
                return qv::deleteStationEdit;
            case 2:
                qv::recordSpreadEdit(app, "Remote C2", [&] {
                    // The toggle happens inside recordSpreadEdit so that undo can restore it.
                    app.spread.spreadremotec2 = !app.spread.spreadremotec2;
                });
                return "Remote C2";
            default:
                qv::recordSpreadEdit(app, "Pole Pole plug", [&] {
                    app.spread.spreadpole2half = !app.spread.spreadpole2half;
                });
                return "Pole Pole plug";
        }
    }

    Program& program_;
    std::mt19937 random_;
    std::vector<std::string> files_;
};

// Random sequences of the program's actions over a line of 24 electrodes, each recorded as the
// window records it: the protocol made from scratch, generations and removals, the name typed,
// "Finalize Data Generation", runs of the optimiser and exchanges by hand, Protocol files opened
// over the protocol or appended, "Reset Protocol", stations and plug checks. Undone in reverse
// order they give back the state of every step exactly (dataset with its parts and lists, channels,
// names, links, menu, flags, the spread with its lock, the design view's points), redone they reach
// the same final state, and the Protocol and Spread files written then are the same byte for byte.
TEST(ProtocolEdits, RandomSequencesUndoToEveryStateAndRedoToTheEnd)
{
    std::vector<std::string> seen;
    // Ten seeds. SCOPED_TRACE names the seed in any failure.
    for (unsigned seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Program program;
        RandomActions actions(program, seed);
        // states[0] is the start, and states[k + 1] follows step k.
        std::vector<ProgramState> states{ProgramState(program)};
        std::vector<std::string> names;
        // At most 40 tries and 18 recorded steps per seed.
        for (int step = 0; step < 40 && names.size() < 18; ++step) {
            const std::size_t stepsBefore = program.app.history.undoSteps();
            const std::optional<std::string> name = actions.run();
            if (!name)
                continue;
            // No new undo step means the action was merged into the last one.
            if (program.app.history.undoSteps() == stepsBefore) {
                // The keys typed into the name entry again join the step before.
                if (!names.empty() && names.back() == *name)
                    states.back() = ProgramState(program);
                continue;
            }
            states.push_back(ProgramState(program));
            names.push_back(*name);
            seen.push_back(*name);
            // After each recorded step, the file a save would write is kept for later opens.
            actions.keepFile();
        }
        // At least eight steps must be recorded for the seed to count.
        ASSERT_GE(names.size(), 8u);
        const ProgramState final = states.back();

        for (std::size_t k = names.size(); k-- > 0;) {
            // The undo text confirms that the history's top step is the one expected.
            ASSERT_EQ(program.app.history.undoText(), "Undo " + names[k]);
            program.run(true);
            ASSERT_EQ(ProgramState(program).difference(states[k]), "")
                << "after undoing " << names[k] << " (step " << k << ")";
        }
        EXPECT_FALSE(program.app.history.canUndo());
        for (std::size_t k = 0; k < names.size(); ++k) {
            program.run(false);
            // Redoing step k must reach the state recorded right after it.
            ASSERT_EQ(ProgramState(program).difference(states[k + 1]), "")
                << "after redoing " << names[k] << " (step " << k << ")";
        }
        const ProgramState redone(program);
        // The files written after redoing must match those of the first run byte for byte.
        EXPECT_EQ(redone.protocolFile, final.protocolFile);
        EXPECT_EQ(redone.spreadFile, final.spreadFile);
    }
    // Across all seeds, each listed action must have run at least once.
    for (const char* name :
         {qv::newProtocolEdit, qv::finalizeEdit, qv::optimiseOrderEdit, qv::openProtocolEdit,
          qv::appendProtocolEdit, qv::resetProtocolEdit, qv::protocolNameEdit, qv::addStationEdit})
        EXPECT_NE(std::find(seen.begin(), seen.end(), name), seen.end()) << name << " never ran";
}

}  // namespace
