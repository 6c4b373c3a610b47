#pragma once

#include <string>

#include <QString>
#include <QStringList>

// The model keeps its texts as UTF-8 strings; widgets show them as QStrings.
inline QString fromModel(const std::string& text)
{
    return QString::fromStdString(text);
}

// The file types every Spread and Protocol file dialog offers.
inline QStringList xmlFileFilters()
{
    return {QStringLiteral("XML Files (*.xml)"), QStringLiteral("all files (*.*)")};
}
