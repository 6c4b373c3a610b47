// "Import Measurements...": measurements from other tools taken as the protocol.
#include "app/busycursor.h"
#include "app/dialogs.h"
#include "app/filebytes.h"
#include "app/mainwindow.h"
#include "app/modeltext.h"
#include "app/protocolreplacement.h"
#include "app/workprogress.h"
#include "common/settingsfile.h"
#include "import/measurementimport.h"

namespace {

// The bad rows shown in the question; a file with more names how many more there are.
constexpr std::size_t shownBadRows = 25;

}  // namespace

// Each question comes before the model is touched. Closing any of them, or a read or parse
// failure, returns with nothing imported. A protocol reset already made at the first question
// stays in place.
void MainWindow::importMeasurementsFlow()
{
    // The import and the reset before it are one step.
    bool reset = false;
    if (model_.protocolviewexists) {
        const Answer answer =
            dialogs_.askOkCancel(QStringLiteral("Reset Protocol"),
                                 QStringLiteral("Reset Current Protocol and Import Measurements"));
        // `protocolreset` returns false when its "Save Protocol Data" question was closed, and
        // then the import stops as well.
        if (answer != Answer::Ok || !protocolreset())
            return;
        // The flag goes into the history entry, so it records that the import followed a reset.
        reset = true;
    }
    const std::optional<QString> path = dialogs_.openFile(
        QStringLiteral("Choose measurements to import"), fromModel(model_.workingdir),
        {QStringLiteral("CSV Files (*.csv)"), QStringLiteral("Unified Data Files (*.dat *.ohm)"),
         QStringLiteral("all files (*.*)")});
    if (!path)
        return;
    const std::optional<qv::ImportOptions> options =
        dialogs_.askImportOptions(QStringLiteral("Import Measurements"),
                                  qv::importOptionsFor(path->toStdString(), model_.channeltype));
    if (!options)
        return;

    const QString error = QStringLiteral("Import Error");
    qv::MeasurementImport imported;
    {
        // The braces end the busy cursor and the progress before any message or question below is
        // shown.
        BusyCursor busy;
        std::string bytes;
        QString problem;
        if (!readFileBytes(*path, bytes, problem)) {
            dialogs_.showMessage(error, *path + QStringLiteral(" cannot be read: ") + problem);
            return;
        }
        WorkProgress progress(QStringLiteral("Import Measurements"),
                              QStringLiteral("Reading the measurements"),
                              QStringLiteral("importProgress"), this);
        imported = qv::importMeasurements(model_, bytes, *options, &progress);
    }
    if (imported.stopped)
        return;
    if (imported.fileProblem) {
        dialogs_.showMessage(error,
                             *path + QStringLiteral(": ") + fromModel(*imported.fileProblem));
        return;
    }
    // Built once and used both in the all-refused message and in the question.
    const QString badRows = fromModel(qv::badRowsText(imported.bad, shownBadRows));
    if (imported.measurements == 0) {
        dialogs_.showMessage(error,
                             QStringLiteral("No row of the file can be imported:\n\n") + badRows);
        return;
    }
    if (!imported.bad.empty()) {
        // With 3 refused rows and 40 good ones, the question ends "Import the other 40
        // measurements?".
        const QString question = QStringLiteral("%1:\n\n%2\nImport the other %3 measurements?")
                                     .arg(fromModel(qv::rowsRefusedText(imported.bad.size())))
                                     .arg(badRows)
                                     .arg(imported.measurements);
        if (dialogs_.askOkCancel(QStringLiteral("Import Measurements"), question) != Answer::Ok)
            return;
    }

    BusyCursor busy;
    model_.rememberChosenFile(path->toStdString());
    model_.channeltype = options->channels;
    // The state is captured before `takeImport` changes the model, so the history entry can put
    // the former protocol back.
    qv::ProtocolState before = qv::captureProtocolState(model_, protocolViewModel());
    qv::takeImport(model_, std::move(imported));
    showTakenProtocol(qv::importedArraycode);
    model_.history.push(
        qv::makeProtocolReplacement(qv::importMeasurementsEdit, std::move(before), reset));
    refreshFromModel();
}
