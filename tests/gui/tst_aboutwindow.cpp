// The About window: a new, independent window for every use of "About".

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "app/aboutwindow.h"
#include "windowfixture.h"

namespace {

// Only visible top-level About windows count, so hidden ones do not change the number.
QList<AboutWindow*> openAboutWindows()
{
    QList<AboutWindow*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* about = qobject_cast<AboutWindow*>(widget); about && about->isVisible())
            windows.append(about);
    }
    return windows;
}

// Returns the first label whose text matches exactly, or null when none does.
QLabel* labelWithText(QWidget* parent, const QString& text)
{
    for (QLabel* label : parent->findChildren<QLabel*>()) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

// Labels without a picture are skipped. The sizes come in the order findChildren yields them, so
// the comparison below depends on that order.
QList<QSize> pictureSizes(QWidget* parent)
{
    QList<QSize> sizes;
    for (QLabel* label : parent->findChildren<QLabel*>()) {
        const QPixmap picture = label->pixmap();
        if (!picture.isNull())
            sizes.append(picture.size());
    }
    return sizes;
}

}  // namespace

class AboutWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachUseOpensAnotherWindow();
    void showsLogosNameAndVersion();
    void closeButtonClosesOnlyItsWindow();
};

// Two triggers have to give two distinct, non-modal windows and ask no dialog question.
void AboutWindowTest::eachUseOpensAnotherWindow()
{
    WindowFixture fixture;
    QVERIFY(fixture.show());
    QAction* about = fixture.action(QStringLiteral("aboutAction"));
    QVERIFY(about);
    QCOMPARE(about->text(), QStringLiteral("About"));
    QVERIFY(!about->menu());  // a plain command in the menu bar

    // trigger() runs the action directly, with no menu opened.
    about->trigger();
    about->trigger();

    const QList<AboutWindow*> windows = openAboutWindows();
    QCOMPARE(windows.size(), 2);
    QVERIFY(windows[0] != windows[1]);
    for (AboutWindow* window : windows) {
        QVERIFY(window->isWindow());
        QCOMPARE(window->windowModality(), Qt::NonModal);
        QCOMPARE(window->windowTitle(), QStringLiteral("Ohmlyn QV Protocol Tool"));
        QVERIFY(!window->windowIcon().isNull());
    }
    // An empty record shows that opening About went through no scripted dialog.
    QVERIFY(fixture.dialogs.questions().isEmpty());
}

void AboutWindowTest::showsLogosNameAndVersion()
{
    // Built on its own, with no main window, so only its content is checked.
    AboutWindow window;
    QCOMPARE(window.palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(window.autoFillBackground());

    QLabel* title = labelWithText(&window, QStringLiteral("Ohmlyn QV Protocol Tool"));
    QVERIFY(title);
    QCOMPARE(title->font().family(), QStringLiteral("Arial"));
    QCOMPARE(title->font().pointSize(), 22);
    QVERIFY(title->font().bold());
    QVERIFY(labelWithText(&window, QStringLiteral("Version 1.0")));

    // Every second pixel of the 600x180 logo, every fourth of the 480x160 one.
    QCOMPARE(pictureSizes(&window), (QList<QSize>{QSize(300, 90), QSize(120, 40)}));

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QLabel* version = labelWithText(&window, QStringLiteral("Version 1.0"));
    QLabel* logo = nullptr;
    // Finds the small logo by its scaled size. If several labels match, the last one is kept.
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->pixmap().size() == QSize(120, 40))
            logo = label;
    }
    QVERIFY(logo);
    // The version stands to the right of the small logo, and both below the name.
    QVERIFY(version->x() > logo->x() + logo->width() - 1);
    QVERIFY(logo->y() > title->y());
}

void AboutWindowTest::closeButtonClosesOnlyItsWindow()
{
    WindowFixture fixture;
    QVERIFY(fixture.show());
    QAction* about = fixture.action(QStringLiteral("aboutAction"));
    about->trigger();
    about->trigger();
    const QList<AboutWindow*> windows = openAboutWindows();
    QCOMPARE(windows.size(), 2);
    // A QPointer turns null when its object is deleted, which is how the test sees the window go.
    QPointer<AboutWindow> first = windows[0];
    QPointer<AboutWindow> second = windows[1];
    QVERIFY(QTest::qWaitForWindowExposed(first));

    auto* close = first->findChild<QPushButton*>();
    QVERIFY(close);
    QCOMPARE(close->text(), QStringLiteral("Close"));
    QTest::mouseClick(close, Qt::LeftButton);
    // Deferred deletions are posted events. Sending them now lets the checks below see the
    // deletion without running the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(first.isNull());
    QVERIFY(!second.isNull());
    QVERIFY(second->isVisible());
    QVERIFY(fixture.window->isVisible());
}

// QTEST_MAIN creates the application object and runs each private slot as a test.
QTEST_MAIN(AboutWindowTest)
#include "tst_aboutwindow.moc"
