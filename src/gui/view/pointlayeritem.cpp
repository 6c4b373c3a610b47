/*
 * Paints a `qv::PointLayer` from a cached ARGB picture. Replacing the layer or invalidating marks
 * the picture stale, and `paint` renders it again, unless `setLayer` was given a progress and
 * rendered at once. For ovals each (look, colour) slot gets its own sprite and runs. Binary runs
 * are copied straight into the picture while `owners_` records which point last wrote each pixel,
 * which lets `recolour` change a point in place and `coveredByLater` test overlap. Otherwise the
 * grid cells around changed points are painted again through the layer's index, or the whole
 * picture is invalidated, which is also what any change to lines does.
 */
#include "view/pointlayeritem.h"

#include <algorithm>
#include <cmath>

#include <QColor>
#include <QHash>
#include <QPainter>
#include <QRegion>

#include "canvas/displaylistscene.h"
#include "common/numbermap.h"

PointLayerItem::PointLayerItem(QGraphicsItem* parent) : QGraphicsItem(parent)
{
}

// An empty name gives 0, which `sprite` reads as no pen or no brush. The static hash is shared by
// every item, so each name goes through `DisplayListScene::colour` only once.
QRgb PointLayerItem::rgbOf(const std::string& name)
{
    if (name.empty())
        return 0;
    static QHash<QString, QRgb> known;
    const QString key = QString::fromStdString(name);
    const auto found = known.constFind(key);
    if (found != known.constEnd())
        return *found;
    const QRgb rgb = DisplayListScene::colour(name).rgba();
    known.insert(key, rgb);
    return rgb;
}

void PointLayerItem::setLayer(qv::PointLayer layer, QSizeF canvas, qv::Progress* progress)
{
    // `boundingRect` derives from `canvas_`, so the scene is told before `canvas_` changes.
    prepareGeometryChange();
    layer_ = std::move(layer);
    canvas_ = canvas;
    // Events served meanwhile may ask for a paint: it waits for the finished picture.
    rendering_ = progress != nullptr;
    // Colours are numbered first, because slot caches and `slotOf` rely on that numbering; the
    // grid and the index follow for the new canvas.
    tabulateColours();
    index(progress);
    invalidate();
    if (progress) {
        render(progress);
        update();
    }
}

void PointLayerItem::tabulateColours()
{
    // Each point gets the number of its colour among the layer's distinct colours; slot = look ×
    // colour count + number, so with 3 colours, look 2 and colour number 1 the slot is 7.
    colourNumber_.resize(layer_.size());
    distinctColours_.clear();
    qv::NumberMap<std::uint16_t> numbers;
    // Neighbouring points mostly share their colour: the last one is looked at first.
    std::optional<qv::Rgb> last;
    std::uint16_t lastNumber = 0;
    for (std::size_t n = 0; n < layer_.size(); ++n) {
        const qv::Rgb colour = layer_.factorColour[n];
        if (colour != last) {
            const auto next = static_cast<std::uint16_t>(distinctColours_.size());
            lastNumber = numbers.insert(colour, next);
            // A result equal to `next` marks a colour seen for the first time, which then takes
            // that place in `distinctColours_`.
            if (lastNumber == next)
                distinctColours_.push_back(colour);
            last = colour;
        }
        colourNumber_[n] = lastNumber;
    }
    // At least one colour's worth of slots, so an empty layer still has `lookCount` slots. Every
    // cached sprite, run and colour is dropped, so all are built anew after each `setLayer`.
    const std::size_t slots = qv::lookCount * std::max<std::size_t>(distinctColours_.size(), 1);
    slotColours_.assign(slots, {});
    slotColoured_.assign(slots, 0);
    slotSprites_.assign(slots, QImage());
    slotRuns_.assign(slots, SpriteRuns());
}

std::size_t PointLayerItem::slotOf(qv::PointLook look, std::size_t n) const
{
    return static_cast<std::size_t>(look) * std::max<std::size_t>(distinctColours_.size(), 1)
           + colourNumber_[n];
}

std::size_t PointLayerItem::slotOf(std::size_t n) const
{
    return slotOf(layer_.look[n], n);
}

