/*
 * Builds the About window as a fixed-size white window of its own. A helper loads a resource
 * image, shrinks it by an integer step and wraps it in a label. The constructor stacks the first
 * logo, a bold title, a centred row holding the second logo beside the version text, and a Close
 * button. Each window deletes itself once closed.
 */
#include "app/aboutwindow.h"

#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/resourcepath.h"

namespace {

// Keeps every `step`-th pixel in both directions, as a plain subsample without smoothing.
QPixmap subsampled(const QString& imageName, int step)
{
    const QPixmap full(resource_path(imageName));
    // The division rounds up, so a leftover column or row still yields a pixel: a 101 by 51
    // picture with step 2 becomes 51 by 26.
    const int width = (full.width() + step - 1) / step;
    const int height = (full.height() + step - 1) / step;
    // FastTransformation takes nearest pixels instead of averaging them, which is what makes this
    // a subsample; IgnoreAspectRatio keeps both rounded sizes exactly.
    return full.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QLabel* pictureLabel(const QString& imageName, int step)
{
    // The label is created without a parent; the layout it is added to reparents it to the window,
    // which then owns it.
    auto* label = new QLabel;
    label->setPixmap(subsampled(imageName, step));
    return label;
}

}  // namespace

AboutWindow::AboutWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("aboutWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Ohmlyn QV Protocol Tool"));
    setWindowIcon(QIcon(resource_path(QStringLiteral("QV-test.png"))));

    // Only the Window role turns white, and autoFillBackground makes the widget actually paint
    // that colour behind its children.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);

    layout->addWidget(pictureLabel(QStringLiteral("LogoORLA_Orange.png"), 2), 0, Qt::AlignHCenter);

    auto* title = new QLabel(QStringLiteral("Ohmlyn QV Protocol Tool"));
    title->setObjectName(QStringLiteral("aboutTitle"));
    QFont titleFont(QStringLiteral("Arial"), 22);
    titleFont.setBold(true);
    title->setFont(titleFont);
    layout->addWidget(title, 0, Qt::AlignHCenter);

    auto* versionRow = new QHBoxLayout;
    versionRow->setSpacing(12);
    versionRow->addStretch();
    versionRow->addWidget(pictureLabel(QStringLiteral("Logo_MOSK.png"), 4));
    auto* versionText = new QLabel(QStringLiteral("Version ") + QLatin1String(version));
    versionText->setObjectName(QStringLiteral("aboutVersion"));
    versionRow->addWidget(versionText);
    versionRow->addStretch();
    layout->addLayout(versionRow);

    auto* closeButton = new QPushButton(QStringLiteral("Close"));
    closeButton->setObjectName(QStringLiteral("aboutCloseButton"));
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(closeButton, 0, Qt::AlignHCenter);

    // SetFixedSize pins the window to its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
