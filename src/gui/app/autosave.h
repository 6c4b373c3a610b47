#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include "app/recoverystate.h"
#include "recovery/recoveryfolder.h"

// Keeps the unsaved work in this program's own recovery folder: `delay` after the last change (and
// at the latest three delays after the first change not kept yet), once no computation runs,
// the work is copied on the user-interface thread and its files are written on a thread of their
// own, so that a large protocol never holds the window; the memory the copy needs is claimed on
// that thread beforehand, since claiming it costs more than the copy. Once nothing unsaved
// remains, or the window closes normally, the files go.
class Autosave final : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<bool()> hasUnsavedWork;
        // No computation runs and no dialog waits for an answer: the state is whole.
        std::function<bool()> idle;
        // What the snapshot needs room for, and the copy of the work into the snapshot, whose
        // room is kept from one autosave to the next.
        std::function<qv::RecoveryRoom()> room;
        std::function<void(qv::RecoverySnapshot&)> snapshot;
        // Told once when keeping the work fails, and again only after a write succeeded.
        std::function<void(const QString& reason)> reportFailure;
    };

    Autosave(QString root, std::chrono::milliseconds delay, Hooks hooks, QObject* parent = nullptr);
    ~Autosave() override;

    // After every operation: the wait starts again, or the files go when nothing is unsaved.
    void stateChanged();
    // Takes a recovered folder as this program's own, so that the work in it stays kept until
    // it is saved or written anew.
    void adopt(qv::RecoveryFolder folder);
    // A normal end: the files go, and nothing is kept any more.
    void end();

    // Where this program keeps its files; empty before the first write.
    QString folder() const;

Q_SIGNALS:
    // A write ended: the files hold the work, or held it already.
    void written();

private:
    void loopWaits();
    void startWrite();
    void startMakingRoom(qv::RecoveryRoom room);
    void finishWrite(bool ok, const QString& error);
    void roomMade();
    void waitForWrite();
    void removeFiles();

    QString root_;
    std::chrono::milliseconds delay_;
    Hooks hooks_;
    QTimer quiet_;
    QElapsedTimer unkeptSince_;
    bool due_ = false;
    bool failing_ = false;
    // Touched by the writing thread only while it runs.
    std::optional<qv::RecoveryFolder> own_;
    qv::RecoverySnapshot snapshot_;
    std::thread writer_;
    bool writing_ = false;
    bool ended_ = false;
};