template <class Visit>
void PointLayerItem::forEachCell(double left,
                                 double top,
                                 double right,
                                 double bottom,
                                 const Visit& visit) const
{
    // Clamping keeps every visit inside the grid: a rectangle partly or wholly off the canvas
    // visits the edge cells.
    const int c0 = std::clamp(static_cast<int>(std::floor(left / cellSize)), 0, columns_ - 1);
    const int c1 = std::clamp(static_cast<int>(std::floor(right / cellSize)), 0, columns_ - 1);
    const int r0 = std::clamp(static_cast<int>(std::floor(top / cellSize)), 0, rows_ - 1);
    const int r1 = std::clamp(static_cast<int>(std::floor(bottom / cellSize)), 0, rows_ - 1);
    for (int row = r0; row <= r1; ++row)
        for (int column = c0; column <= c1; ++column)
            visit(static_cast<std::size_t>(row * columns_ + column));
}

template <class Visit>
void PointLayerItem::forEachCellNear(std::size_t n, double reach, const Visit& visit) const
{
    const qv::CanvasPoint c = layer_.from[n];
    forEachCell(c.x - reach, c.y - reach, c.x + reach, c.y + reach, visit);
}

void PointLayerItem::index(qv::Progress* progress)
{
    // Whole cells of `cellSize` cover the canvas, rounding up: a width of 2.5 cells gives 3
    // columns, and an empty canvas still gets one cell.
    columns_ = std::max(1, static_cast<int>(std::ceil(canvas_.width() / cellSize)));
    rows_ = std::max(1, static_cast<int>(std::ceil(canvas_.height() / cellSize)));
    cellDirty_.assign(static_cast<std::size_t>(columns_ * rows_), 0);
    // Only ovals use the spatial index, and it is built once per layer.
    if (layer_.shape == qv::PointShape::Oval && !layer_.indexed()) {
        qv::ProgressThrottle steps(progress);
        layer_.buildIndex(&steps);
    }
}

bool PointLayerItem::coveredByLater(std::size_t n)
{
    // Without an owner map nothing can be ruled out, so the point counts as covered and the caller
    // paints its surroundings again.
    if (!ownersValid_)
        return true;
    const int width = picture_.width();
    bool covered = false;
    forEachPlacedRun(slotRuns_[slotOf(n)], spriteCorner(n), picture_.size(),
                     [&](const SpriteRuns::Run&, int row, int left, int right) {
                         const std::uint32_t* owned =
                             owners_.data() + static_cast<std::size_t>(row) * width;
                         for (int x = left; x < right && !covered; ++x)
                             covered = owned[x] != noOwner && owned[x] > n;
                     });
    return covered;
}

void PointLayerItem::copySpan(const QImage& sprite,
                              QPoint corner,
                              const SpriteRuns::Run& run,
                              int row,
                              int from,
                              int to,
                              std::uint32_t owner)
{
    // Run columns are sprite-relative and `from` is a picture column, hence the offset by the
    // corner's x.
    const auto* source =
        reinterpret_cast<const QRgb*>(sprite.constScanLine(run.row)) + (from - corner.x());
    const std::size_t start = static_cast<std::size_t>(row) * picture_.width() + from;
    std::copy(source, source + (to - from), pixels_ + start);
    // Every copied pixel now belongs to `owner`, replacing whatever point wrote it before.
    std::fill(owners_.begin() + static_cast<std::ptrdiff_t>(start),
              owners_.begin() + static_cast<std::ptrdiff_t>(start + (to - from)), owner);
}

void PointLayerItem::clear()
{
    // An empty layer on the same canvas, without progress; `paint` then draws nothing.
    setLayer({}, canvas_);
}

void PointLayerItem::setLook(std::size_t n, qv::PointLook look)
{
    // An index out of range or an unchanged look does nothing.
    if (n >= layer_.size() || layer_.look[n] == look)
        return;
    const qv::PointLook before = layer_.look[n];
    layer_.look[n] = look;
    // Changed in place where possible, otherwise the cells around the point are painted again.
    if (!recolour({n}, {before}))
        repaint({n});
}

void PointLayerItem::restoreAll()
{
    layer_.restoreAll();
    invalidate();
}

