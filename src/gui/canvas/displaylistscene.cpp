/*
 * Turns display lists into Qt graphics items and keeps a tag index over them. `makeItem` turns
 * each primitive into one item, using `colour` and the cached `picture` for its look. `show`
 * rebuilds the whole scene with each entry's list position as its z value. `showGroup` and
 * `removeGroup` add and drop named lists that share the scene with it. `tagIndex_` spans both
 * kinds of item, so every path that deletes items must remove them from it first.
 */
#include "canvas/displaylistscene.h"

#include <QBrush>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QPainterPath>
#include <QPen>
#include <QSet>

#include "app/resourcepath.h"

namespace {

// The first two points are opposite corners, in either order; for example (10,20) and (4,5) give x
// 4, y 5, width 6 and height 15. With fewer than two points the box is empty.
QRectF boxOf(const qv::CanvasItem& item)
{
    if (item.points.size() < 2)
        return {};
    const QPointF a(item.points[0].x, item.points[0].y);
    const QPointF b(item.points[1].x, item.points[1].y);
    return QRectF(a, b).normalized();
}

// An empty outline name means no stroke at all. Flat caps end each line exactly at its last point.
QPen penOf(const qv::CanvasItem& item)
{
    if (item.outline.empty())
        return Qt::NoPen;
    QPen pen(DisplayListScene::colour(item.outline));
    pen.setWidthF(item.width);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// An empty fill name leaves the shape hollow.
QBrush brushOf(const qv::CanvasItem& item)
{
    if (item.fill.empty())
        return Qt::NoBrush;
    return QBrush(DisplayListScene::colour(item.fill));
}

}  // namespace

QGraphicsItem* DisplayListScene::makeItem(const qv::CanvasItem& item)
{
    switch (item.shape) {
        // An open path through the points in order. A single point gives only a move, which draws
        // nothing visible.
        case qv::ItemShape::Line: {
            QPainterPath path;
            for (std::size_t i = 0; i < item.points.size(); ++i) {
                const QPointF point(item.points[i].x, item.points[i].y);
                if (i == 0)
                    path.moveTo(point);
                else
                    path.lineTo(point);
            }
            auto* line = new QGraphicsPathItem(path);
            line->setPen(penOf(item));
            return line;
        }
        case qv::ItemShape::Oval: {
            auto* oval = new QGraphicsEllipseItem(boxOf(item));
            oval->setPen(penOf(item));
            oval->setBrush(brushOf(item));
            return oval;
        }
        case qv::ItemShape::Rectangle: {
            auto* rectangle = new QGraphicsRectItem(boxOf(item));
            rectangle->setPen(penOf(item));
            rectangle->setBrush(brushOf(item));
            return rectangle;
        }
        case qv::ItemShape::Text: {
            auto* text = new QGraphicsSimpleTextItem(QString::fromStdString(item.text));
            // Text with no outline colour is drawn in black.
            text->setBrush(DisplayListScene::colour(item.outline.empty() ? "black" : item.outline));
            const QRectF bounds = text->boundingRect();
            // The text is centred on its first point. For example, text 40 by 12 at (100,50) is
            // placed at (80,44).
            if (!item.points.empty())
                text->setPos(item.points[0].x - bounds.width() / 2.0,
                             item.points[0].y - bounds.height() / 2.0);
            return text;
        }
        case qv::ItemShape::Picture: {
            // The picture's name is carried in the item's text field.
            const QPixmap pixmap = DisplayListScene::picture(QString::fromStdString(item.text));
            auto* picture = new QGraphicsPixmapItem(pixmap);
            if (!item.points.empty())
                picture->setPos(item.points[0].x - pixmap.width() / 2.0,
                                item.points[0].y - pixmap.height() / 2.0);
            return picture;
        }
    }
    // A shape this switch does not handle gives null. `show` skips it, and `showGroup` keeps the
    // null in its place.
    return nullptr;
}

DisplayListScene::DisplayListScene(QObject* parent) : QGraphicsScene(parent)
{
}

void DisplayListScene::show(const qv::DisplayList& items)
{
    // `clear` deletes every item, group items too, so both maps are emptied as well and never keep
    // deleted pointers.
    clear();
    tagIndex_.clear();
    groups_.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        QGraphicsItem* shown = makeItem(items[i]);
        if (!shown)
            continue;
        shown->setData(indexKey, static_cast<qulonglong>(i));
        // The list position becomes the z value, so later entries draw above earlier ones.
        shown->setZValue(static_cast<qreal>(i));
        addItem(shown);
        for (const std::string& tag : items[i].tags)
            tagIndex_[QString::fromStdString(tag)].append(shown);
    }
}

