// Opening, appending and saving Protocol files.
#include "app/modeltext.h"
#include "app/dialogs.h"
#include "app/busycursor.h"
#include "app/filebytes.h"
#include "app/mainwindow.h"
#include "app/protocolfileread.h"
#include "common/settingsfile.h"
#include "protocol/protocolfile.h"
#include "protocol/spreadlinkdialog.h"

void MainWindow::openxml(bool doappend)
{
    if (!doappend && model_.protocolviewexists) {
        const Answer answer = dialogs_.askOkCancel(QStringLiteral("Reset Protocol"),
                                                   QStringLiteral("Reset Current Protocol and Open New"));
        if (answer != Answer::Ok)
            return;
        if (!protocolreset())
            return;
    }

    QString title = QStringLiteral("Choose a protocol file");
    std::optional<qv::ProtocolFileContent> content;
    QString chosen;
    for (;;) {
        const std::optional<QString> path =
            dialogs_.openFile(title, fromModel(model_.workingdir), xmlFileFilters());
        if (!path)
            return;
        chosen = *path;
        model_.workingdir = qv::directoryOfPath(path->toStdString());
        title = QStringLiteral("Protocol invalid. Choose a different protocol file");

        ProtocolFileRead read =
            readProtocolFileWithProgress(this, *path, model_.protocolTranslation());
        if (read.cancelled)
            return;
        content = std::move(read.content);
        if (!content) {
            if (dialogs_.askRetryCancel(QStringLiteral("Protocol Error"),
                                        QStringLiteral("File not a valid protocol file. Try another?"))
                != Answer::Retry)
                return;
            continue;
        }
        if (!model_.protocolMatchesSpread(*content)) {
            if (dialogs_.askRetryCancel(QStringLiteral("Protocol Error"),
                                        QStringLiteral("Protocol file does not match spread. Try another?"))
                != Answer::Retry)
                return;
            continue;
        }
        break;
    }

    const std::optional<int> arraycode = content->arraycode;
    const std::string dropped = qv::droppedMeasuresText(content->dropped);
    {
        // Splitting, starring and showing a large protocol takes a moment.
        BusyCursor busy;
        model_.takeProtocolFile(std::move(*content), doappend);
        showTakenProtocol(arraycode);
        model_.rememberChosenFile(chosen.toStdString());
        refreshFromModel();
    }
    // The rest of the file is open; the user learns once what it left out.
    if (!dropped.empty())
        dialogs_.showMessage(QStringLiteral("Measurements Left Out"), fromModel(dropped));
}

void MainWindow::appendprotocol()
{
    if (model_.protocolviewexists)
        transferVisualToDataset();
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
    const std::string text = qv::protocolFileText(model_.protocolFileInput(protocolViewArrayCode()));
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
    auto* dialog = new SpreadLinkDialog(model_, dialogs_, [this] { return protocolViewElectrodeIds(); },
                                        this);
    dialog->setObjectName(QStringLiteral("spreadLinkDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [this] { refreshFromModel(); });
    dialog->show();
}
