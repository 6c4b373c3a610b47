#pragma once

#include <cstddef>

#include <QObject>
#include <QStringList>

#include "generation/custompattern.h"
#include "view/showlist.h"

class Visual;
namespace qv {
class GUIdata;
}

// Custom patterns clicked on the electrode strips and the remote boxes of the design view: each
// click goes to the pattern model, the status line shows its text, the strips its colours, the
// view its pending configurations, and a finished pattern is added and the view rebuilt.
// Switching the view or choosing an array drops a pattern half clicked. The injections a pattern
// adds to are assigned their channels afresh in the protocol (`master`).
class CustomPatternClicks : public QObject {
    Q_OBJECT
public:
    CustomPatternClicks(Visual& visual, qv::GUIdata& master);

private:
    void electrodeClicked(const qv::ViewAddress& view,
                          std::size_t electrode,
                          Qt::MouseButton button);
    void remoteBoxClicked(bool c2, Qt::MouseButton button);
    void dopattern(const qv::PatternClick& click);
    // Strip colours and pending points of the pattern over the view as it is drawn now.
    void redrawPattern(const qv::ViewAddress& view);
    void showColours(const qv::PatternColours& colours);
    void drawPending();
    void forgetPattern(bool dropPending);

    Visual& visual_;
    qv::GUIdata& master_;
    qv::PatternColours colours_;
    bool redrawing_ = false;
};
