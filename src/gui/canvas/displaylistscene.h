#pragma once

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QSet>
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

    // Every item shown keeps its position in its list under `indexKey`; an item of a group keeps
    // the group's name under `groupKey`.
    static constexpr int indexKey = 0;
    static constexpr int groupKey = 1;

    // Replaces everything shown by the list's items.
    void show(const qv::DisplayList& items);

    // A scene may also hold display lists side by side with items of its own: each list is a
    // named group, drawn above the items added before it, replaced or removed as a whole.
    void showGroup(const QString& group, const qv::DisplayList& items, qreal z = 0.0);
    void removeGroup(const QString& group);
    bool hasGroup(const QString& group) const { return groups_.contains(group); }
    // The item of a group drawn for the list's entry `index`; none when the entry drew nothing.
    QGraphicsItem* groupItem(const QString& group, std::size_t index) const;

    // The graphics item that shows one primitive, unparented.
    static QGraphicsItem* makeItem(const qv::CanvasItem& item);

    QList<QGraphicsItem*> itemsWithTag(const QString& tag) const { return tagIndex_.value(tag); }
    // The picture shipped under `name`, loaded once.
    static QPixmap picture(const QString& name);
    // A colour name of the drawing ("dark grey", "orange", "#dadada") as a colour.
    static QColor colour(const std::string& name);

private:
    void forgetItems(const QSet<QGraphicsItem*>& gone);

    QHash<QString, QList<QGraphicsItem*>> tagIndex_;
    QHash<QString, QList<QGraphicsItem*>> groups_;
};
