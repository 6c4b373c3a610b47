#pragma once

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QString>

#include <QGraphicsScene>

#include "common/displaylist.h"

class QGraphicsItem;

// A scene that shows a display list: one graphics item per primitive, in the list's order, with
// a look-up from each tag to the items that carry it.
class DisplayListScene : public QGraphicsScene {
    Q_OBJECT
public:
    explicit DisplayListScene(QObject* parent = nullptr);

    // Replaces everything shown by the list's items.
    void show(const qv::DisplayList& items);

    QList<QGraphicsItem*> itemsWithTag(const QString& tag) const { return tagIndex_.value(tag); }
    // The picture shipped under `name`, loaded once.
    static QPixmap picture(const QString& name);
    // A colour name of the drawing ("dark grey", "orange", "#dadada") as a colour.
    static QColor colour(const std::string& name);

private:
    QHash<QString, QList<QGraphicsItem*>> tagIndex_;
};