void DisplayListScene::showGroup(const QString& group, const qv::DisplayList& items, qreal z)
{
    removeGroup(group);
    // The entry is created even for an empty list, so `hasGroup` is true afterwards.
    QList<QGraphicsItem*>& shownItems = groups_[group];
    shownItems.reserve(static_cast<qsizetype>(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const qv::CanvasItem& item = items[i];
        QGraphicsItem* shown = makeItem(item);
        // Nulls are kept too, so that a position in this list matches the entry's position in
        // `items`, which `groupItem` relies on.
        shownItems.append(shown);
        if (!shown)
            continue;
        shown->setData(indexKey, static_cast<qulonglong>(i));
        shown->setData(groupKey, group);
        // Every item of the group shares one z value, and Qt stacks items with equal z in the
        // order they were added.
        shown->setZValue(z);
        addItem(shown);
        for (const std::string& tag : item.tags)
            tagIndex_[QString::fromStdString(tag)].append(shown);
    }
}

void DisplayListScene::removeGroup(const QString& group)
{
    const auto found = groups_.find(group);
    if (found == groups_.end())
        return;
    // The list is copied before its map entry is erased.
    const QList<QGraphicsItem*> shownItems = *found;
    groups_.erase(found);
    // The set drops nulls and repeats, so each item is deleted exactly once.
    QSet<QGraphicsItem*> gone;
    for (QGraphicsItem* item : shownItems)
        if (item)
            gone.insert(item);
    // Tag entries are removed before deletion, so `tagIndex_` never points at freed items.
    forgetItems(gone);
    for (QGraphicsItem* item : gone) {
        removeItem(item);
        delete item;
    }
}

QGraphicsItem* DisplayListScene::groupItem(const QString& group, std::size_t index) const
{
    const auto found = groups_.constFind(group);
    if (found == groups_.constEnd() || index >= static_cast<std::size_t>(found->size()))
        return nullptr;
    return found->at(static_cast<qsizetype>(index));
}

void DisplayListScene::forgetItems(const QSet<QGraphicsItem*>& gone)
{
    for (auto tag = tagIndex_.begin(); tag != tagIndex_.end();) {
        tag->removeIf([&gone](QGraphicsItem* item) { return gone.contains(item); });
        // Tags left with no items are dropped, so `itemsWithTag` then returns an empty list.
        if (tag->isEmpty())
            tag = tagIndex_.erase(tag);
        else
            ++tag;
    }
}

QPixmap DisplayListScene::picture(const QString& name)
{
    // The cache is shared by every scene for the program's lifetime. A name that fails to load is
    // stored as a null pixmap and is not tried again.
    static QHash<QString, QPixmap> loaded;
    const auto found = loaded.constFind(name);
    if (found != loaded.constEnd())
        return *found;
    const QPixmap pixmap(resource_path(name));
    loaded.insert(name, pixmap);
    return pixmap;
}

QColor DisplayListScene::colour(const std::string& name)
{
    // The drawing names colours as the X11 colour names read, sometimes with a blank
    // ("dark grey"); where those differ from the web names Qt knows, the X11 colour is meant.
    QString compact = QString::fromStdString(name).toLower();
    // Blanks are removed, so "dark grey" is looked up as "darkgrey".
    compact.remove(QLatin1Char(' '));
    static const QHash<QString, QColor> x11{
        {QStringLiteral("grey"), QColor(0xbe, 0xbe, 0xbe)},
        {QStringLiteral("gray"), QColor(0xbe, 0xbe, 0xbe)},
        {QStringLiteral("green"), QColor(0x00, 0xff, 0x00)},
        {QStringLiteral("maroon"), QColor(0xb0, 0x30, 0x60)},
        {QStringLiteral("purple"), QColor(0xa0, 0x20, 0xf0)},
    };
    // Names in this table take precedence over Qt's own colour names.
    const auto found = x11.constFind(compact);
    if (found != x11.constEnd())
        return *found;
    // A name Qt does not recognise falls back to black.
    const QColor named = QColor::fromString(compact);
    return named.isValid() ? named : QColor(Qt::black);
}
