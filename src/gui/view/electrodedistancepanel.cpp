/*
 * Builds the column beside the design view: optional C2 and P2 boxes, a painted caption turned on
 * its side, a distance label and a vertical slider. The slider holds the distance in tenths of a
 * metre (stepsPerMetre), so 1 to 300 means 0.1 to 30.0 m. A move by the user updates the label and
 * emits distanceMoved. showDistance sets the slider with its signals blocked, so only the label
 * changes.
 */
#include "view/electrodedistancepanel.h"

#include <cmath>

#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "common/numbertext.h"
#include "view/viewcanvas.h"

namespace {

// "Electrode distance (m)" turned to read upwards, its start at (16, 1) of a 20 x 150 field.
class TurnedCaption : public QWidget {
public:
    TurnedCaption()
    {
        setObjectName(QStringLiteral("electrodelencaption"));
        // The fixed size fits the painted text, which is not laid out by the layout.
        setFixedSize(20, 150);
    }
    static QString text() { return QStringLiteral("Electrode distance (m)"); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0xda, 0xda, 0xda));
        // Turned by 270 degrees the text reads downwards, its north-west corner at the anchor and
        // its body to the left of it.
        painter.translate(16, 1);
        painter.rotate(90);
        painter.setPen(Qt::black);
        // The text sits one ascent below the turned origin, so its top, not its baseline, meets
        // the anchor.
        painter.drawText(QPointF(0, painter.fontMetrics().ascent()), text());
    }
};

QString distanceText(double distance)
{
    return QString::fromStdString(qv::formatReal(distance));
}

}  // namespace

ElectrodeDistancePanel::ElectrodeDistancePanel(bool remotec2, bool remotep2, double distance,
                                               QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("electrodelenframe"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    if (remotec2) {
        column->addWidget(new QLabel(QStringLiteral("C2")), 0, Qt::AlignHCenter);
        c2canvas_ = new ViewCanvas(QStringLiteral("c2canvas"), Qt::black);
        c2canvas_->setCanvasSize(25, 16);
        column->addWidget(c2canvas_, 0, Qt::AlignHCenter);
    }
    if (remotep2) {
        column->addWidget(new QLabel(QStringLiteral("P2")), 0, Qt::AlignHCenter);
        p2canvas_ = new ViewCanvas(QStringLiteral("p2canvas"), Qt::black);
        p2canvas_->setCanvasSize(25, 16);
        column->addWidget(p2canvas_, 0, Qt::AlignHCenter);
    }
    column->addWidget(new TurnedCaption, 0, Qt::AlignHCenter);

    value_ = new QLabel;
    value_->setObjectName(QStringLiteral("electrodelenvalue"));
    column->addWidget(value_, 0, Qt::AlignHCenter);
    electrodelenwidget_ = new QSlider(Qt::Vertical);
    electrodelenwidget_->setObjectName(QStringLiteral("electrodelenwidget"));
    // 1 to 300 steps give 0.1 to 30.0 m; a page step is one metre.
    electrodelenwidget_->setRange(1, 30 * stepsPerMetre);
    electrodelenwidget_->setSingleStep(1);
    electrodelenwidget_->setPageStep(stepsPerMetre);
    // The smallest distance at the top, as the values read downwards.
    electrodelenwidget_->setInvertedAppearance(true);
    // Keys and the wheel follow the inverted direction as well.
    electrodelenwidget_->setInvertedControls(true);
    electrodelenwidget_->setFixedHeight(300);
    column->addWidget(electrodelenwidget_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    showDistance(distance);

    // The label and the signal both use the slider's value read back, so they agree to the tenth.
    connect(electrodelenwidget_, &QSlider::valueChanged, this, [this] {
        value_->setText(distanceText(this->distance()));
        Q_EMIT distanceMoved(this->distance());
    });
}

double ElectrodeDistancePanel::distance() const
{
    // For example, a slider value of 25 gives 2.5 m.
    return electrodelenwidget_->value() / static_cast<double>(stepsPerMetre);
}

void ElectrodeDistancePanel::showDistance(double distance)
{
    const QSignalBlocker quiet(electrodelenwidget_);
    // The distance is rounded to the nearest step, so 2.46 m becomes 25 and reads back as 2.5 m;
    // QSlider clamps values outside 1 to 300.
    electrodelenwidget_->setValue(static_cast<int>(std::lround(distance * stepsPerMetre)));
    value_->setText(distanceText(this->distance()));
}
