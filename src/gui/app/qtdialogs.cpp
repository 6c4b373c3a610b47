/*
 * Carries out the program's dialog calls with Qt's standard widgets, each parented to whichever
 * window is active at the time. The yes/no, ok/cancel, retry/cancel and recover/discard questions
 * all run through one askTwoWay template. It maps the clicked button to an Answer and gives
 * Answer::Closed for Escape or the window's close button. The file pickers, the picture pop-up and
 * the import pop-up return no value when nothing is chosen or the dialog is not accepted. The
 * name-and-description prompt instead writes its result back through its two string arguments.
 */
#include "app/qtdialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "app/entrywidth.h"
#include "app/importoptionsdialog.h"
#include "app/picturechoicedialog.h"

namespace {

// QApplication::activeWindow returns null when no window of the program has focus, and the dialogs
// then open without a parent.
QWidget* dialogParent()
{
    return QApplication::activeWindow();
}

// Asks a question with two buttons, made by `addButtons` on the box. A hidden reject button
// serves as the escape button, so that Escape and the window's close button come back as that
// button and can be told apart from a real "No" or "Cancel".
template <typename AddButtons>
Answer askTwoWay(QMessageBox::Icon icon,
                 const QString& title,
                 const QString& text,
                 AddButtons addButtons,
                 Answer firstAnswer,
                 Answer secondAnswer)
{
    // NoButton keeps Qt's own Ok out, so only the buttons added below appear.
    QMessageBox box(icon, title, text, QMessageBox::NoButton, dialogParent());
    const auto [firstButton, secondButton] = addButtons(box);
    QPushButton* closedButton = box.addButton(QString(), QMessageBox::RejectRole);
    closedButton->hide();
    // The first button is the default, so Enter gives the first answer.
    box.setDefaultButton(firstButton);
    box.setEscapeButton(closedButton);
    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    // Anything other than the two shown buttons, the hidden one or no button at all, counts as
    // Answer::Closed.
    if (clicked == firstButton)
        return firstAnswer;
    if (clicked == secondButton)
        return secondAnswer;
    return Answer::Closed;
}

Answer askTwoWay(QMessageBox::Icon icon,
                 const QString& title,
                 const QString& text,
                 QMessageBox::StandardButton first,
                 Answer firstAnswer,
                 QMessageBox::StandardButton second,
                 Answer secondAnswer)
{
    // Standard buttons bring Qt's own texts and roles; this overload only adds the two buttons in
    // order.
    return askTwoWay(
        icon, title, text,
        [&](QMessageBox& box) { return std::pair(box.addButton(first), box.addButton(second)); },
        firstAnswer, secondAnswer);
}

}  // namespace

std::optional<QString> QtDialogs::openFile(const QString& title,
                                           const QString& startDir,
                                           const QStringList& filters)
{
    // The filters are joined with ";;", the separator Qt's filter string expects. A cancelled
    // picker returns an empty string, which becomes no value.
    const QString path = QFileDialog::getOpenFileName(dialogParent(), title, startDir,
                                                      filters.join(QStringLiteral(";;")));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> QtDialogs::saveFile(const QString& title,
                                           const QString& startDir,
                                           const QString& defaultSuffix,
                                           const QStringList& filters)
{
    // QFileDialog::getSaveFileName cannot take a default suffix, so the dialog is built here.
    QFileDialog dialog(dialogParent(), title, startDir, filters.join(QStringLiteral(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile lets the user pick a name that does not exist yet. The default suffix is appended to
    // a typed name that has no suffix.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // An accepted dialog with no selected file counts as cancelled, and only the first selected
    // file is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

Answer QtDialogs::askYesNo(const QString& title, const QString& text)
{
    return askTwoWay(QMessageBox::Question, title, text, QMessageBox::Yes, Answer::Yes,
                     QMessageBox::No, Answer::No);
}

Answer QtDialogs::askOkCancel(const QString& title, const QString& text)
{
    return askTwoWay(QMessageBox::Question, title, text, QMessageBox::Ok, Answer::Ok,
                     QMessageBox::Cancel, Answer::Cancel);
}

Answer QtDialogs::askRetryCancel(const QString& title, const QString& text)
{
    // Retry questions follow a failure, so they carry the warning icon instead of the question
    // icon.
    return askTwoWay(QMessageBox::Warning, title, text, QMessageBox::Retry, Answer::Retry,
                     QMessageBox::Cancel, Answer::Cancel);
}

Answer QtDialogs::askRecoverDiscard(const QString& title, const QString& text)
{
    // The two custom buttons take the accept and destructive roles, while the hidden reject button
    // added in askTwoWay still marks a closed box.
    return askTwoWay(
        QMessageBox::Question, title, text,
        [](QMessageBox& box) {
            return std::pair(
                box.addButton(QStringLiteral("Recover"), QMessageBox::AcceptRole),
                box.addButton(QStringLiteral("Discard"), QMessageBox::DestructiveRole));
        },
        Answer::Recover, Answer::Discard);
}

void QtDialogs::showMessage(const QString& title, const QString& text)
{
    // The message has a single Ok button, and every message uses the warning icon whatever it
    // reports.
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, dialogParent());
    box.exec();
}

void QtDialogs::askNameAndDescription(const QString& windowTitle,
                                      const QString& nameCaption,
                                      const QString& descriptionCaption,
                                      QString& name,
                                      QString& description)
{
    // The prompt has no Cancel button, but Escape or the close button still ends exec.
    QDialog prompt(dialogParent());
    prompt.setWindowTitle(windowTitle);

    auto* nameEntry = new QLineEdit(name);
    auto* descriptionEntry = new QLineEdit(description);
    // These are the same 20 and 60 character widths as the overview tab's name and description
    // entries.
    setWidthInCharacters(nameEntry, 20);
    setWidthInCharacters(descriptionEntry, 60);
    auto* okButton = new QPushButton(QStringLiteral("Ok"));
    // As the default button, Ok is pressed by Enter in either entry.
    okButton->setDefault(true);
    QObject::connect(okButton, &QPushButton::clicked, &prompt, &QDialog::accept);

    auto* layout = new QVBoxLayout(&prompt);
    layout->addWidget(new QLabel(nameCaption), 0, Qt::AlignHCenter);
    layout->addWidget(nameEntry, 0, Qt::AlignHCenter);
    layout->addSpacing(6);
    layout->addWidget(new QLabel(descriptionCaption), 0, Qt::AlignHCenter);
    layout->addWidget(descriptionEntry, 0, Qt::AlignHCenter);
    layout->addSpacing(6);
    layout->addWidget(okButton, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    prompt.exec();
    // The entries stand for the values themselves: what was typed counts however the pop-up
    // was closed.
    name = nameEntry->text();
    description = descriptionEntry->text();
}

std::optional<PictureChoice> QtDialogs::askPictureChoice(const QString& title,
                                                         const PictureChoice& initial)
{
    // The dialog lives on the stack only for exec; choice() is read only when the user accepts.
    PictureChoiceDialog dialog(title, initial, dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

std::optional<qv::ImportOptions> QtDialogs::askImportOptions(const QString& title,
                                                             const qv::ImportOptions& initial)
{
    // As with the picture choice, a rejected or closed dialog returns no value and the starting
    // options are not returned.
    ImportOptionsDialog dialog(title, initial, dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.options();
}
