#include "windowfixture.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

WindowFixture::WindowFixture(const std::optional<QByteArray>& settingsContent)
{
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
        if (!entry->isSeparator() && entry->isEnabled())
            entries.append(entry->text());
    }
    return entries;
}

QStringList WindowFixture::cableTabTitles() const
{
    QStringList titles;
    const QTabWidget* tabs = window->tabs();
    for (int i = MainWindow::firstCableTab; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    return titles;
}

void WindowFixture::addCable()
{
    window->model().insertnewcable({.rightofQV = true});
    window->refreshFromModel();
}
