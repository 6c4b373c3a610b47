// Opening the generation dialog window for each array on a line of 81 electrodes: the generation
// at opening, the controls and the first layout.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/guidata.h"
#include "benchspreads.h"
#include "view/generationdialog.h"
#include "view/visualmodel.h"

namespace {

const char* const arrays[] = {"Wenner", "Schlumberger", "Dipole Dipole", "Restricted Gradient",
                              "Multiple Gradient", "All Combinations", "Pole Dipole", "Pole Pole"};

void BM_OpenDialogWindow81(benchmark::State& state)
{
    qv::GUIdata data("settings.ini");
    data.spread = benchspreads::line81();
    data.loadchanneltestlists();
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
