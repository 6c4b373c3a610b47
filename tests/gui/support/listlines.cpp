/*
 * Turns list contents into QStringLists, so tests can compare a widget's shown rows with model
 * lines in one check.
 */
#include "listlines.h"

#include <QListWidget>

QStringList linesOf(const QListWidget* list)
{
    QStringList lines;
    for (int row = 0; row < list->count(); ++row)
        lines.append(list->item(row)->text());
    return lines;
}

QStringList toQStringList(const std::vector<std::string>& lines)
{
    QStringList result;
    for (const std::string& line : lines)
        result.append(QString::fromStdString(line));
    return result;
}
