/*
 * Reads and writes the window's geometry and current tab in an INI settings file at a given path.
 * It also gives the platform folders for settings and for recovery files, built from the
 * organization and application names set at start-up. Restoring skips any value that is missing or
 * does not fit the current window, so a new or damaged file leaves the defaults.
 */
#include "app/windowstate.h"

#include <QMainWindow>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>

namespace {

const QString geometryKey = QStringLiteral("window/geometry");
const QString tabKey = QStringLiteral("window/tab");

}  // namespace

QString configurationFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

QString recoveryFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
           + QStringLiteral("/recovery");
}

void restoreWindowState(QMainWindow& window, QTabWidget& tabs, const QString& path)
{
    const QSettings settings(path, QSettings::IniFormat);
    // An unreadable or malformed file leaves the window as built.
    if (settings.status() != QSettings::NoError)
        return;
    const QByteArray geometry = settings.value(geometryKey).toByteArray();
    // A missing key gives an empty array, and the default geometry stays.
    if (!geometry.isEmpty())
        window.restoreGeometry(geometry);
    bool read = false;
    const int tab = settings.value(tabKey).toInt(&read);
    // Example: a stored 3 with only three tabs fails tab < tabs.count(), so the current tab stays.
    // A stored index of a hidden tab is skipped too.
    if (read && tab >= 0 && tab < tabs.count() && tabs.isTabVisible(tab))
        tabs.setCurrentIndex(tab);
}

bool saveWindowState(const QMainWindow& window, const QTabWidget& tabs, const QString& path)
{
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(geometryKey, window.saveGeometry());
    settings.setValue(tabKey, tabs.currentIndex());
    // sync writes the file now, so its status reports the outcome of this write.
    settings.sync();
    return settings.status() == QSettings::NoError;
}