void PointLayerItem::applyHighlight(const qv::Highlight& highlight)
{
    // A selection changes a few points of many: only those are looked at and painted again,
    // unless every point goes back to its colour.
    std::vector<std::size_t> touched;
    if (highlight.restoreAll) {
        touched.resize(layer_.size());
        for (std::size_t n = 0; n < touched.size(); ++n)
            touched[n] = n;
    } else {
        const auto touch = [&](int n) {
            // Negative and out-of-range indices are skipped, so an absent selection adds nothing.
            if (n >= 0 && static_cast<std::size_t>(n) < layer_.size())
                touched.push_back(static_cast<std::size_t>(n));
        };
        for (int n : highlight.restore)
            touch(n);
        for (int n : highlight.highlighted)
            touch(n);
        touch(highlight.selected);
    }
    std::vector<qv::PointLook> before;
    before.reserve(touched.size());
    for (std::size_t n : touched)
        before.push_back(layer_.look[n]);
    // Looks are compared before and after, so only points whose look really changed are drawn
    // again.
    qv::applyHighlight(layer_, highlight);
    std::vector<std::size_t> changed;
    std::vector<qv::PointLook> was;
    for (std::size_t k = 0; k < touched.size(); ++k)
        if (before[k] != layer_.look[touched[k]]) {
            changed.push_back(touched[k]);
            was.push_back(before[k]);
        }
    if (!changed.empty() && !recolour(changed, was))
        repaint(changed);
}

QPoint PointLayerItem::spriteCorner(std::size_t n) const
{
    // Far outside the canvas a point shows nothing; kept well inside the range of int.
    const double r = layer_.radius;
    const auto corner = [](double v) {
        // A centre at x = 3e9 gives a corner of 1e6.
        return static_cast<int>(std::clamp(std::round(v), -1.0e6, 1.0e6));
    };
    // One pixel up and left of the point's square, matching the ellipse drawn at (1, 1) within the
    // sprite.
    return {corner(layer_.from[n].x - r - 1), corner(layer_.from[n].y - r - 1)};
}

bool PointLayerItem::recolour(const std::vector<std::size_t>& changed,
                              const std::vector<qv::PointLook>& before)
{
    // An in-place change needs a current picture and owner map, and ovals.
    if (!pictureValid_ || !ownersValid_ || layer_.shape != qv::PointShape::Oval)
        return false;
    // Every point is checked before any pixel changes, so a false return leaves the picture as it
    // was. The old and new sprites must cover the same pixels (equal binary runs); only the
    // colours then differ.
    for (std::size_t k = 0; k < changed.size(); ++k) {
        const std::size_t n = changed[k];
        if (!layer_.drawn[n])
            continue;
        const std::size_t was = slotOf(before[k], n);
        if (slotSprites_[was].isNull())
            return false;
        // Builds the new slot's sprite and runs if this slot has none yet.
        sprite(n);
        const SpriteRuns& old = slotRuns_[was];
        const SpriteRuns& now = slotRuns_[slotOf(n)];
        if (!old.binary || !now.binary || old.runs != now.runs)
            return false;
    }
    pixels_ = reinterpret_cast<QRgb*>(picture_.bits());
    const int width = picture_.width();
    QRect area;
    for (const std::size_t n : changed) {
        if (!layer_.drawn[n])
            continue;
        const auto owner = static_cast<std::uint32_t>(n);
        const QImage& image = slotSprites_[slotOf(n)];
        const QPoint corner = spriteCorner(n);
        // Only the pixels where the point shows: points drawn after it keep theirs.
        forEachPlacedRun(slotRuns_[slotOf(n)], corner, picture_.size(),
                         [&](const SpriteRuns::Run& run, int row, int left, int right) {
                             const std::uint32_t* owned =
                                 owners_.data() + static_cast<std::size_t>(row) * width;
                             for (int from = left; from < right;) {
                                 // Only the spans this point still owns are copied; pixels a later
                                 // point wrote over stay as they are.
                                 while (from < right && owned[from] != owner)
                                     ++from;
                                 int to = from;
                                 while (to < right && owned[to] == owner)
                                     ++to;
                                 if (from < to)
                                     copySpan(image, corner, run, row, from, to, owner);
                                 from = to;
                             }
                         });
        area |= QRect(corner, image.size());
    }
    if (!area.isEmpty())
        update(area);
    return true;
}

