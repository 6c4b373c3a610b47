#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <QImage>

// A point's picture as runs of opaque pixels along its rows. A sprite whose pixels are all either
// opaque or fully transparent (an oval drawn without smoothing) is painted by copying its runs:
// the same pixels the toolkit's "source over" gives, at a fraction of the cost, and every pixel
// of the picture then shows exactly one point.
struct SpriteRuns {
    struct Run {
        int row = 0;
        int left = 0;
        int length = 0;
        bool operator==(const Run&) const = default;
    };
    std::vector<Run> runs;
    // Every pixel opaque or transparent: only then can the runs stand for the sprite.
    bool binary = false;

    static SpriteRuns of(const QImage& sprite);
};

// Copies the runs of `sprite` into the picture's pixels (rows of `width`, `height` rows) with
// the sprite's corner at (x, y), clipped to the picture, and notes `owner` as the point shown at
// each pixel copied. `keep(left, right, row, copy)` calls `copy(from, to)` for each part of the
// row's pixels [left, right) that may be painted (a clip region).
template <class Keep>
void copyRuns(const SpriteRuns& runs,
              const QImage& sprite,
              int x,
              int y,
              QRgb* pixels,
              int width,
              int height,
              std::uint32_t* owners,
              std::uint32_t owner,
              const Keep& keep)
{
    for (const SpriteRuns::Run& run : runs.runs) {
        const int row = y + run.row;
        if (row < 0 || row >= height)
            continue;
        int left = std::max(x + run.left, 0);
        int right = std::min(x + run.left + run.length, width);
        if (left >= right)
            continue;
        keep(left, right, row, [&](int from, int to) {
            const auto* source =
                reinterpret_cast<const QRgb*>(sprite.constScanLine(run.row)) + (from - x);
            QRgb* target = pixels + static_cast<std::size_t>(row) * width + from;
            std::uint32_t* owned = owners + static_cast<std::size_t>(row) * width + from;
            for (int k = 0; k < to - from; ++k) {
                target[k] = source[k];
                owned[k] = owner;
            }
        });
    }
}
