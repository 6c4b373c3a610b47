#pragma once

#include <string>
#include <vector>

#include <QStringList>

class QListWidget;

// The rows of a list as shown, top to bottom.
QStringList linesOf(const QListWidget* list);
// Lines of the model as a list shows them.
QStringList toQStringList(const std::vector<std::string>& lines);
