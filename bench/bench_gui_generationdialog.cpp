// Opening the generation dialog window for each array on a line of 81 electrodes: the generation
// at opening, the controls and the first layout. Run with QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/guidata.h"
#include "view/generationdialog.h"
#include "view/visualmodel.h"

namespace {

const char* const arrays[] = {"Wenner", "Schlumberger", "Dipole Dipole", "Restricted Gradient",
                              "Multiple Gradient", "All Combinations", "Pole Dipole", "Pole Pole"};

// Four cables of 21 with overlap, every electrode addressed by its place along the line.
void buildLine81(qv::GUIdata& data)
{
    data.spread.electrodes = 21;
    data.spread.insertnewcable({.rightofQV = false});
    for (int i = 1; i < 4; ++i)
        data.spread.insertnewcable({.rightofQV = true});
    data.spread.cableoverlap();
    data.spread.addcoordinatesToSurfaceCables();
    int address = 0;
    for (qv::cableclass* cable : data.spread.borecabletabs)
        for (int k = 0; k < cable->slotCount(); ++k)
            if (!cable->isOverlapSlot(k))
                cable->setSwitchaddress(k, ++address);
    data.loadchanneltestlists();
}

void BM_OpenDialogWindow81(benchmark::State& state)
{
    int argc = 1;
    char name[] = "bench";
    char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance()
                                   ? nullptr
                                   : new QApplication(argc, argv);
    (void)app;
    qv::GUIdata data("settings.ini");
    buildLine81(data);
    qv::VisualModel view(data.spread);
    view.rebuildElectrodeLists(data.spread);
    const char* array = arrays[state.range(0)];
    state.SetLabel(array);
    for (auto _ : state) {
        auto* dialog = new GenerationDialog(data, view, array);
        dialog->show();
        QApplication::processEvents();
        state.PauseTiming();
        dialog->closepopup();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenDialogWindow81)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

}  // namespace
