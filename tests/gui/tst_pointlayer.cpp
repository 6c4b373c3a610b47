// The point layer changes its picture in place (points drawn further, looks changed); the picture
// must then be exactly what painting the whole layer afresh gives, also where points overlap and
// where a point comes to lie under points drawn after it.

#include <QImage>
#include <QPainter>
#include <QTest>

#include <random>

#include "view/pointlayeritem.h"

namespace {

constexpr QSize canvas(120, 60);

// 600 points crowded onto a small canvas: many overlap, every tenth lies exactly on another.
qv::PointLayer crowdedLayer()
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(0, canvas.width()), y(0, canvas.height());
    qv::PointLayer layer;
    layer.resize(600);
    for (std::size_t n = 0; n < layer.size(); ++n) {
        layer.from[n] = n % 10 == 9 ? layer.from[n / 2] : qv::CanvasPoint{x(random), y(random)};
        layer.factorColour[n] = qv::factorcolour(static_cast<double>(n % 7) / 6.0);
        layer.look[n] = qv::PointLook::Plain;
        layer.drawn[n] = 0;
    }
    return layer;
}

QImage painted(PointLayerItem& item)
{
    QImage image(canvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    item.paint(&painter, nullptr, nullptr);
    return image;
}

QImage paintedAfresh(const qv::PointLayer& layer)
{
    PointLayerItem fresh;
    fresh.setLayer(layer, QSizeF(canvas));
    return painted(fresh);
}

// Every drawn point's oval painted by the toolkit itself, in number order, each placed on whole
// pixels as the layer places it.
QImage paintedByToolkit(const qv::PointLayer& layer)
{
    QImage image(canvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const double r = layer.radius;
    for (std::size_t n = 0; n < layer.size(); ++n) {
        if (!layer.drawn[n])
            continue;
        painter.setPen(QPen(QColor::fromRgba(PointLayerItem::rgbOf(layer.outlineOf(n))), 1.0));
        painter.setBrush(QColor::fromRgba(PointLayerItem::rgbOf(layer.fillOf(n))));
        painter.drawEllipse(QRectF(std::round(layer.from[n].x - r - 1) + 1,
                                   std::round(layer.from[n].y - r - 1) + 1, 2 * r, 2 * r));
    }
    return image;
}

}  // namespace

class PointLayerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void drawingFurtherPointsGivesTheWholePicture_data()
    {
        QTest::addColumn<int>("firstDrawn");
        QTest::addColumn<int>("stride");
        QTest::newRow("later points over earlier ones") << 300 << 1;
        QTest::newRow("points under later ones") << 0 << 2;
        QTest::newRow("scattered, coinciding ones included") << 0 << 7;
    }

    void drawingFurtherPointsGivesTheWholePicture()
    {
        QFETCH(int, firstDrawn);
        QFETCH(int, stride);
        qv::PointLayer layer = crowdedLayer();
        // Drawn at first: with stride 1 the points before `firstDrawn`, otherwise all but every
        // stride-th point; the movie then draws the others 25 numbers at a time.
        for (std::size_t n = 0; n < layer.size(); ++n)
            layer.drawn[n] = stride == 1 ? n < static_cast<std::size_t>(firstDrawn)
                                         : n % static_cast<std::size_t>(stride) != 0;
        PointLayerItem item;
        item.setLayer(layer, QSizeF(canvas));
        painted(item);

        // A highlighted point among those drawn again comes back to its factor colour.
        item.setLook(1, qv::PointLook::Highlighted);
        for (std::size_t start = 0; start < layer.size(); start += 25) {
            std::vector<std::size_t> step{1};
            for (std::size_t n = start; n < start + 25 && n < layer.size(); ++n)
                if (stride == 1 ? n >= static_cast<std::size_t>(firstDrawn)
                                : n % static_cast<std::size_t>(stride) == 0)
                    step.push_back(n);
            item.drawMore(step);
            QCOMPARE(painted(item), paintedAfresh(item.layer()));
        }
    }

    void changedLooksGiveTheWholePicture()
    {
        qv::PointLayer layer = crowdedLayer();
        std::fill(layer.drawn.begin(), layer.drawn.end(), 1);
        PointLayerItem item;
        item.setLayer(layer, QSizeF(canvas));
        painted(item);
        for (const std::size_t n : {0, 9, 4, 599, 300}) {
            item.setLook(n, qv::PointLook::Selected);
            QCOMPARE(painted(item), paintedAfresh(item.layer()));
        }
    }

    void pictureIsTheToolkitsOvalsInOrder()
    {
        qv::PointLayer layer = crowdedLayer();
        for (std::size_t n = 0; n < layer.size(); ++n) {
            layer.drawn[n] = n % 5 != 0;
            layer.look[n] = static_cast<qv::PointLook>(n % qv::lookCount);
        }
        PointLayerItem item;
        item.setLayer(layer, QSizeF(canvas));
        QCOMPARE(painted(item), paintedByToolkit(layer));
    }

    // Selections that change many points at once, overlapping ones among them: a wide highlight,
    // another that takes part of it back and adds more, then everything restored.
    void largeHighlightsGiveTheWholePicture()
    {
        qv::PointLayer layer = crowdedLayer();
        std::fill(layer.drawn.begin(), layer.drawn.end(), 1);
        PointLayerItem item;
        item.setLayer(layer, QSizeF(canvas));
        painted(item);
        qv::Highlight wide;
        for (int n = 0; n < 600; n += 3)
            wide.highlighted.push_back(n);
        wide.selected = 9;
        qv::Highlight shifted;
        shifted.restore = wide.highlighted;
        shifted.restore.push_back(9);
        for (int n = 1; n < 600; n += 4)
            shifted.highlighted.push_back(n);
        shifted.selected = 598;
        qv::Highlight none;
        none.restoreAll = true;
        for (const qv::Highlight* highlight : {&wide, &shifted, &none}) {
            item.applyHighlight(*highlight);
            const QImage now = painted(item);
            QCOMPARE(now, paintedAfresh(item.layer()));
            QCOMPARE(now, paintedByToolkit(item.layer()));
        }
    }
};

QTEST_MAIN(PointLayerTest)
#include "tst_pointlayer.moc"
