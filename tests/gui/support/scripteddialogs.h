#pragma once

#include <deque>
#include <optional>
#include <utility>

#include <QList>
#include <QString>
#include <QStringList>

#include "app/dialogs.h"

// Dialogs answered from scripts instead of by a person. Each kind of question takes its answers
// from its own queue, in order, and every question asked is recorded. A question that finds its
// queue empty, or a scripted answer that does not fit the question, fails the running test and is
// answered as if the box had been closed, so a test never hangs on a box nobody answers.
class ScriptedDialogs final : public Dialogs {
public:
    enum class Kind {
        OpenFile,
        SaveFile,
        YesNo,
        OkCancel,
        RetryCancel,
        RecoverDiscard,
        Message,
        NameAndDescription,
        PictureChoice,
        ImportOptions
    };

    struct Question {
        Kind kind;
        QString title;
        QString text;  // the question or message; for a name prompt the two captions, "\n"-joined
        QString startDir;
        QStringList filters;
        QString defaultSuffix;
        ::PictureChoice picture{};   // what a picture pop-up offered
        qv::ImportOptions import{};  // what an import pop-up offered
    };

    // --- Scripting ------------------------------------------------------------------------------
    // A chosen path, or std::nullopt for a cancelled dialog.
    void queueOpenFile(std::optional<QString> path) { openFiles_.push_back(std::move(path)); }
    void queueSaveFile(std::optional<QString> path) { saveFiles_.push_back(std::move(path)); }
    // Answers to Yes/No, OK/Cancel, Retry/Cancel and Recover/Discard questions, shared in the order
    // asked.
    void queueAnswer(Answer answer) { answers_.push_back(answer); }
    // What the user leaves in the name prompt's two entries.
    void queueNameAndDescription(const QString& name, const QString& description)
    {
        namesAndDescriptions_.emplace_back(name, description);
    }

    // What the user leaves in the picture pop-up, or std::nullopt for a cancelled one.
    void queuePictureChoice(std::optional<::PictureChoice> choice)
    {
        pictureChoices_.push_back(choice);
    }

    // The options the user leaves in the import pop-up, or std::nullopt for a cancelled one.
    void queueImportOptions(std::optional<qv::ImportOptions> options)
    {
        importOptions_.push_back(options);
    }

    // --- Inspection -----------------------------------------------------------------------------
    const QList<Question>& questions() const { return questions_; }
    void clearQuestions() { questions_.clear(); }
    // Script faults met so far: questions without an answer and answers of the wrong kind.
    const QStringList& errors() const { return errors_; }
    // True when every scripted answer was used.
    bool allAnswersUsed() const;

    // --- Dialogs --------------------------------------------------------------------------------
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
    void askNameAndDescription(const QString& windowTitle,
                               const QString& nameCaption,
                               const QString& descriptionCaption,
                               QString& name,
                               QString& description) override;
    std::optional<::PictureChoice> askPictureChoice(const QString& title,
                                                    const ::PictureChoice& initial) override;
    std::optional<qv::ImportOptions> askImportOptions(const QString& title,
                                                      const qv::ImportOptions& initial) override;

private:
    Answer nextAnswer(Kind kind,
                      const QString& title,
                      const QString& text,
                      std::initializer_list<Answer> fitting);
    void fail(const QString& message);

    std::deque<std::optional<QString>> openFiles_;
    std::deque<std::optional<QString>> saveFiles_;
    std::deque<Answer> answers_;
    std::deque<std::pair<QString, QString>> namesAndDescriptions_;
    std::deque<std::optional<::PictureChoice>> pictureChoices_;
    std::deque<std::optional<qv::ImportOptions>> importOptions_;
    QList<Question> questions_;
    QStringList errors_;
};

const char* toString(ScriptedDialogs::Kind kind);
