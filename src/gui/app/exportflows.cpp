// File -> Export: the protocol's measurements as CSV and unified data, the design view's current
// view as a picture.
#include "app/busycursor.h"
#include "app/exportmenu.h"
#include "app/mainwindow.h"
#include "app/modeltext.h"

#include <new>

#include <QDir>
#include <QMenu>
#include <QPainter>

#include "canvas/picturebytes.h"
#include "export/exportfilename.h"
#include "export/measurementexport.h"
#include "export/picturefile.h"
#include "view/visual.h"

namespace {

// Both export flows catch std::bad_alloc and report this text, so an export too large for memory
// fails with a message instead of ending the program.
const QString notEnoughMemory =
    QStringLiteral("There is not enough memory for this export; the work is kept.");

// The filter of the chosen format first, so that the dialog starts with it.
QStringList pictureFilters(qv::PictureFormat chosen)
{
    const std::pair<qv::PictureFormat, QString> filters[] = {
        {qv::PictureFormat::Png, QStringLiteral("PNG picture (*.png)")},
        {qv::PictureFormat::Svg, QStringLiteral("SVG drawing (*.svg)")},
        {qv::PictureFormat::Pdf, QStringLiteral("PDF document (*.pdf)")},
    };
    QStringList list;
    // With Svg chosen the list becomes Svg, Png, Pdf: the chosen filter moves to the front and the
    // others keep their order.
    for (const auto& [format, filter] : filters) {
        if (format == chosen)
            list.prepend(filter);
        else
            list.append(filter);
    }
    return list;
}

QString suffixText(qv::PictureFormat format)
{
    const std::string_view suffix = qv::pictureSuffix(format);
    // The suffix view need not end in a null character, so its length is passed explicitly.
    return QString::fromLatin1(suffix.data(), static_cast<qsizetype>(suffix.size()));
}

// The texts of the two measurement exports; the unified data format takes the extension the
// inversion packages know it by.
struct MeasurementFileKind {
    QString title;
    QString suffix;
    QString filter;
};

// Any format other than Csv takes the unified data texts.
MeasurementFileKind measurementFileKind(qv::ExportFormat format)
{
    const std::string_view suffix = qv::measurementSuffix(format);
    const QString text = QString::fromLatin1(suffix.data(), static_cast<qsizetype>(suffix.size()));
    if (format == qv::ExportFormat::Csv)
        return {QStringLiteral("Export Measurements as CSV"), text,
                QStringLiteral("CSV Files (*.csv)")};
    return {QStringLiteral("Export Measurements as Unified Data"), text,
            QStringLiteral("Unified Data Files (*.ohm *.dat)")};
}

}  // namespace

void MainWindow::initexportmenu()
{
    exportMenu_ = fileMenu_->addMenu(QStringLiteral("Export"));
    exportMenu_->setObjectName(QStringLiteral("exportMenu"));
    exportMenu_->setTearOffEnabled(false);
    exportMenu_->menuAction()->setObjectName(QStringLiteral("exportAction"));
    exportCsvAction_ = addMenuAction(exportMenu_, QStringLiteral("Measurements as CSV..."),
                                     QStringLiteral("exportCsvAction"),
                                     [this] { exportMeasurementsFlow(qv::ExportFormat::Csv); });
    exportUnifiedAction_ =
        addMenuAction(exportMenu_, QStringLiteral("Measurements as Unified Data..."),
                      QStringLiteral("exportUnifiedAction"),
                      [this] { exportMeasurementsFlow(qv::ExportFormat::UnifiedData); });
    exportMenu_->addSeparator();
    exportPictureAction_ =
        addMenuAction(exportMenu_, QStringLiteral("Pseudosection as Picture..."),
                      QStringLiteral("exportPictureAction"), [this] { exportPictureFlow(); });
}

void MainWindow::refreshExportMenu()
{
    const qv::ExportMenuState state = qv::exportMenuState(model_, protocolViewConfigurationCount());
    exportCsvAction_->setEnabled(state.measurements);
    exportUnifiedAction_->setEnabled(state.measurements);
    exportPictureAction_->setEnabled(state.picture);
    // The submenu itself is disabled only when neither the measurement exports nor the picture
    // export is available.
    exportMenu_->menuAction()->setEnabled(state.any());
}

