#include "app/protocolfileread.h"

#include <string>

#include <QProgressDialog>

#include "app/busycursor.h"
#include "app/eventpacer.h"
#include "app/filebytes.h"
#include "common/progress.h"

namespace {

constexpr int progressSteps = 1000;
constexpr int showAfterMs = 500;

// The progress dialog of the read, moved and served at a bounded rate.
class ReadProgress final : public qv::WorkPoll {
public:
    explicit ReadProgress(QWidget* parent)
        : dialog_(QStringLiteral("Reading the protocol file"), QStringLiteral("Cancel"), 0,
                  progressSteps, parent)
    {
        dialog_.setObjectName(QStringLiteral("protocolReadProgress"));
        dialog_.setWindowTitle(QStringLiteral("Open Protocol File"));
        dialog_.setWindowModality(Qt::WindowModal);
        dialog_.setMinimumDuration(showAfterMs);
        dialog_.setAutoReset(false);
        dialog_.setValue(0);
    }

    bool poll(std::size_t done, std::size_t total) override
    {
        if (pacer_.serveIfDue() && total > 0)
            // A modal dialog lets pending events run as its value changes, Cancel among them.
            dialog_.setValue(static_cast<int>(static_cast<double>(done) / total * progressSteps));
        return dialog_.wasCanceled();
    }

private:
    QProgressDialog dialog_;
    EventPacer pacer_;
};

}  // namespace

ProtocolFileRead readProtocolFileWithProgress(QWidget* parent,
                                              const QString& path,
                                              const std::vector<int>* spreadid)
{
    BusyCursor busy;
    ProtocolFileRead read;
    std::string bytes;
    QString error;
    if (!readFileBytes(path, bytes, error))
        return read;
    ReadProgress progress(parent);
    qv::ProtocolTextRead text = qv::readProtocolText(bytes, spreadid, &progress);
    read.cancelled = text.stopped;
    read.content = std::move(text.content);
    return read;
}
