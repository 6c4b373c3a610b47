/*
 * Turns a premultiplied ARGB32 sprite into opaque runs, row by row. Any other format comes back
 * non-binary with no runs.
 */
#include "view/spriteruns.h"

SpriteRuns SpriteRuns::of(const QImage& sprite)
{
    SpriteRuns result;
    result.binary = sprite.format() == QImage::Format_ARGB32_Premultiplied;
    if (!result.binary)
        return result;
    for (int row = 0; row < sprite.height(); ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(sprite.constScanLine(row));
        for (int column = 0; column < sprite.width();) {
            const int alpha = qAlpha(line[column]);
            // A half-transparent pixel, or a transparent one that still carries colour, would
            // blend under "source over", so copying would differ.
            if ((alpha == 0 && line[column] != 0) || (alpha != 0 && alpha != 255)) {
                result.binary = false;
                result.runs.clear();
                return result;
            }
            if (alpha == 0) {
                ++column;
                continue;
            }
            const int left = column;
            // For example, alphas 0, 255, 255, 0 on row 2 give the run {2, 1, 2}.
            while (column < sprite.width() && qAlpha(line[column]) == 255)
                ++column;
            result.runs.push_back({row, left, column - left});
        }
    }
    return result;
}
