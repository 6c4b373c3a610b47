#pragma once

#include <QTimer>
#include <QWidget>

#include "view/movieview.h"

namespace qv {
class GUIdata;
}

class QLabel;
class QPushButton;
class QSlider;
class Visual;

// The movie view of a finalised protocol, at the right end of the design view's option bar: the
// "#Tx:" label, the slider over the current injections (step n shows the data points of the first
// n injections) and the button that plays them all. Playing steps on a timer, one step each 0.2
// seconds, so the window answers between steps; moving the slider by hand while playing shows the
// chosen step and playing goes on from its own count.
class MovieControls : public QWidget {
    Q_OBJECT
public:
    MovieControls(Visual& visual, qv::GUIdata& master, QWidget* parent = nullptr);

    QSlider* slider() const { return movieview_; }
    QPushButton* playButton() const { return movieplay_; }
    bool movierunning() const { return movierunning_; }

    // Shows step n (`updatemovieview`).
    void updatemovieview(int n);
    // "Run Movie View" / "Stop Movie View" (`runfullmovie`).
    void runfullmovie();

    static constexpr int stepMilliseconds = 200;

Q_SIGNALS:
    // The movie began or ended playing.
    void runningChanged();

private:
    void playStep();
    void stopPlaying();
    void draw(const qv::MovieStep& step);
    // The step shown, drawn again in full over every view without switching the view.
    void redrawStep();

    Visual& visual_;
    qv::GUIdata& master_;
    qv::MovieView movie_;
    QLabel* movieviewlabel_;
    QSlider* movieview_;
    QPushButton* movieplay_;
    QTimer timer_;
    bool movierunning_ = false;
    int playedSteps_ = 0;
    bool showing_ = false;  // a step is being shown: the views it draws are its own
};
