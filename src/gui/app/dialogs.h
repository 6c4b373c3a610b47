#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "export/picturefile.h"
#include "export/picturelayout.h"
#include "import/measurementimport.h"

// What a picture export is to make: the file format and the picture's size.
struct PictureChoice {
    qv::PictureFormat format = qv::PictureFormat::Png;
    qv::PictureSize size;
    bool operator==(const PictureChoice&) const = default;
};

// The answer to a question box. `Closed` means the box was closed without any of its buttons;
// every flow treats it as "abandon the action".
enum class Answer { Yes, No, Ok, Cancel, Retry, Recover, Discard, Closed };

// Every file dialog, message box and name prompt of the program goes through this interface, so
// that the flows can be driven without a person at the screen.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Filters are given as "XML Files (*.xml)", "all files (*.*)". An empty result means the
    // dialog was cancelled.
    virtual std::optional<QString> openFile(const QString& title,
                                            const QString& startDir,
                                            const QStringList& filters) = 0;
    // `defaultSuffix` (without the dot) is appended to a chosen name that has none.
    virtual std::optional<QString> saveFile(const QString& title,
                                            const QString& startDir,
                                            const QString& defaultSuffix,
                                            const QStringList& filters) = 0;

    // Yes, No or Closed.
    virtual Answer askYesNo(const QString& title, const QString& text) = 0;
    // Ok, Cancel or Closed.
    virtual Answer askOkCancel(const QString& title, const QString& text) = 0;
    // Retry, Cancel or Closed.
    virtual Answer askRetryCancel(const QString& title, const QString& text) = 0;
    // Recover, Discard or Closed: what becomes of work a program that ended abnormally left.
    virtual Answer askRecoverDiscard(const QString& title, const QString& text) = 0;

    // A message to acknowledge, such as the reason a file could not be written.
    virtual void showMessage(const QString& title, const QString& text) = 0;

    // A modal pop-up with `nameCaption` above an entry for `name`, `descriptionCaption` above an
    // entry 60 characters wide for `description`, and an "Ok" button that closes it. Returns when
    // the pop-up is closed, by "Ok" or otherwise; the entries' texts are then in `name` and
    // `description`.
    virtual void askNameAndDescription(const QString& windowTitle,
                                       const QString& nameCaption,
                                       const QString& descriptionCaption,
                                       QString& name,
                                       QString& description) = 0;

    // A pop-up offering the picture formats and the picture's width and height within the
    // limits of `qv::limitPictureSize`, filled with `initial`. None when it was cancelled.
    virtual std::optional<PictureChoice> askPictureChoice(const QString& title,
                                                          const PictureChoice& initial) = 0;

    // A pop-up asking how measurements are imported: the receiver channels and, for a CSV file,
    // whether its rows name electrode ids or positions, with the electrode distance and the
    // tolerance of positions; filled with `initial`. None when it was cancelled.
    virtual std::optional<qv::ImportOptions> askImportOptions(const QString& title,
                                                              const qv::ImportOptions& initial) = 0;

protected:
    Dialogs() = default;
    Dialogs(const Dialogs&) = default;
    Dialogs& operator=(const Dialogs&) = default;
};
