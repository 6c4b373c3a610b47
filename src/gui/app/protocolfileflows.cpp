// Opening, appending and saving Protocol files.
#include "app/busycursor.h"
#include "app/dialogs.h"
#include "app/filebytes.h"
#include "app/mainwindow.h"
#include "app/modeltext.h"
#include "app/protocolfileread.h"
#include "app/protocolreplacement.h"
#include "app/workprogress.h"
#include "common/settingsfile.h"
#include "ordering/optimizationstate.h"
#include "protocol/protocolfile.h"
#include "protocol/spreadlinkdialog.h"
#include "view/visual.h"

namespace {

// Shares of the open's progress bar: the read of the text, the split, the design view's build.
constexpr double readShare = 0.45;
constexpr double splitShare = 0.5;

}  // namespace

void MainWindow::openxml(bool doappend)
{
    // What the step that opens the file takes back: the protocol as it was before the reset,
    // with which the open is one step, or before the design view's points went into the
    // dataset that the appended file joins.
    bool reset = false;
    if (!doappend && model_.protocolviewexists) {
        const Answer answer =
            dialogs_.askOkCancel(QStringLiteral("Reset Protocol"),
                                 QStringLiteral("Reset Current Protocol and Open New"));
        if (answer != Answer::Ok)
            return;
        if (!protocolreset())
            return;
        reset = true;
    }
    qv::ProtocolState before = qv::captureProtocolState(model_, protocolViewModel());
    if (doappend && model_.protocolviewexists)
        transferVisualToDataset();

    QString title = QStringLiteral("Choose a protocol file");
    std::optional<qv::ProtocolFileContent> content;
    QString chosen;
    // The window stays served through the read and the build below, with one progress dialog;
    // what would change the state they start from waits until they have ended.
    std::optional<WindowBusy> busyWindow;
    std::optional<BusyCursor> busy;
    std::optional<WorkProgress> progress;
    const auto idle = [&] {
        progress.reset();
        busy.reset();
        busyWindow.reset();
    };
    for (;;) {
        const std::optional<QString> path =
            dialogs_.openFile(title, fromModel(model_.workingdir), xmlFileFilters());
        if (!path)
            return;
        chosen = *path;
        model_.workingdir = qv::directoryOfPath(path->toStdString());
        title = QStringLiteral("Protocol invalid. Choose a different protocol file");

        busyWindow.emplace(*this);
        busy.emplace();
        // Not modal: a tab can be looked at while a large file opens, the window held meanwhile.
        progress.emplace(QStringLiteral("Open Protocol File"),
                         QStringLiteral("Reading the protocol file"),
                         QStringLiteral("protocolReadProgress"), this, Qt::NonModal);
        ProtocolFileRead read = readProtocolFile(*path, model_.protocolTranslation(),
                                                 progress->stretch(0.0, readShare));
        if (read.cancelled)
            return;
        content = std::move(read.content);
        if (!content || !model_.protocolMatchesSpread(*content))
            idle();
        if (!content) {
            if (dialogs_.askRetryCancel(
                    QStringLiteral("Protocol Error"),
                    QStringLiteral("File not a valid protocol file. Try another?"))
                != Answer::Retry)
                return;
            continue;
        }
        if (!model_.protocolMatchesSpread(*content)) {
            if (dialogs_.askRetryCancel(
                    QStringLiteral("Protocol Error"),
                    QStringLiteral("Protocol file does not match spread. Try another?"))
                != Answer::Retry)
                return;
            continue;
        }
        break;
    }

    const std::string dropped = qv::droppedMeasuresText(content->dropped);
    if (!takeProtocolContent(std::move(*content), doappend, *progress))
        return;
    model_.history.push(qv::makeProtocolReplacement(
        doappend ? qv::appendProtocolEdit : qv::openProtocolEdit, std::move(before), reset));
    model_.rememberChosenFile(chosen.toStdString());
    refreshFromModel();
    idle();
    // The rest of the file is open; the user learns once what it left out.
    if (!dropped.empty())
        dialogs_.showMessage(QStringLiteral("Measurements Left Out"), fromModel(dropped));
}

