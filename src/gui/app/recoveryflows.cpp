// Keeping unsaved work for recovery, and bringing it back after an abnormal end.
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QLocale>

#include "app/autosave.h"
#include "app/busycursor.h"
#include "app/dialogs.h"
#include "app/mainwindow.h"
#include "app/modeltext.h"
#include "app/recoverystate.h"
#include "app/workprogress.h"
#include "protocol/protocolreader.h"
#include "view/moviecontrols.h"
#include "view/optionframe.h"
#include "view/visual.h"

namespace {

// The share of the progress bar the read of the Protocol file takes, as in its open.
constexpr double readShare = 0.45;

// Turns seconds since the epoch into a short date and time in the user's locale, for the question
// that names when the work was kept.
QString savedAtText(std::int64_t savedAt)
{
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(savedAt), QLocale::ShortFormat);
}

}  // namespace

// The hooks are filled before Autosave is built, so it never runs without them. offerRecovery must
// come after autosave_ exists, because a recovered folder is handed to autosave_->adopt. The final
// refresh shows whatever recovery put into the model.
void MainWindow::startRecovery(const QString& root, std::chrono::milliseconds delay)
{
    Autosave::Hooks hooks;
    // Passes the configuration count of the protocol view to the model, so the model can judge
    // whether there is unsaved work.
    hooks.hasUnsavedWork = [this] {
        return model_.hasUnsavedChanges(protocolViewConfigurationCount());
    };
    // Autosave writes only when computationRuns reports nothing in progress.
    hooks.idle = [this] { return !computationRuns(); };
    // Without a protocol view, the room is measured on the main model alone.
    hooks.room = [this] {
        return qv::recoveryRoom(model_, protocolView_ ? &protocolView_->model() : nullptr);
    };
    hooks.snapshot = [this](qv::RecoverySnapshot& snapshot) { takeRecoverySnapshot(snapshot); };
    hooks.reportFailure = [this](const QString& reason) {
        // Told from a quiet moment of the event loop, never from inside the write's report.
        QMetaObject::invokeMethod(
            this,
            [this, reason] {
                dialogs_.showMessage(
                    QStringLiteral("Autosave Error"),
                    QStringLiteral("Unsaved work could not be kept for recovery: %1").arg(reason));
            },
            Qt::QueuedConnection);
    };
    // Parented to the main window, so the window's object tree owns and deletes it.
    autosave_ = new Autosave(root, delay, std::move(hooks), this);
    offerRecovery(root);
    refreshFromModel();
}

// Any of these counts as busy: the window's busy flag, a running optimizer, an open generation, an
// override cursor, or an open modal dialog or popup. Any movie playing in the protocol view counts
// too.
bool MainWindow::computationRuns() const
{
    if (busy_ || model_.optimizerrunning || model_.generationopen
        || QGuiApplication::overrideCursor() || QApplication::activeModalWidget()
        || QApplication::activePopupWidget())
        return true;
    if (protocolView_)
        for (const MovieControls* movie : protocolView_->findChildren<MovieControls*>())
            if (movie->movierunning())
                return true;
    return false;
}

void MainWindow::takeRecoverySnapshot(qv::RecoverySnapshot& snapshot)
{
    // The view part is recorded only when a protocol view exists. It keeps whether the view is
    // finalizing and the text of its showing box, which takeRecoverySet later looks up again.
    std::optional<qv::RecoveredView> view;
    if (protocolView_)
        view = qv::RecoveredView{
            protocolView_->model().finalizing,
            protocolView_->optionBar()->showingBox()->currentText().toStdString()};
    // The current time in seconds is stored with the snapshot.
    qv::takeRecoverySnapshot(snapshot, model_, protocolView_ ? &protocolView_->model() : nullptr,
                             protocolViewArrayCode(), std::move(view),
                             QDateTime::currentSecsSinceEpoch());
}

