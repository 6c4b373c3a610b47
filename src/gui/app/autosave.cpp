#include "app/autosave.h"

#include <QAbstractEventDispatcher>

#include <algorithm>
#include <string>

namespace {

// The longest a change waits for a quiet moment to be kept, in delays.
constexpr int longestWait = 3;

}  // namespace

Autosave::Autosave(QString root, std::chrono::milliseconds delay, Hooks hooks, QObject* parent)
    : QObject(parent), root_(std::move(root)), delay_(delay), hooks_(std::move(hooks))
{
    quiet_.setSingleShot(true);
    connect(&quiet_, &QTimer::timeout, this, [this] { due_ = true; });
    // The event loop is about to wait for events: nothing of the program is half done, whereas a
    // computation that lets events through from inside itself never lets the loop wait.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &Autosave::loopWaits);
}

Autosave::~Autosave()
{
    waitForWrite();
}

void Autosave::stateChanged()
{
    if (ended_)
        return;
    if (!hooks_.hasUnsavedWork()) {
        quiet_.stop();
        due_ = false;
        unkeptSince_.invalidate();
        if (own_ && own_->manifest())
            removeFiles();
        return;
    }
    if (!unkeptSince_.isValid())
        unkeptSince_.start();
    const auto waited = std::chrono::milliseconds(unkeptSince_.elapsed());
    const auto left = std::max(std::chrono::milliseconds(0), delay_ * longestWait - waited);
    quiet_.start(std::min(delay_, left));
}

void Autosave::adopt(qv::RecoveryFolder folder)
{
    waitForWrite();
    own_ = std::move(folder);
}

void Autosave::end()
{
    ended_ = true;
    quiet_.stop();
    due_ = false;
    removeFiles();
}

void Autosave::removeFiles()
{
    waitForWrite();
    if (!own_)
        return;
    std::string error;
    if (!own_->remove(error) && hooks_.reportFailure)
        hooks_.reportFailure(QString::fromStdString(error));
    own_.reset();
}

QString Autosave::folder() const
{
    return own_ && !writing_ ? QString::fromStdString(own_->path()) : QString();
}

void Autosave::loopWaits()
{
    if (!due_ || writing_ || ended_ || !hooks_.idle())
        return;
    due_ = false;
    unkeptSince_.invalidate();
    if (!hooks_.hasUnsavedWork())
        return;
    qv::RecoveryRoom room = hooks_.room();
    if (qv::hasRoom(snapshot_, room))
        startWrite();
    else
        startMakingRoom(std::move(room));
}

void Autosave::startMakingRoom(qv::RecoveryRoom room)
{
    waitForWrite();
    writing_ = true;
    writer_ = std::thread([this, room = std::move(room)] {
        qv::makeRoom(snapshot_, room);
        QMetaObject::invokeMethod(
            this, [this] { roomMade(); }, Qt::QueuedConnection);
    });
}

void Autosave::roomMade()
{
    if (!writing_)
        return;
    waitForWrite();
    // The snapshot is taken at the next quiet moment, into the room made for it.
    due_ = true;
}

void Autosave::startWrite()
{
    waitForWrite();
    writing_ = true;
    hooks_.snapshot(snapshot_);
    writer_ = std::thread([this, root = root_.toStdString()] {
        std::string error;
        bool ok = true;
        if (!own_) {
            own_ = qv::RecoveryFolder::create(root, error);
            ok = own_.has_value();
        }
        if (ok)
            ok = qv::writeRecoverySnapshot(*own_, snapshot_, error);
        QMetaObject::invokeMethod(
            this, [this, ok, error = QString::fromStdString(error)] { finishWrite(ok, error); },
            Qt::QueuedConnection);
    });
}

void Autosave::finishWrite(bool ok, const QString& error)
{
    // A removal or an adoption waited for this write already and went on from there.
    if (!writing_)
        return;
    waitForWrite();
    if (ok) {
        failing_ = false;
        Q_EMIT written();
        return;
    }
    if (!failing_ && hooks_.reportFailure)
        hooks_.reportFailure(error);
    failing_ = true;
}

void Autosave::waitForWrite()
{
    if (writer_.joinable())
        writer_.join();
    writing_ = false;
}
