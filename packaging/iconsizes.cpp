// Writes the program's icon in the sizes of the desktop's icon theme:
//   iconsizes <picture> <folder> <size>...  gives <folder>/<size>x<size>/apps/qv-protocol-tool.png
#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

// Each size after the folder gives one PNG; the first size that cannot be made or written ends the
// run with status 1, and the icons already written stay in place.
int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: iconsizes <picture> <folder> <size>...\n");
        return 2;
    }
    const QImage picture(QString::fromLocal8Bit(argv[1]));
    if (picture.isNull()) {
        std::fprintf(stderr, "iconsizes: cannot read %s\n", argv[1]);
        return 1;
    }
    for (int k = 3; k < argc; ++k) {
        // toInt gives 0 for text that is not a whole number, so such an argument is refused by the
        // size check below together with zero and negative sizes.
        const int size = QByteArray(argv[k]).toInt();
        const QString folder =
            QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        if (size <= 0 || !QDir().mkpath(folder)) {
            std::fprintf(stderr, "iconsizes: cannot make %s\n", qPrintable(folder));
            return 1;
        }
        // KeepAspectRatio keeps the picture's shape: a 512 by 256 picture at size 64 becomes 64 by
        // 32, so only a square picture gives a square icon.
        const QImage scaled = picture.scaled(size, size, Qt::KeepAspectRatio,
                                             Qt::SmoothTransformation);
        if (!scaled.save(folder + QStringLiteral("/qv-protocol-tool.png"), "PNG")) {
            std::fprintf(stderr, "iconsizes: cannot write the %d pixel icon\n", size);
            return 1;
        }
    }
    return 0;
}
