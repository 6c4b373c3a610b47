#pragma once

#include <QString>

class QMainWindow;
class QTabWidget;

// The platform's configuration folder of the program (on Linux ~/.config/Ohmlyn/qv-protocol-tool),
// where its settings file and the window's state are kept.
QString configurationFolder();
// The folder under the platform's application data of the program (on Linux
// ~/.local/share/Ohmlyn/qv-protocol-tool/recovery) where unsaved work is kept for recovery.
QString recoveryFolder();

// The window's size, position and last tab, kept in `path` (an INI file) when the window closes
// and taken back when the next one starts. A tab that is not shown at start-up is not taken back.
void restoreWindowState(QMainWindow& window, QTabWidget& tabs, const QString& path);
// False when the file cannot be written; the program closes all the same.
bool saveWindowState(const QMainWindow& window, const QTabWidget& tabs, const QString& path);
