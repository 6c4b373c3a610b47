#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <QGraphicsItem>
#include <QImage>
#include <QRgb>

#include "view/pointlayer.h"
#include "view/pointselection.h"
#include "view/progressthrottle.h"
#include "view/spriteruns.h"

// The data points of one canvas as a single graphics item: it paints every point of its layer in
// one picture and asks the layer's grid index which point lies under the pointer, so that many
// thousand points cost one item.
class PointLayerItem : public QGraphicsItem {
public:
    explicit PointLayerItem(QGraphicsItem* parent = nullptr);

    // Shows a layer on a canvas of the given size. With `progress`, the picture is made at once,
    // the progress stepped through the points (the toolkit serving its events meanwhile).
    void setLayer(qv::PointLayer layer, QSizeF canvas, qv::Progress* progress = nullptr);
    void clear();
    const qv::PointLayer& layer() const { return layer_; }
    std::size_t size() const { return layer_.size(); }

    // The look of point n, as drawn from now on.
    void setLook(std::size_t n, qv::PointLook look);
    // Every drawn point back to its factor colour (pending points to their own look).
    void restoreAll();
    // The point part of a selection step.
    void applyHighlight(const qv::Highlight& highlight);
    // Every drawn point in one look.
    void setAllLooks(qv::PointLook look);
    // Draws further points of the layer in their factor colours over what is shown (the movie
    // view's step forward), painting only around them.
    void drawMore(const std::vector<std::size_t>& points);

    // The number of the topmost point within one pixel of a canvas point.
    std::optional<std::size_t> pointAt(QPointF point) const;
    QPointF centreOf(std::size_t n) const;

    // The colours point n is painted in now.
    QRgb fillAt(std::size_t n) const;
    QRgb outlineAt(std::size_t n) const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // A colour name of the drawing as an opaque colour; "" gives a transparent one.
    static QRgb rgbOf(const std::string& name);

private:
    struct Colours {
        QRgb outline = 0;
        QRgb fill = 0;
    };
    Colours coloursOf(std::size_t n) const;
    void invalidate();
    void render(qv::Progress* progress = nullptr);
    // The table slot of point n: its look and its factor colour.
    std::size_t slotOf(std::size_t n) const;
    std::size_t slotOf(qv::PointLook look, std::size_t n) const;
    const QImage& sprite(std::size_t n);
    // Paints point n over the picture; with `dirtyOnly`, only within the cells being repainted.
    void drawPoint(QPainter& painter, std::size_t n, bool dirtyOnly = false);
    // Numbers the distinct factor colours of the layer and empties the colour and sprite tables.
    void tabulateColours();
    // Cells of `cellSize` pixels over the canvas for the repaint, and the layer's index of points
    // by position unless it has one.
    void index(qv::Progress* progress = nullptr);
    // Paints the given points again, with whatever overlaps them, in the picture already made;
    // the whole picture when there are many or the points are lines.
    void repaint(const std::vector<std::size_t>& changed);
    // Gives changed points their new colours where the picture shows them, when the new look
    // covers the same pixels as the one before (`before`, point by point) and every pixel is known
    // to show one point; false when that does not hold and nothing was painted.
    bool recolour(const std::vector<std::size_t>& changed,
                  const std::vector<qv::PointLook>& before);
    // The picture's corner of point n's sprite.
    QPoint spriteCorner(std::size_t n) const;
    // Calls `visit` with every cell that the box from (left, top) to (right, bottom) touches,
    // the box kept within the canvas.
    template <class Visit>
    void forEachCell(double left, double top, double right, double bottom, const Visit& visit)
        const;
    // The same for the square of half-width `reach` around point n.
    template <class Visit>
    void forEachCellNear(std::size_t n, double reach, const Visit& visit) const;
    // Whether a later point shows where point n's sprite would paint (or that is not known).
    bool coveredByLater(std::size_t n);
    // Copies the pixels [from, to) of `row` of the picture from the sprite run placed with its
    // corner at `corner`, noting `owner` as the point they show.
    void copySpan(const QImage& sprite,
                  QPoint corner,
                  const SpriteRuns::Run& run,
                  int row,
                  int from,
                  int to,
                  std::uint32_t owner);

    qv::PointLayer layer_;
    QSizeF canvas_;
    QImage picture_;
    QRgb* pixels_ = nullptr;  // the picture's pixels, taken at the start of each drawing
    bool rendering_ = false;
    bool pictureValid_ = false;
    // A few hundred factor colours serve every point: per point the number of its colour, per
    // look and colour number the colours and the sprite, made when first needed.
    std::vector<std::uint16_t> colourNumber_;
    std::vector<qv::Rgb> distinctColours_;
    mutable std::vector<Colours> slotColours_;
    mutable std::vector<std::uint8_t> slotColoured_;
    std::vector<QImage> slotSprites_;
    std::vector<SpriteRuns> slotRuns_;
    // Per pixel of the picture the number of the point it shows, while every point painted had
    // an opaque-or-transparent sprite.
    static constexpr std::uint32_t noOwner = 0xffffffffU;
    std::vector<std::uint32_t> owners_;
    bool ownersValid_ = false;
    static constexpr int cellSize = 16;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<std::uint8_t> cellDirty_;  // cells of the repaint being gathered
};