void MainWindow::exportPictureFlow()
{
    Visual* view = protocolView();
    if (!view)
        return;
    // The last choice made in this run wins; before any, the dialog starts with PNG at the current
    // view's frame size, clamped by limitPictureSize.
    const PictureChoice initial = pictureChoice_.value_or(PictureChoice{
        qv::PictureFormat::Png,
        qv::limitPictureSize(qv::frameSize(view->model().curshow.kind, view->area()))});
    const std::optional<PictureChoice> answer =
        dialogs_.askPictureChoice(QStringLiteral("Export Pseudosection"), initial);
    if (!answer)
        return;
    // The size is limited again so an answer beyond the limits never reaches the writer, and this
    // limited choice is what the next export starts with.
    const PictureChoice choice{answer->format, qv::limitPictureSize(answer->size)};
    pictureChoice_ = choice;

    const QString suffix = suffixText(choice.format);
    // The offered name joins the protocol name, a fixed word and the suffix, and is placed in the
    // working directory.
    const QString offered =
        fromModel(qv::exportFileName(model_.protocolname, "pseudosection", suffix.toStdString()));
    const std::optional<QString> path =
        dialogs_.saveFile(QStringLiteral("Export Pseudosection as Picture"),
                          QDir(fromModel(model_.workingdir)).filePath(offered), suffix,
                          pictureFilters(choice.format));
    if (!path)
        return;
    // From here on the path and format come from pictureTarget rather than straight from the
    // dialog; its path is the one written and the one named in a failure.
    const qv::PictureTarget target = qv::pictureTarget(path->toStdString(), choice.format);
    const QString targetPath = fromModel(target.path);
    // An empty protocol name gives the generic title.
    const QString title = model_.protocolname.empty() ? QStringLiteral("Pseudosection")
                                                      : fromModel(model_.protocolname);
    QString error;
    bool written = false;
    {
        // The busy cursor lives only for this block, so it is restored before any failure message
        // appears, also when bad_alloc is thrown.
        BusyCursor busy;
        const qv::PictureSize size = choice.size;
        try {
            // The painter callback draws the view at the chosen size; it captures the raw view
            // pointer, which must stay valid until writePicture returns.
            written = writePicture(
                target.format, size, title,
                [view, size](QPainter& painter) { view->paintPicture(painter, size); }, targetPath,
                error);
        } catch (const std::bad_alloc&) {
            // The work in the window is worth more than the picture.
            error = notEnoughMemory;
        }
    }
    if (!written)
        reportWriteFailure(targetPath, error);
}

void MainWindow::exportMeasurementsFlow(qv::ExportFormat format)
{
    // Exporting measurements needs a design view; without one the action does nothing.
    if (!protocolView_)
        return;
    // The file holds what the view shows, as a saved Protocol file would.
    transferVisualToDataset();
    // Refreshing right after the transfer keeps the window in step with the model even when the
    // save dialog is then cancelled.
    refreshFromModel();
    const MeasurementFileKind kind = measurementFileKind(format);
    const QString offered = fromModel(
        qv::exportFileName(model_.protocolname, "measurements", kind.suffix.toStdString()));
    // The format's own files come first and all files second; the format's suffix is appended to a
    // chosen name that has none.
    const std::optional<QString> path =
        dialogs_.saveFile(kind.title, QDir(fromModel(model_.workingdir)).filePath(offered),
                          kind.suffix, {kind.filter, QStringLiteral("all files (*.*)")});
    if (!path)
        return;
    std::string error;
    bool written = false;
    {
        BusyCursor busy;
        try {
            // The channels as a Protocol file written now would carry them.
            model_.checkChannelsBeforeWriting();
            // The spread's electrode distance is passed with both models; on failure `error`
            // receives the reason.
            written =
                qv::exportProtocolFile(model_, protocolView_->model(), format,
                                       model_.spread.speardistance, path->toStdString(), error);
        } catch (const std::bad_alloc&) {
            error = notEnoughMemory.toStdString();
        }
    }
    // The failure is reported with the path exactly as the dialog returned it.
    if (!written)
        reportWriteFailure(*path, fromModel(error));
}
