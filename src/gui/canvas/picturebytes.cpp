#include "canvas/picturebytes.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

namespace {

bool finish(QPainter& painter, QBuffer& buffer, std::string& bytes, QString& error)
{
    if (!painter.end()) {
        error = QStringLiteral("The picture could not be drawn.");
        return false;
    }
    bytes.assign(buffer.data().constData(), static_cast<std::size_t>(buffer.data().size()));
    return true;
}

bool pngBytes(qv::PictureSize size, const PicturePainter& paint, std::string& bytes, QString& error)
{
    QImage image(size.width, size.height, QImage::Format_RGB32);
    if (image.isNull()) {
        error = QStringLiteral("There is not enough memory for a picture of %1 x %2 pixels.")
                    .arg(size.width)
                    .arg(size.height);
        return false;
    }
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        paint(painter);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        error = writer.errorString();
        return false;
    }
    bytes.assign(buffer.data().constData(), static_cast<std::size_t>(buffer.data().size()));
    return true;
}

bool svgBytes(qv::PictureSize size,
              const QString& title,
              const PicturePainter& paint,
              std::string& bytes,
              QString& error)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    // Browsers and drawing programs count 96 pixels to the inch: the drawing opens at the chosen
    // size in pixels.
    generator.setResolution(96);
    generator.setSize(QSize(size.width, size.height));
    generator.setViewBox(QRect(0, 0, size.width, size.height));
    generator.setTitle(title);
    QPainter painter;
    if (!painter.begin(&generator)) {
        error = QStringLiteral("The SVG drawing could not be started.");
        return false;
    }
    paint(painter);
    return finish(painter, buffer, bytes, error);
}

bool pdfBytes(qv::PictureSize size,
              const QString& title,
              const PicturePainter& paint,
              std::string& bytes,
              QString& error)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Ohmlyn QV Protocol Tool"));
    // One point per pixel, no margins: the page is the picture.
    writer.setResolution(72);
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(size.width, size.height), QPageSize::Point,
                                               QString(), QPageSize::ExactMatch),
                                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&writer)) {
        error = QStringLiteral("The PDF document could not be started.");
        return false;
    }
    paint(painter);
    return finish(painter, buffer, bytes, error);
}

}  // namespace

bool pictureBytes(qv::PictureFormat format,
                  qv::PictureSize size,
                  const QString& title,
                  const PicturePainter& paint,
                  std::string& bytes,
                  QString& error)
{
    switch (format) {
        case qv::PictureFormat::Png:
            return pngBytes(size, paint, bytes, error);
        case qv::PictureFormat::Svg:
            return svgBytes(size, title, paint, bytes, error);
        case qv::PictureFormat::Pdf:
            return pdfBytes(size, title, paint, bytes, error);
    }
    error = QStringLiteral("Unknown picture format.");
    return false;
}
