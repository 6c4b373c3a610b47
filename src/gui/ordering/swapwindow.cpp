/*
 * Builds the free-standing window that asks for a second index and turns a confirmed entry into
 * one call of the request with both indices. Ok and Return both run accept, which parses the text
 * and closes the window only when the text is an integer.
 */
#include "ordering/swapwindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/numbertext.h"

SwapWindow::SwapWindow(long long index, SwapRequest request, QWidget* parent)
    : QWidget(parent, Qt::Window), index_(index), request_(std::move(request))
{
    setObjectName(QStringLiteral("swapWindow"));
    // The window frees itself when closed, so the caller need keep no pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("swap %1 with").arg(index));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Enter index of data to swap")));
    entry_ = new QLineEdit;
    entry_->setObjectName(QStringLiteral("swapIndexEntry"));
    layout->addWidget(entry_);
    ok_ = new QPushButton(QStringLiteral("Ok"));
    ok_->setObjectName(QStringLiteral("swapOkButton"));
    layout->addWidget(ok_);

    connect(ok_, &QPushButton::clicked, this, &SwapWindow::accept);
    connect(entry_, &QLineEdit::returnPressed, this, &SwapWindow::accept);
}

void SwapWindow::accept()
{
    long long other = 0;
    // Text that is not an integer leaves the window open with its text, and the request is not
    // called.
    if (!qv::parseInteger(entry_->text().toStdString(), other))
        return;
    request_(index_, other);
    close();
}
