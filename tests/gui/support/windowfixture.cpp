/*
 * Builds a main window for GUI tests around scripted dialogs and a settings file in a temporary
 * directory. Its helpers act on the window through real mouse clicks on the tab bar and the File
 * menu. The menu helpers open the menu from the menu bar and wait up to a second for it to show.
 * They click an entry only when it is present and enabled, and otherwise close what they opened.
 * directory and dialogs are declared before window, so both exist while the window is built and
 * are destroyed after it.
 */
#include "windowfixture.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

WindowFixture::WindowFixture(const std::optional<QByteArray>& settingsContent)
{
    // The settings are written before the window is built, so they are in place from the start. If
    // the file cannot be opened, nothing is written and construction goes on.
    if (settingsContent) {
        QFile file(settingsPath());
        if (file.open(QIODevice::WriteOnly))
            file.write(*settingsContent);
    }
    window = std::make_unique<MainWindow>(dialogs, settingsPath());
}

WindowFixture::~WindowFixture() = default;

bool WindowFixture::show()
{
    window->show();
    // Returns false if the window is not exposed before the wait times out.
    return QTest::qWaitForWindowExposed(window.get());
}

QAction* WindowFixture::action(const QString& objectName) const
{
    return window->findChild<QAction*>(objectName);
}

QPushButton* WindowFixture::button(const QString& objectName) const
{
    return window->findChild<QPushButton*>(objectName);
}

QStringList WindowFixture::fileMenuEntries() const
{
    QStringList entries;
    const auto* menu = window->findChild<QMenu*>(QStringLiteral("fileMenu"));
    // With no File menu the list is empty.
    if (!menu)
        return entries;
    for (const QAction* entry : menu->actions())
        entries.append(entry->isSeparator() ? QStringLiteral("-") : entry->text());
    return entries;
}

QStringList WindowFixture::enabledFileMenuEntries() const
{
    QStringList entries;
    const auto* menu = window->findChild<QMenu*>(QStringLiteral("fileMenu"));
    if (!menu)
        return entries;
    for (const QAction* entry : menu->actions()) {
        // Separators are skipped here, unlike in fileMenuEntries.
        if (!entry->isSeparator() && entry->isEnabled())
            entries.append(entry->text());
    }
    return entries;
}

QStringList WindowFixture::cableTabTitles() const
{
    QStringList titles;
    const QTabWidget* tabs = window->tabs();
    // Cable tabs run from firstCableTab to the last tab, so the fixed tabs before it are left out.
    for (int i = MainWindow::firstCableTab; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    return titles;
}

void WindowFixture::addCable()
{
    // Only rightofQV is set and the other fields keep their defaults. The refresh makes the
    // widgets show the changed model.
    window->model().insertnewcable({.rightofQV = true});
    window->refreshFromModel();
}

void WindowFixture::clickTab(int index)
{
    QTabBar* bar = window->tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

bool WindowFixture::clickFileMenu(const QString& entry)
{
    auto* menu = window->findChild<QMenu*>(QStringLiteral("fileMenu"));
    QMenuBar* bar = window->menuBar();
    // Clicks the centre of the File menu's title in the menu bar, as a user opens it.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 1000))
        return false;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || action->text() != entry)
            continue;
        // Only the first entry with matching text counts: if it is disabled the search stops and
        // false is returned.
        if (!action->isEnabled())
            break;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        return true;
    }
    // Closes the menu it opened, so it does not stay open for the next step.
    menu->close();
    return false;
}

bool WindowFixture::clickFileSubmenu(const QString& submenu, const QString& entry)
{
    auto* menu = window->findChild<QMenu*>(QStringLiteral("fileMenu"));
    QMenuBar* bar = window->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 1000))
        return false;
    QMenu* sub = nullptr;
    // The last enabled submenu entry with the matching text is kept, and disabled ones are never
    // opened.
    for (QAction* action : menu->actions())
        if (action->menu() && action->text() == submenu && action->isEnabled())
            sub = action->menu();
    if (!sub) {
        menu->close();
        return false;
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(sub->menuAction()).center());
    if (!QTest::qWaitFor([sub] { return sub->isVisible(); }, 1000)) {
        menu->close();
        return false;
    }
    for (QAction* action : sub->actions()) {
        if (action->isSeparator() || action->text() != entry)
            continue;
        if (!action->isEnabled())
            break;
        QTest::mouseClick(sub, Qt::LeftButton, {}, sub->actionGeometry(action).center());
        return true;
    }
    // The submenu is closed before its parent, inner menu first.
    sub->close();
    menu->close();
    return false;
}
