#pragma once

#include <memory>
#include <optional>

#include <QByteArray>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "app/mainwindow.h"
#include "scripteddialogs.h"

class QAction;
class QPushButton;

// A main window driven by scripted dialogs, with its settings file in a fresh temporary
// directory.
struct WindowFixture {
    // `settingsContent`: written to the settings file first, unless absent.
    explicit WindowFixture(const std::optional<QByteArray>& settingsContent = std::nullopt);
    ~WindowFixture();

    QString settingsPath() const { return directory.filePath(QStringLiteral("settings.ini")); }

    // Shows the window and waits until it can take input.
    bool show();

    QAction* action(const QString& objectName) const;
    QPushButton* button(const QString& objectName) const;
    // The File menu's entry texts top to bottom, separators as "-".
    QStringList fileMenuEntries() const;
    // The File menu's entries that are enabled now.
    QStringList enabledFileMenuEntries() const;

    // The titles of the cable tabs, in notebook order.
    QStringList cableTabTitles() const;

    // Clicks a tab of the notebook on its tab bar.
    void clickTab(int index);
    // Opens the File menu with a click on the menu bar and clicks the entry. Returns whether the
    // entry was there and enabled.
    bool clickFileMenu(const QString& entry);
    // Opens the File menu, then its submenu `submenu` with a click, and clicks the entry. Returns
    // whether the submenu and the entry were there and enabled.
    bool clickFileSubmenu(const QString& submenu, const QString& entry);

    // Adds a surface cable to the model as the layout view does, then refreshes the window.
    void addCable();

    QTemporaryDir directory;
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;
};
