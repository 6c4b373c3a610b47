/*
 * Answers the application's dialog requests from per-kind queues that a test fills beforehand.
 * Each request is appended to questions_ before its queue is checked, so unscripted and failed
 * questions are recorded too. Yes/No, OK/Cancel, Retry/Cancel and Recover/Discard questions all
 * draw from answers_, so their answers have to be queued in the order the questions come. A fault
 * adds a message to errors_ and marks the test failed, and the request returns Closed, nullopt or
 * unchanged out-parameters.
 */
#include "scripteddialogs.h"

#include <algorithm>
#include <tuple>

#include <QTest>

// Names used in failure messages. "?" is reached only for a value that is none of the enumerators,
// such as a cast integer.
const char* toString(ScriptedDialogs::Kind kind)
{
    switch (kind) {
        case ScriptedDialogs::Kind::OpenFile:
            return "open file";
        case ScriptedDialogs::Kind::SaveFile:
            return "save file";
        case ScriptedDialogs::Kind::YesNo:
            return "Yes/No";
        case ScriptedDialogs::Kind::OkCancel:
            return "OK/Cancel";
        case ScriptedDialogs::Kind::RetryCancel:
            return "Retry/Cancel";
        case ScriptedDialogs::Kind::RecoverDiscard:
            return "Recover/Discard";
        case ScriptedDialogs::Kind::Message:
            return "message";
        case ScriptedDialogs::Kind::NameAndDescription:
            return "name and description";
        case ScriptedDialogs::Kind::PictureChoice:
            return "picture choice";
        case ScriptedDialogs::Kind::ImportOptions:
            return "import options";
    }
    return "?";
}

namespace {

// Names an answer in the message for an answer that does not fit its question.
const char* toString(Answer answer)
{
    switch (answer) {
        case Answer::Yes:
            return "Yes";
        case Answer::No:
            return "No";
        case Answer::Ok:
            return "Ok";
        case Answer::Cancel:
            return "Cancel";
        case Answer::Retry:
            return "Retry";
        case Answer::Recover:
            return "Recover";
        case Answer::Discard:
            return "Discard";
        case Answer::Closed:
            return "Closed";
    }
    return "?";
}

// A cancelled dialog is scripted as an empty optional.
std::optional<QString> takeFront(std::deque<std::optional<QString>>& queue)
{
    // The value is read before pop_front destroys the front element. Callers check that the queue
    // is not empty first, because front() on an empty deque is undefined.
    const bool chosen = queue.front().has_value();
    const QString path = chosen ? *queue.front() : QString();
    queue.pop_front();
    if (!chosen)
        return std::nullopt;
    return path;
}

}  // namespace

bool ScriptedDialogs::allAnswersUsed() const
{
    // Messages use no queue, so they never affect this result.
    return openFiles_.empty() && saveFiles_.empty() && answers_.empty()
           && namesAndDescriptions_.empty() && pictureChoices_.empty() && importOptions_.empty();
}

void ScriptedDialogs::fail(const QString& message)
{
    // errors_ keeps every fault, so faults that come after the test is already marked failed are
    // still listed.
    errors_.append(message);
    // Marks the running test as failed; the flow goes on with a "closed" answer.
    QTest::qFail(qPrintable(message), __FILE__, __LINE__);
}

std::optional<QString> ScriptedDialogs::openFile(const QString& title,
                                                 const QString& startDir,
                                                 const QStringList& filters)
{
    // Recorded before the queue is checked, so an unscripted dialog still shows up in questions().
    questions_.append({Kind::OpenFile, title, {}, startDir, filters, {}});
    if (openFiles_.empty()) {
        fail(QStringLiteral("unscripted open file dialog \"%1\"").arg(title));
        return std::nullopt;
    }
    return takeFront(openFiles_);
}

std::optional<QString> ScriptedDialogs::saveFile(const QString& title,
                                                 const QString& startDir,
                                                 const QString& defaultSuffix,
                                                 const QStringList& filters)
{
    questions_.append({Kind::SaveFile, title, {}, startDir, filters, defaultSuffix});
    if (saveFiles_.empty()) {
        fail(QStringLiteral("unscripted save file dialog \"%1\"").arg(title));
        return std::nullopt;
    }
    return takeFront(saveFiles_);
}

