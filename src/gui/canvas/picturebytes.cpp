/*
 * Writes a picture by routing a caller's painting function to a PNG, SVG or PDF encoder.
 * `WriterDevice` wraps the program's `FileWriter` as a `QIODevice`, so every encoder writes
 * straight to the file. `writePicture` opens the writer and hands the device to the encoder for
 * the format. It then checks the writer's own error before the encoder's result, and calls
 * `commit` only when both succeeded.
 */
#include "canvas/picturebytes.h"

#include <QFile>
#include <QIODevice>
#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "common/filebytes.h"

namespace {

// The file writer as a device the picture encoders write into.
class WriterDevice : public QIODevice {
public:
    // The device opens itself unbuffered, so each encoder write reaches the writer at once. Being
    // sequential tells encoders they cannot seek back.
    explicit WriterDevice(qv::FileWriter& writer) : writer_(writer)
    {
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    // Reading is refused with -1.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        // A failed write returns -1, which Qt treats as an error. The writer keeps its own
        // message, which `writePicture` reads afterwards.
        return writer_.write(std::string_view(data, static_cast<std::size_t>(size))) ? size : -1;
    }

private:
    qv::FileWriter& writer_;
};

bool writePng(qv::PictureSize size, const PicturePainter& paint, QIODevice& device, QString& error)
{
    // RGB32 has no alpha channel. The white fill gives parts the painter leaves untouched a
    // defined colour.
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
    QImageWriter writer(&device, "png");
    if (!writer.write(image)) {
        error = writer.errorString();
        return false;
    }
    return true;
}

bool writeSvg(qv::PictureSize size,
              const QString& title,
              const PicturePainter& paint,
              QIODevice& device,
              QString& error)
{
    QSvgGenerator generator;
    generator.setOutputDevice(&device);
    // Browsers and drawing programs count 96 pixels to the inch: the drawing opens at the chosen
    // size in pixels.
    generator.setResolution(96);
    generator.setSize(QSize(size.width, size.height));
    // A view box equal to the size makes one drawing unit one pixel.
    generator.setViewBox(QRect(0, 0, size.width, size.height));
    generator.setTitle(title);
    QPainter painter;
    if (!painter.begin(&generator)) {
        error = QStringLiteral("The SVG drawing could not be started.");
        return false;
    }
    paint(painter);
    if (!painter.end()) {
        error = QStringLiteral("The picture could not be drawn.");
        return false;
    }
    return true;
}

bool writePdf(qv::PictureSize size,
              const QString& title,
              const PicturePainter& paint,
              QIODevice& device,
              QString& error)
{
    QPdfWriter writer(&device);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Ohmlyn QV Protocol Tool"));
    // One point per pixel, no margins: the page is the picture.
    writer.setResolution(72);
    // `ExactMatch` keeps the page at the picture's size instead of snapping it to the nearest
    // standard paper size.
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(size.width, size.height), QPageSize::Point,
                                               QString(), QPageSize::ExactMatch),
                                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&writer)) {
        error = QStringLiteral("The PDF document could not be started.");
        return false;
    }
    paint(painter);
    // `end` finishes the document. Failure here is reported apart from a failure to begin.
    if (!painter.end()) {
        error = QStringLiteral("The picture could not be drawn.");
        return false;
    }
    return true;
}

}  // namespace

bool writePicture(qv::PictureFormat format,
                  qv::PictureSize size,
                  const QString& title,
                  const PicturePainter& paint,
                  const QString& path,
                  QString& error)
{
    qv::FileWriter writer(QFile::encodeName(path).toStdString());
    // This copies the writer's message into `error` and yields false, so callers can return it
    // directly.
    const auto writerFailed = [&writer, &error] {
        error = QString::fromStdString(writer.error());
        return false;
    };
    if (!writer.open())
        return writerFailed();
    // `device` is declared after `writer`, so it is destroyed first.
    WriterDevice device(writer);
    bool drawn = false;
    switch (format) {
        case qv::PictureFormat::Png:
            drawn = writePng(size, paint, device, error);
            break;
        case qv::PictureFormat::Svg:
            drawn = writeSvg(size, title, paint, device, error);
            break;
        case qv::PictureFormat::Pdf:
            drawn = writePdf(size, title, paint, device, error);
            break;
    }
    // A write the encoder did not notice (the SVG generator does not look) is the writer's.
    if (!writer.error().empty())
        return writerFailed();
    // The encoder has already put its reason into `error`.
    if (!drawn)
        return false;
    // The file is committed only after drawing and writing both succeeded. A failing commit
    // reports the writer's error.
    return writer.commit() || writerFailed();
}