void PointLayerItem::repaint(const std::vector<std::size_t>& changed)
{
    if (!pictureValid_ || layer_.shape != qv::PointShape::Oval || !layer_.indexed()) {
        invalidate();
        return;
    }
    // The cells around the changed points, each once.
    std::vector<std::size_t> dirty;
    for (std::size_t n : changed) {
        if (!layer_.drawn[n])
            continue;
        // The sprite reaches from r + 1 before the centre, rounded, to r + 2 after it, so a reach
        // of r + 2 covers every cell it can touch.
        forEachCellNear(n, layer_.radius + 2.0, [&](std::size_t cell) {
            // `cellDirty_` lists each cell once; `unmark` clears the flags again before returning,
            // so the next call starts clean.
            if (cellDirty_[cell])
                return;
            cellDirty_[cell] = 1;
            dirty.push_back(cell);
        });
    }
    const auto unmark = [&] {
        for (std::size_t cell : dirty)
            cellDirty_[cell] = 0;
    };
    if (dirty.empty())
        return;

    // The cells as runs along their rows, in row order: the bands a region is made of.
    std::sort(dirty.begin(), dirty.end());
    std::vector<QRect> runs;
    for (std::size_t cell : dirty) {
        const int row = static_cast<int>(cell) / columns_;
        const int column = static_cast<int>(cell) % columns_;
        if (!runs.empty() && runs.back().top() == row * cellSize
            && runs.back().right() + 1 == column * cellSize) {
            runs.back().setRight(runs.back().right() + cellSize);
            continue;
        }
        runs.emplace_back(column * cellSize, row * cellSize, cellSize, cellSize);
    }
    // The points whose picture can reach those cells, sorted once: later points lie over earlier
    // ones. Painting the whole picture anew is cheaper once they are about as many as the layer.
    const double touch = layer_.radius + 1.5;
    std::vector<std::uint32_t> points;
    for (const QRect& run : runs) {
        layer_.forEachCentreIn({run.left() - touch, run.top() - touch},
                               {run.left() + run.width() + touch, run.top() + run.height() + touch},
                               [&](std::size_t n) {
                                   if (layer_.drawn[n])
                                       points.push_back(static_cast<std::uint32_t>(n));
                               });
        // A point reached from several runs is counted once for each, so this test can fall back
        // early.
        if (points.size() >= layer_.size()) {
            unmark();
            invalidate();
            return;
        }
    }
    std::sort(points.begin(), points.end());
    // The ascending order puts later points over earlier ones, as in `render`.
    points.erase(std::unique(points.begin(), points.end()), points.end());

    QRegion region;
    region.setRects(runs.data(), static_cast<int>(runs.size()));

    // The cells emptied, then their points painted again within them.
    pixels_ = reinterpret_cast<QRgb*>(picture_.bits());
    QRgb* pixels = pixels_;
    const int width = picture_.width();
    const int height = picture_.height();
    for (const std::size_t cell : dirty) {
        const int top = static_cast<int>(cell) / columns_ * cellSize;
        const int left = static_cast<int>(cell) % columns_ * cellSize;
        const int right = std::min(left + cellSize, width);
        for (int row = top; row < std::min(top + cellSize, height); ++row) {
            const std::size_t start = static_cast<std::size_t>(row) * width;
            // Emptied to transparent and no owner, so the points painted next take their pixels
            // anew.
            std::fill(pixels + start + left, pixels + start + right, QRgb(0));
            if (ownersValid_)
                std::fill(owners_.begin() + static_cast<std::ptrdiff_t>(start + left),
                          owners_.begin() + static_cast<std::ptrdiff_t>(start + right), noOwner);
        }
    }
    QPainter painter(&picture_);
    painter.setClipRegion(region);
    // Binary sprites are limited to dirty cells by `dirtyOnly`; the clip region limits everything
    // the painter draws.
    for (std::uint32_t n : points)
        drawPoint(painter, n, true);
    painter.end();
    // Flags are cleared only now, because `drawPoint` reads them while painting.
    unmark();
    update(region.boundingRect());
}