Answer ScriptedDialogs::nextAnswer(Kind kind,
                                   const QString& title,
                                   const QString& text,
                                   std::initializer_list<Answer> fitting)
{
    // Button questions leave the start directory, filters and suffix empty.
    questions_.append({kind, title, text, {}, {}, {}});
    if (answers_.empty()) {
        fail(QStringLiteral("unscripted %1 question \"%2\": %3")
                 .arg(QLatin1String(toString(kind)), title, text));
        return Answer::Closed;
    }
    const Answer answer = answers_.front();
    answers_.pop_front();
    // The answer is consumed even when it does not fit, so the next question does not reuse it.
    // Closed fits every kind: a queued Closed for a Yes/No question returns Closed, while a queued
    // Ok for one fails and also returns Closed.
    if (answer != Answer::Closed
        && std::find(fitting.begin(), fitting.end(), answer) == fitting.end()) {
        fail(QStringLiteral("scripted answer %1 does not fit the %2 question \"%3\"")
                 .arg(QLatin1String(toString(answer)), QLatin1String(toString(kind)), title));
        return Answer::Closed;
    }
    return answer;
}

Answer ScriptedDialogs::askYesNo(const QString& title, const QString& text)
{
    return nextAnswer(Kind::YesNo, title, text, {Answer::Yes, Answer::No});
}

Answer ScriptedDialogs::askOkCancel(const QString& title, const QString& text)
{
    return nextAnswer(Kind::OkCancel, title, text, {Answer::Ok, Answer::Cancel});
}

Answer ScriptedDialogs::askRetryCancel(const QString& title, const QString& text)
{
    return nextAnswer(Kind::RetryCancel, title, text, {Answer::Retry, Answer::Cancel});
}

Answer ScriptedDialogs::askRecoverDiscard(const QString& title, const QString& text)
{
    return nextAnswer(Kind::RecoverDiscard, title, text, {Answer::Recover, Answer::Discard});
}

void ScriptedDialogs::showMessage(const QString& title, const QString& text)
{
    // A message needs no answer; it is only recorded.
    questions_.append({Kind::Message, title, text, {}, {}, {}});
}

void ScriptedDialogs::askNameAndDescription(const QString& windowTitle,
                                            const QString& nameCaption,
                                            const QString& descriptionCaption,
                                            QString& name,
                                            QString& description)
{
    // Both captions are joined with a newline into the one text field.
    questions_.append({Kind::NameAndDescription,
                       windowTitle,
                       nameCaption + QLatin1Char('\n') + descriptionCaption,
                       {},
                       {},
                       {}});
    if (namesAndDescriptions_.empty()) {
        fail(QStringLiteral("unscripted name prompt \"%1\"").arg(windowTitle));
        // With no scripted entry, name and description keep whatever the caller passed in.
        return;
    }
    // std::tie assigns the queued pair to the two out-parameters.
    std::tie(name, description) = namesAndDescriptions_.front();
    namesAndDescriptions_.pop_front();
}

std::optional<PictureChoice> ScriptedDialogs::askPictureChoice(const QString& title,
                                                               const PictureChoice& initial)
{
    Question question{Kind::PictureChoice, title, {}, {}, {}, {}};
    // Stores what the pop-up started from, so a test can check the offered choice.
    question.picture = initial;
    questions_.append(question);
    if (pictureChoices_.empty()) {
        fail(QStringLiteral("unscripted picture pop-up \"%1\"").arg(title));
        return std::nullopt;
    }
    // A queued nullopt comes back as a cancelled pop-up: the same result as an unscripted one, but
    // with no error.
    const std::optional<PictureChoice> choice = pictureChoices_.front();
    pictureChoices_.pop_front();
    return choice;
}

std::optional<qv::ImportOptions> ScriptedDialogs::askImportOptions(const QString& title,
                                                                   const qv::ImportOptions& initial)
{
    Question question{Kind::ImportOptions, title, {}, {}, {}, {}};
    // Stores the offered options, so a test can check what the pop-up started from.
    question.import = initial;
    questions_.append(question);
    if (importOptions_.empty()) {
        fail(QStringLiteral("unscripted import pop-up \"%1\"").arg(title));
        return std::nullopt;
    }
    const std::optional<qv::ImportOptions> options = importOptions_.front();
    importOptions_.pop_front();
    return options;
}