bool MainWindow::takeProtocolContent(qv::ProtocolFileContent content,
                                     bool doappend,
                                     WorkProgress& progress)
{
    // The split and the design view are built aside, the state untouched, so that "Cancel"
    // leaves everything as it was; then the state takes them at once.
    const std::optional<int> arraycode = content.arraycode;
    qv::WorkPoll& splitting = progress.stretch(readShare, splitShare);
    qv::Dataset opened = std::move(content.dataset);
    content.dataset = {};
    if (doappend && model_.dataset) {
        qv::Dataset joined = *model_.dataset;
        joined.insert(joined.end(), std::make_move_iterator(opened.begin()),
                      std::make_move_iterator(opened.end()));
        opened = std::move(joined);
    }
    std::optional<qv::SplitDataset> split =
        qv::splitDataset(std::move(opened), model_.spread.lockedMiddlesep(), &splitting);
    if (!split)
        return false;
    qv::VisualModel built(model_.spread);
    if (protocolView_)
        built.meterscale = protocolView_->model().meterscale;
    if (!built.buildFromDataset(model_.spread, split->dataset, &progress.stretch(splitShare, 1.0)))
        return false;

    model_.takeProtocolFile(std::move(content), doappend);
    qv::takeSplit(model_, std::move(*split));
    showTakenProtocol(arraycode, &built);
    return true;
}

void MainWindow::appendprotocol()
{
    openxml(true);
}

void MainWindow::saveProtocolFromMenu()
{
    if (!model_.protocolviewexists)
        return;
    transferVisualToDataset();
    saveprotocol();
}

void MainWindow::saveprotocol()
{
    if (!model_.protocolviewexists)
        return;
    // A protocol names its Spread files; a spread that was never saved is saved first. The
    // protocol is written whatever came of that.
    if (model_.spreadfilenames.empty())
        saveSpreadFileFlow();
    if (model_.protocolNeedsNames()) {
        QString name = fromModel(model_.protocolname);
        QString description = fromModel(model_.protocoldescription);
        dialogs_.askNameAndDescription(QStringLiteral("Enter Name and Description of Protocol"),
                                       QStringLiteral("Protocol Name"),
                                       QStringLiteral("Protocol Description"), name, description);
        model_.setProtocolname(name.toStdString());
        model_.setProtocoldescription(description.toStdString());
        refreshFromModel();
        if (model_.protocolname.empty())
            return;
    }
    const qv::ChannelCheck check = model_.checkChannelsBeforeWriting();
    const std::string text =
        qv::protocolFileText(model_.protocolFileInput(protocolViewArrayCode()));
    const std::optional<QString> path =
        dialogs_.saveFile(QStringLiteral("Save as XML-file"), fromModel(model_.workingdir),
                          QStringLiteral("xml"), xmlFileFilters());
    if (!path)
        return;
    if (!writeOrReport(*path, text))
        return;
    model_.protocolFileWritten(path->toStdString());
    refreshFromModel();
    const std::string unassigned = model_.unassignedChannelsReport(check);
    if (!unassigned.empty())
        dialogs_.showMessage(QStringLiteral("Receiver Channels"), fromModel(unassigned));
}

void MainWindow::linkSpreadFilesFlow()
{
    // The dialog lists the protocol's Spread files, so a spread never saved is saved first; giving
    // that up gives up the dialog too.
    while (model_.spreadfilenames.empty())
        if (!saveSpreadFileFlow())
            return;
    auto* dialog = new SpreadLinkDialog(
        model_, dialogs_, [this] { return protocolViewElectrodeIds(); }, this);
    dialog->setObjectName(QStringLiteral("spreadLinkDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [this] { refreshFromModel(); });
    dialog->show();
}
