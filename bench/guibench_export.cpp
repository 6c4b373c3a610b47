// The pseudosection exported as a picture with 50,000 data points on the surface view, on the
// offscreen platform: drawing the view anew at the picture's size and encoding it as PNG (at the
// screen's size and at 4000 x 3000), SVG and PDF, each written to a file in /tmp as it is drawn.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include "app/mainwindow.h"
#include "benchwindow.h"
#include "benchdatasets.h"
#include "canvas/picturebytes.h"
#include "export/picturelayout.h"
#include "view/pointlayeritem.h"
#include "view/viewframe.h"
#include "view/visual.h"

namespace {

constexpr std::size_t pointCount = 50000;

class Window : public benchwindow::ShownWindow {
public:
    Window() : ShownWindow(32, {false, true, true, true, true, true, true, true})
    {
        window.model().dataset =
            benchdatasets::gradientPoints(visual()->model().spearids, pointCount);
        visual()->reset(false);
        QCoreApplication::processEvents();
    }
};

// Left to the end of the process: widgets cannot be destroyed after the application object,
// which main destroys before the statics.
Window& window()
{
    static Window* shown = new Window;
    return *shown;
}

void exportPicture(benchmark::State& state, qv::PictureFormat format, qv::PictureSize size)
{
    Visual* visual = window().visual();
    if (size.width == 0)
        size = qv::frameSize(qv::ViewKind::Surface, visual->area());
    const QString path = QStringLiteral("/tmp/qv-guibench-export.%1")
                             .arg(QString::fromLatin1(qv::pictureSuffix(format).data()));
    std::size_t bytes = 0;
    for (auto _ : state) {
        QString error;
        if (!writePicture(
                format, size, QStringLiteral("bench"),
                [visual, size](QPainter& painter) { visual->paintPicture(painter, size); }, path,
                error))
            state.SkipWithError(error.toStdString().c_str());
        bytes = static_cast<std::size_t>(QFileInfo(path).size());
    }
    QFile::remove(path);
    state.counters["points"] = static_cast<double>(visual->currentFrame()->points()->size());
    state.counters["width"] = size.width;
    state.counters["height"] = size.height;
    state.counters["kB"] = static_cast<double>(bytes) / 1024.0;
}

void BM_PngAtScreenSize(benchmark::State& state)
{
    exportPicture(state, qv::PictureFormat::Png, {});
}
BENCHMARK(BM_PngAtScreenSize)->Unit(benchmark::kMillisecond);

void BM_PngAt4000x3000(benchmark::State& state)
{
    exportPicture(state, qv::PictureFormat::Png, {4000, 3000});
}
BENCHMARK(BM_PngAt4000x3000)->Unit(benchmark::kMillisecond);

void BM_SvgAtScreenSize(benchmark::State& state)
{
    exportPicture(state, qv::PictureFormat::Svg, {});
}
BENCHMARK(BM_SvgAtScreenSize)->Unit(benchmark::kMillisecond);

void BM_PdfAtScreenSize(benchmark::State& state)
{
    exportPicture(state, qv::PictureFormat::Pdf, {});
}
BENCHMARK(BM_PdfAtScreenSize)->Unit(benchmark::kMillisecond);

}  // namespace
