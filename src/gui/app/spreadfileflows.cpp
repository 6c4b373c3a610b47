// Opening and saving Spread files.
#include "app/dialogs.h"
#include "app/filebytes.h"
#include "app/mainwindow.h"
#include "app/modeltext.h"
#include "common/xmltree.h"
#include "spread/layoutclass.h"
#include "spread/spreadfile.h"

// Writes the bytes and, on failure, shows the reason to the user. The caller only needs the
// result.
bool MainWindow::writeOrReport(const QString& path, const std::string& bytes)
{
    QString error;
    if (writeFileBytes(path, bytes, error))
        return true;
    reportWriteFailure(path, error);
    return false;
}

void MainWindow::reportWriteFailure(const QString& path, const QString& reason)
{
    dialogs_.showMessage(QStringLiteral("Save Error"),
                         QStringLiteral("The file %1 could not be written: %2").arg(path, reason));
}

// Returns true only when the file was written. A cancelled dialog, an empty name or a failed write
// gives false.
bool MainWindow::saveSpreadFileFlow()
{
    qv::Spread& spread = model_.spread;
    // The prompt starts from the current name and description. Whatever it returns is stored and
    // shown even if saving then stops.
    if (model_.spreadNeedsNames()) {
        QString name = fromModel(spread.spreadname);
        QString description = fromModel(spread.spreaddescription);
        dialogs_.askNameAndDescription(QStringLiteral("Enter Name and Description of Spread"),
                                       QStringLiteral("Spread Name"),
                                       QStringLiteral("Spread Description"), name, description);
        spread.spreadname = name.toStdString();
        spread.spreaddescription = description.toStdString();
        refreshFromModel();
        // An empty name stops the save before any file dialog opens.
        if (spread.spreadname.empty())
            return false;
    }
    // The text is built from the spread before the path is asked.
    const std::string text = qv::spreadFileText(spread);
    const std::optional<QString> path =
        dialogs_.saveFile(QStringLiteral("Save Spread as XML-file"), fromModel(model_.workingdir),
                          QStringLiteral("xml"), xmlFileFilters());
    if (!path)
        return false;
    if (!writeOrReport(*path, text))
        return false;
    // The model learns the path only after a successful write.
    model_.spreadFileWritten(path->toStdString());
    refreshFromModel();
    return true;
}

// Parses the bytes and opens the document in the model. Whichever step fails first fills reason,
// and false is returned before any view change.
bool MainWindow::takeSpreadText(const std::string& bytes,
                                const std::string& path,
                                std::string& reason)
{
    qv::XmlDocument document;
    if (!qv::parseXml(bytes, document, &reason)
        || !model_.openSpreadDocument(document, path, &reason))
        return false;
    // The redraw runs first and the flag is cleared after it; in the other order, the redraw could
    // mark the spread updated again.
    spreadStructureChanged(true);
    // The fresh-open redraw may place the coordinates of a spread whose slots all stand at one X;
    // the file as opened is still unchanged, so the flag is cleared after it.
    model_.spread.spreadupdated = false;
    layoutclass_->showSelectedStation();
    return true;
}

void MainWindow::openSpreadFileFlow()
{
    // With the electrode slider not enabled, the current spread must be reset first. Cancelling
    // the question or a failed reset leaves everything as it was.
    if (!model_.spread.electrodessliderenabled) {
        const Answer answer = dialogs_.askOkCancel(
            QStringLiteral("Reset Spread"), QStringLiteral("Reset Current Spread and Open New"));
        if (answer != Answer::Ok)
            return;
        if (!resetspread())
            return;
    }
    // Loops until a file is taken or the user cancels either the file dialog or the retry
    // question.
    for (;;) {
        const std::optional<QString> path = dialogs_.openFile(
            QStringLiteral("Choose a spread file"), fromModel(model_.workingdir), xmlFileFilters());
        if (!path)
            return;
        // The chosen file is noted before it is read, so it is noted even when the file is
        // refused.
        model_.rememberChosenFile(path->toStdString());

        std::string bytes;
        QString readError;
        std::string reason;
        // A read error and a parse error end up in the same reason text shown below.
        const bool read = readFileBytes(*path, bytes, readError);
        if (!read)
            reason = readError.toStdString();
        if (read && takeSpreadText(bytes, path->toStdString(), reason)) {
            refreshFromModel();
            return;
        }
        // The question comes first, then why the file was refused.
        const Answer answer = dialogs_.askRetryCancel(
            QStringLiteral("Spread Error"),
            QStringLiteral("File not a valid spread file. Try another?\n\n%1")
                .arg(fromModel(reason)));
        if (answer != Answer::Retry)
            return;
    }
}
