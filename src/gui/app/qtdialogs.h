/*
 * Declares the Qt form of the Dialogs interface, which the main window's flows call whenever they
 * need an answer from the user. File dialogs return an optional, and callers treat an empty one as
 * no choice made. Questions return an Answer, and the name prompt edits the two strings it is
 * handed. The class declares no members of its own, so one instance can serve every flow for the
 * program's whole run.
 */
#pragma once

#include "app/dialogs.h"

class QWidget;

// The dialogs a person answers: Qt's file dialogs and message boxes, and a small name prompt.
// Each box is placed over the window that is active when it is asked.
class QtDialogs final : public Dialogs {
public:
    QtDialogs() = default;

    std::optional<QString> openFile(const QString& title,
                                    const QString& startDir,
                                    const QStringList& filters) override;
    std::optional<QString> saveFile(const QString& title,
                                    const QString& startDir,
                                    const QString& defaultSuffix,
                                    const QStringList& filters) override;
    Answer askYesNo(const QString& title, const QString& text) override;
    Answer askOkCancel(const QString& title, const QString& text) override;
    Answer askRetryCancel(const QString& title, const QString& text) override;
    Answer askRecoverDiscard(const QString& title, const QString& text) override;
    void showMessage(const QString& title, const QString& text) override;
    // Name and description come in holding the current values and are read back afterwards. The
    // call returns nothing, so a caller judges the outcome from the strings alone, as the spread
    // save does when it stops on an empty name.
    void askNameAndDescription(const QString& windowTitle,
                               const QString& nameCaption,
                               const QString& descriptionCaption,
                               QString& name,
                               QString& description) override;
    std::optional<PictureChoice> askPictureChoice(const QString& title,
                                                  const PictureChoice& initial) override;
    std::optional<qv::ImportOptions> askImportOptions(const QString& title,
                                                      const qv::ImportOptions& initial) override;
};