// Example with four folders in order: A has no manifest, B is readable and answered Discard, C is
// readable and answered Recover, D is readable. A is set aside and B removed. C is taken and
// adopted. D stays for a later start.
void MainWindow::offerRecovery(const QString& root)
{
    std::vector<qv::RecoveryFolder> left = qv::findLeftRecoveryFolders(root.toStdString());
    bool asking = true;
    for (qv::RecoveryFolder& folder : left) {
        // A folder without a manifest is set aside even after the question has been answered, so
        // broken folders never wait for a later start.
        if (!folder.manifest()) {
            setAsideRecovery(folder, fromModel(folder.problem()));
            continue;
        }
        // One set is taken at a time; the others wait for a later start.
        if (!asking)
            continue;
        qv::RecoverySet set;
        std::string reason;
        // A set that cannot be read is set aside only while asking still goes on; afterwards it is
        // skipped before the read.
        if (!folder.read(set, reason)) {
            setAsideRecovery(folder, fromModel(reason));
            continue;
        }
        const Answer answer = dialogs_.askRecoverDiscard(
            QStringLiteral("Recover Unsaved Work"),
            QStringLiteral("Recover unsaved work from %1?").arg(savedAtText(set.manifest.savedAt)));
        // Discard keeps asking goes on, so the next folder is still offered. A failed removal is
        // reported, and its folder stays where it is.
        if (answer == Answer::Discard) {
            if (!folder.remove(reason))
                dialogs_.showMessage(QStringLiteral("Recovery Error"),
                                     QStringLiteral("The recovery files could not be removed: %1")
                                         .arg(fromModel(reason)));
            continue;
        }
        // Any answer other than Discard ends the asking, including one that is neither Recover nor
        // Discard. Such a folder is left untouched.
        asking = false;
        if (answer != Answer::Recover)
            continue;
        // Only a set that was taken fully is adopted by autosave. A partial take is set aside with
        // its reason.
        if (takeRecoverySet(std::move(set), reason))
            autosave_->adopt(std::move(folder));
        else
            setAsideRecovery(folder, fromModel(reason));
    }
}

// Order matters: the spread is opened first, since the protocol is checked against it. Returns
// false with a reason when either part fails.
bool MainWindow::takeRecoverySet(qv::RecoverySet set, std::string& reason)
{
    const qv::RecoveryManifest& manifest = set.manifest;
    // The spread goes by the name of the user's own Spread file, as the protocol links it.
    const std::string spreadName = manifest.spreadfilenames.empty()
                                       ? std::string("spread.xml")
                                       : manifest.spreadfilenames.front();
    // A failed spread leaves nothing else done: no protocol is read and no recovered state is
    // applied.
    if (!takeSpreadText(set.spread, spreadName, reason)) {
        reason = "the Spread file: " + reason;
        return false;
    }
    // The protocol read fills the progress bar from 0 to readShare. The rest of the bar is left to
    // takeProtocolContent.
    if (set.protocol) {
        WindowBusy busyWindow(*this);
        BusyCursor busy;
        WorkProgress progress(QStringLiteral("Recover Unsaved Work"),
                              QStringLiteral("Opening the recovered protocol"),
                              QStringLiteral("recoveryProgress"), this, Qt::NonModal);
        qv::ProtocolTextRead read = qv::readProtocolText(
            *set.protocol, model_.protocolTranslation(), &progress.stretch(0.0, readShare));
        // The protocol text is released once parsed, before the content is opened.
        set.protocol.reset();
        if (!read.content || !model_.protocolMatchesSpread(*read.content)) {
            reason = "the Protocol file is not one of this spread";
            // The spread came back; it stays, as unsaved as it was.
            qv::takeRecoveredState(model_, manifest);
            refreshFromModel();
            return false;
        }
        if (!takeProtocolContent(std::move(*read.content), false, progress)) {
            reason = "the Protocol file was not opened";
            qv::takeRecoveredState(model_, manifest);
            refreshFromModel();
            return false;
        }
    }
    // The recovered state is applied after both files are open, so it is not undone by the opens.
    qv::takeRecoveredState(model_, manifest);
    if (protocolView_ && manifest.view) {
        QComboBox* shown = protocolView_->optionBar()->showingBox();
        const int entry = shown->findText(fromModel(manifest.view->shown));
        // findText gives -1 for a name that is no longer in the box. The view is redrawn only when
        // the entry actually changes.
        if (entry >= 0 && entry != shown->currentIndex()) {
            shown->setCurrentIndex(entry);
            protocolView_->updateview();
        }
        if (manifest.view->finalized)
            protocolView_->finalizedata();
    }
    refreshFromModel();
    return true;
}

// The path is read before the move is tried, so a failed move can still name where the files stay.
void MainWindow::setAsideRecovery(qv::RecoveryFolder& folder, const QString& reason)
{
    const QString path = fromModel(folder.path());
    std::string setAside;
    std::string error;
    // On success the message names the new place of the files. On failure it names the old place
    // and gives the error of the move.
    if (folder.setAside(setAside, error))
        dialogs_.showMessage(QStringLiteral("Recovery Error"),
                             QStringLiteral("Unsaved work could not be recovered: %1\n\nIts files "
                                            "were set aside in %2.")
                                 .arg(reason, QDir::toNativeSeparators(fromModel(setAside))));
    else
        dialogs_.showMessage(QStringLiteral("Recovery Error"),
                             QStringLiteral("Unsaved work could not be recovered: %1\n\nIts files "
                                            "stay in %2 (%3).")
                                 .arg(reason, QDir::toNativeSeparators(path), fromModel(error)));
}