void PointLayerItem::drawMore(const std::vector<std::size_t>& points)
{
    // Points drawn already only come back to their factor colour; `covered` collects the points
    // whose surroundings are painted again.
    std::vector<std::size_t> added;
    std::vector<std::size_t> covered;
    added.reserve(points.size());
    for (const std::size_t n : points) {
        if (n >= layer_.size())
            continue;
        if (!layer_.drawn[n])
            added.push_back(n);
        else if (layer_.look[n] != qv::PointLook::Plain)
            covered.push_back(n);
        // New and already drawn points alike end with the plain look.
        layer_.look[n] = qv::PointLook::Plain;
    }
    if (!pictureValid_ || layer_.shape != qv::PointShape::Oval || !layer_.indexed()) {
        // The full render draws every point marked drawn, the new ones included.
        for (const std::size_t n : added)
            layer_.drawn[n] = 1;
        if (!added.empty() || !covered.empty())
            invalidate();
        return;
    }
    // Later points lie over earlier ones. A point that no later drawn point touches is simply
    // painted over the picture; under a later one its surroundings are painted again.
    std::sort(added.begin(), added.end());
    pixels_ = reinterpret_cast<QRgb*>(picture_.bits());
    QPainter painter(&picture_);
    const double r = layer_.radius;
    const int side = static_cast<int>(std::ceil(2 * r)) + 3;
    for (const std::size_t n : added) {
        // `coveredByLater` reads this slot's runs, which `sprite` builds.
        sprite(n);
        // Tested before the point counts as drawn.
        const bool underLater = coveredByLater(n);
        layer_.drawn[n] = 1;
        if (underLater) {
            covered.push_back(n);
            continue;
        }
        drawPoint(painter, n);
        // Only the sprite's square is updated, not the whole item.
        update(QRectF(spriteCorner(n), QSizeF(side, side)));
    }
    painter.end();
    // Points that only changed look and new points under later ones are painted again together,
    // within their cells.
    if (!covered.empty())
        repaint(covered);
}

void PointLayerItem::setAllLooks(qv::PointLook look)
{
    std::fill(layer_.look.begin(), layer_.look.end(), look);
    invalidate();
}

std::optional<std::size_t> PointLayerItem::pointAt(QPointF point) const
{
    return layer_.pointAt({point.x(), point.y()}, 1.0);
}

QPointF PointLayerItem::centreOf(std::size_t n) const
{
    const qv::CanvasPoint a = layer_.from.at(n);
    if (layer_.shape == qv::PointShape::Line) {
        // A line's centre is the midpoint of its ends: (0, 0) to (10, 4) gives (5, 2).
        const qv::CanvasPoint b = layer_.to.at(n);
        return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
    }
    return {a.x, a.y};
}

PointLayerItem::Colours PointLayerItem::coloursOf(std::size_t n) const
{
    const std::size_t slot = slotOf(n);
    // Colours are looked up once per slot, on first use, from the layer's outline and fill names.
    if (!slotColoured_[slot]) {
        slotColours_[slot] = {rgbOf(layer_.outlineOf(n)), rgbOf(layer_.fillOf(n))};
        slotColoured_[slot] = 1;
    }
    return slotColours_[slot];
}

QRgb PointLayerItem::fillAt(std::size_t n) const
{
    return coloursOf(n).fill;
}

QRgb PointLayerItem::outlineAt(std::size_t n) const
{
    return coloursOf(n).outline;
}

void PointLayerItem::invalidate()
{
    pictureValid_ = false;
    update();
}

QRectF PointLayerItem::boundingRect() const
{
    return QRectF(QPointF(0, 0), canvas_);
}

