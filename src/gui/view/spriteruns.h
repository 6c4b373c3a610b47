#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QSize>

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

// Calls `visit(run, row, left, right)` for each opaque run of a sprite whose corner lies at
// `corner` on a picture of `size`, with the run's pixels on the picture, [left, right) of `row`,
// clipped to the picture.
template <class Visit>
void forEachPlacedRun(const SpriteRuns& runs, QPoint corner, QSize size, const Visit& visit)
{
    for (const SpriteRuns::Run& run : runs.runs) {
        const int row = corner.y() + run.row;
        if (row < 0 || row >= size.height())
            continue;
        const int left = std::max(corner.x() + run.left, 0);
        const int right = std::min(corner.x() + run.left + run.length, size.width());
        if (left < right)
            visit(run, row, left, right);
    }
}
