#pragma once

#include <cstddef>
#include <optional>

#include <QObject>
#include <QPointF>
#include <QPointer>

#include "common/displaylist.h"
#include "design/optimizedpoints.h"

namespace qv {
class GUIdata;
}

class QEvent;
class QString;
class ViewCanvas;
class Visual;

// Channel-optimised points of the design view: the selection menu's "Select N-Channel optimized
// point to add to Tx-pair" entries search the potential pairs that fit the selected injection's
// receiver channels, show them as small grey candidates on the current view's canvas, name a
// candidate's geometric factor and light its electrodes while the pointer is on it, and add the
// candidate that is clicked.
class ChannelPointPicker : public QObject {
    Q_OBJECT
public:
    ChannelPointPicker(Visual& visual, qv::GUIdata& master);

    // `optimizepoint`: searches and shows the candidates for the selected injection.
    void optimizepoint(int channels);

    // The candidates shown now; none when no search was made or they are gone.
    const qv::OptimizedPoints* shownCandidates() const;
    // Where candidate k is drawn on the canvas.
    std::optional<QPointF> candidateCentre(std::size_t k) const;

    // The channel count of a selection-menu entry; none for any other entry.
    static std::optional<int> channelsOfEntry(const QString& entry);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool candidatesShown() const;
    // The candidate whose oval holds a canvas point.
    std::optional<std::size_t> candidateUnder(QPointF point) const;
    void showoptielectrodes(std::optional<std::size_t> candidate);
    void addpointtoearth(QPointF point);

    Visual& visual_;
    qv::GUIdata& master_;
    std::optional<qv::OptimizedPoints> points_;
    qv::DisplayList items_;
    QPointer<ViewCanvas> canvas_;
    QPointer<QWidget> viewport_;
    std::optional<std::size_t> hovered_;
};