const QImage& PointLayerItem::sprite(std::size_t n)
{
    QImage& image = slotSprites_[slotOf(n)];
    if (!image.isNull())
        return image;
    const Colours colours = coloursOf(n);
    const double r = layer_.radius;
    // A square of ceil(2r) + 3: with r = 2.5 that is 8, a one-pixel margin before the ellipse, 2r
    // for the ellipse and room after it for the pen and rounding.
    const int side = static_cast<int>(std::ceil(2 * r)) + 3;
    image = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // A colour of 0, from an empty name, draws no outline or no fill.
    painter.setPen(colours.outline ? QPen(QColor::fromRgba(colours.outline), 1.0)
                                   : QPen(Qt::NoPen));
    painter.setBrush(colours.fill ? QBrush(QColor::fromRgba(colours.fill)) : QBrush(Qt::NoBrush));
    painter.drawEllipse(QRectF(1, 1, 2 * r, 2 * r));
    painter.end();
    // The runs are derived from the finished sprite and kept in the same slot, so both are always
    // built together.
    slotRuns_[slotOf(n)] = SpriteRuns::of(image);
    return image;
}

void PointLayerItem::render(qv::Progress* progress)
{
    rendering_ = true;
    qv::ProgressThrottle steps(progress);
    const QSize size(std::max(1, static_cast<int>(std::ceil(canvas_.width()))),
                     std::max(1, static_cast<int>(std::ceil(canvas_.height()))));
    // The image is reused when the size has not changed.
    if (picture_.size() != size)
        picture_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    picture_.fill(Qt::transparent);
    // Owners are kept only for ovals; `drawPoint` drops them on the first sprite with runs that
    // are not binary.
    ownersValid_ = layer_.shape == qv::PointShape::Oval;
    owners_.assign(ownersValid_ ? static_cast<std::size_t>(size.width()) * size.height() : 0,
                   noOwner);
    // `copySpan` writes through this pointer; it is taken again whenever the picture is about to
    // be changed.
    pixels_ = reinterpret_cast<QRgb*>(picture_.bits());
    QPainter painter(&picture_);
    for (std::size_t n = 0; n < layer_.size(); ++n) {
        if (layer_.drawn[n])
            drawPoint(painter, n);
        // Progress advances for each point, drawn or not.
        steps.step();
    }
    painter.end();
    // The picture only counts as valid once every point is drawn, so a paint during rendering
    // shows nothing.
    rendering_ = false;
    pictureValid_ = true;
}

void PointLayerItem::drawPoint(QPainter& painter, std::size_t n, bool dirtyOnly)
{
    if (layer_.shape == qv::PointShape::Line) {
        const Colours colours = coloursOf(n);
        QPen pen(QColor::fromRgba(colours.outline), layer_.lineWidth);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(QPointF(layer_.from[n].x, layer_.from[n].y),
                         QPointF(layer_.to[n].x, layer_.to[n].y));
        return;
    }
    const QImage& image = sprite(n);
    const SpriteRuns& runs = slotRuns_[slotOf(n)];
    const QPoint corner = spriteCorner(n);
    // Such a sprite is blended by the painter, and the owner map can no longer tell which point
    // shows where, so it is given up until the next render.
    if (!runs.binary) {
        ownersValid_ = false;
        painter.drawImage(corner, image);
        return;
    }
    const auto owner = static_cast<std::uint32_t>(n);
    forEachPlacedRun(runs, corner, picture_.size(),
                     [&](const SpriteRuns::Run& run, int row, int left, int right) {
                         // A full draw copies every run pixel, replacing the pixels below rather
                         // than blending.
                         if (!dirtyOnly) {
                             copySpan(image, corner, run, row, left, right, owner);
                             return;
                         }
                         // Within the cells being repainted only.
                         const std::size_t base =
                             static_cast<std::size_t>(row / cellSize) * columns_;
                         for (int from = left; from < right;) {
                             const int column = from / cellSize;
                             // Spans are split at cell borders, and only the parts in dirty cells
                             // are copied.
                             const int to = std::min(right, (column + 1) * cellSize);
                             if (cellDirty_[base + column])
                                 copySpan(image, corner, run, row, from, to, owner);
                             from = to;
                         }
                     });
}

void PointLayerItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // An empty layer, or one still rendering, paints nothing; a stale picture is rendered at once,
    // without progress.
    if (layer_.empty() || rendering_)
        return;
    if (!pictureValid_)
        render();
    painter->drawImage(QPointF(0, 0), picture_);
}
