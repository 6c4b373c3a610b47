#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QFrame>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QString>

#include "resolution/sectionresolution.h"
#include "view/pointselection.h"
#include "view/viewcanvases.h"
#include "view/visualmodel.h"

namespace qv {
class GUIdata;
struct PictureSize;
}  // namespace qv

class ElectrodeDistancePanel;
class OptionFrame;
class QAction;
class QLabel;
class QMenu;
class QPainter;
class QPushButton;
class QScrollArea;
class ViewCanvas;
class ViewFrame;

// The protocol design view: the content of the "Pseudosection View" tab while a protocol is
// worked on. It owns its model (`qv::VisualModel`) and its widgets, reads the spread and the
// dataset of the main window's state, and tells the main window through signals what only the
// main window can do (statistics, taking the view into the dataset, saving, the electrode
// distance).
//
// Later features attach through the signals of the "extension" block and the accessors: the
// generation dialog answers `arrayChosen` and draws into `frameOf(...)`, custom patterns answer
// the strip and box clicks, the channel search adds entries through `selectionMenuOpening`, and
// the movie controls go into `optionBar()` on `finalized`.
class Visual : public QFrame {
    Q_OBJECT
public:
    // Shows a pop-up menu at a screen point and returns the chosen entry (none when closed).
    using MenuPresenter = std::function<QAction*(QMenu& menu, const QPoint& globalPoint)>;

    // With `built`, the views are taken from that model, built beforehand for the spread and the
    // dataset (`VisualModel::buildFromDataset`). Nothing is drawn until `drawInPlace`.
    Visual(qv::GUIdata& master, QWidget* parent = nullptr, qv::VisualModel* built = nullptr);
    ~Visual() override;

    qv::VisualModel& model() { return model_; }
    const qv::VisualModel& model() const { return model_; }

    // --- Life cycle ---------------------------------------------------------------------------
    // Switches to the view chosen in the "Showing" box.
    void updateview();
    // Sizes every view to the room the view area has and redraws the view on screen.
    void resizevisual();
    // Once the view stands in its place: lays it out and draws it, once, at that size.
    void drawInPlace();
    // Full rebuild from the dataset (`newconfigurations` false) or, after points were added or
    // removed, of the current view with the statistics rewritten.
    void reset(bool newconfigurations = false);
    void initializedata(bool newconfigurations = false);
    // The arrays generated only with limits ("Multiple Gradient", "All Combinations") open with
    // two reference configurations pending: the view is drawn to their extent and shows their
    // factor range.
    void extendToReferences();
    // A full rebuild that takes the views of a model built beforehand for this spread and the
    // main window's dataset (`VisualModel::buildFromDataset`) instead of building them.
    void adoptViews(qv::VisualModel built);
    // "Finalize Data Generation": generation ends and the dataset is taken from the view.
    void finalizedata();
    // The option bar as the model's finalising stands after an undo or redo: the generation
    // controls, or the movie controls.
    void showFinalized();
    // The movie of the finalised protocol is playing.
    bool movieRunning() const;
    void disablevisualwidgets();
    void enablevisualwidgets();
    bool visualenabled() const { return visualenabled_; }
    // The slider's electrode distance: every displayed metre value follows it.
    void updatespeardistance(double distance);

    // --- Status line ----------------------------------------------------------------------------
    // The "Resolution" overlay: the section below the surface electrodes coloured by the relative
    // resolution of the protocol as it stands, under the surface view's points, with its colour
    // bar and the mean in the status line.
    void showResolution(bool shown);
    QPushButton* resolutionButton() const { return resolutionbutton_; }

    void setStatus(const QString& text);
    QString status() const;

    // --- Drawing ------------------------------------------------------------------------------
    // Data points, electrodes and axes of the current view (or of `view`) drawn anew. The pending
    // points are drawn by whoever made them (`drawPending`).
    void drawview(const qv::ViewAddress& view);
    void drawpoints(const qv::ViewAddress& view);
    void drawelectrodes(const qv::ViewAddress& view);
    void drawaxes(const qv::ViewAddress& view);
    void drawc2p2();
    // The pending configurations (`databuild`) of the current view (`drawdatabuild`):
    // `shadeorig` shades the stored points grey, `grayout` fills them black; the stored points and
    // the axes are drawn again when the bounds changed or `forceredraw` is set.
    struct PendingDrawing {
        bool shadeorig = false;
        bool drawpoints = true;
        bool forceredraw = false;
        bool updatetempcoords = false;
        bool grayout = false;
    };
    void drawPending(const PendingDrawing& how);
    void clearPending();
    // The sizes the views are drawn at.
    qv::ViewArea area() const;

    // --- Pictures -----------------------------------------------------------------------------
    // The current view as a picture of the given size: its canvases laid out as on the screen,
    // each painted from its display list drawn anew at the picture's area, the data points in
    // their factor colours. What the screen shows over them for the moment (a selection, pending
    // points, the movie's progress) is left out; the view itself is not changed.
    void paintPicture(QPainter& painter, const qv::PictureSize& size) const;

    // --- Selection ----------------------------------------------------------------------------
    void activatedatapoint(int number, bool nospecialselect = false);
    void deactivatedatapoint(bool force = false, bool deactivateall = false);
    void highestfactorselect();
    // Removes the listed points (`dataneighbours`), rebuilds the view and rewrites the statistics.
    void removeSelection();
    // Highlights gone, nothing selected.
    void clearSelection();
    const qv::PointSelection& selection() const { return selection_; }
    // Whether the selection shows the points with the current electrodes of the clicked one.
    bool sameTxModeShown() const;

    void setMenuPresenter(MenuPresenter presenter) { presenter_ = std::move(presenter); }

    // --- Widgets ------------------------------------------------------------------------------
    OptionFrame* optionBar() const { return optionframe_; }
    ElectrodeDistancePanel* distancePanel() const { return electrodelenframe_; }
    QLabel* statusLabel() const { return textbox_; }
    ViewFrame* frameOf(const qv::ViewAddress& view) const;
    ViewFrame* currentFrame() const { return frameOf(model_.curshow); }
    QString currentEntry() const;

Q_SIGNALS:
    // The view's configurations changed (points added or removed): the statistics follow.
    void configurationsChanged();
    void saveRequested();
    // The dataset is to be taken from the view (finalising).
    void finalizeRequested();
    void distanceMoved(double distance);

    // --- Extension ----------------------------------------------------------------------------
    // An array of the selector was chosen ("Custom Pattern" included, the empty entry not).
    void arrayChosen(const QString& name);
    // The current view changed; pending work of the previous one is gone.
    void viewSwitched(const qv::ViewAddress& view);
    // A view's points and electrodes were drawn anew (a resize, a rebuild): what was laid over
    // them (strip colours, pending points) is to be laid again.
    void viewDrawn(const qv::ViewAddress& view);
    // A click on an electrode of a strip of the current view: `electrode` is its index in the
    // view's position list (in a pair view the left strip holds the first entries), `tags` the
    // tags of its strip item.
    void electrodeClicked(const qv::ViewAddress& view,
                          std::size_t electrode,
                          const QStringList& tags,
                          Qt::MouseButton button);
    // A click on the C2 (`c2` true) or the P2 box.
    void remoteBoxClicked(bool c2, Qt::MouseButton button);
    // An entry of the selection menu that the view does not handle itself (the channel-optimised
    // entries of the same-current-electrodes mode) was chosen; the selection stays as it is.
    void selectionEntryChosen(const QString& entry);
    // Generation has ended; the movie controls may be added to the option bar.
    void finalized();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Marks a drawing in progress: a resize that arrives meanwhile waits for its end.
    class DrawingGuard {
    public:
        explicit DrawingGuard(Visual& visual);
        ~DrawingGuard();
        DrawingGuard(const DrawingGuard&) = delete;
        DrawingGuard& operator=(const DrawingGuard&) = delete;

    private:
        Visual& visual_;
        bool outermost_;
    };

    void buildWidgets();
    void drawColourBar();
    void connectCanvases(ViewFrame* frame);
    void chooseArray(const QString& name);
    void showFactorRange();
    void unpackcurshow();
    void resetViews(bool newconfigurations, qv::VisualModel* built);
    void initializeViews(bool newconfigurations, qv::VisualModel* built);
    void scheduleResize();
    void setControlsEnabled(bool enabled);
    void fitOptionBar();

    // Pointer events of the canvases.
    void pointPressed(ViewFrame* frame, QPointF point, QPoint global, Qt::MouseButton button);
    void pointDragged(ViewFrame* frame, QPointF point);
    void pointReleased(ViewFrame* frame, QPointF point, QPoint global, Qt::MouseButton button);
    void stripPressed(ViewFrame* frame, int side, QPointF point, Qt::MouseButton button);
    void colourBarPressed();
    void initdeletemenu(const QPoint& global);
    void applyHighlight(const qv::Highlight& highlight);

    qv::GUIdata& master_;
    qv::VisualModel model_;

    OptionFrame* optionframe_ = nullptr;
    QScrollArea* optionscroll_ = nullptr;
    QWidget* viewarea_ = nullptr;
    QLabel* textbox_ = nullptr;
    ElectrodeDistancePanel* electrodelenframe_ = nullptr;
    std::vector<ViewFrame*> frames_;  // all views in order

    bool visualenabled_ = true;
    bool resizeinprogress_ = false;
    bool resizeScheduled_ = false;
    bool drawing_ = false;
    bool resizeAfterDrawing_ = false;
    bool drawingDeferred_ = true;  // until the view stands in its place
    QSize drawnArea_;              // the view area's size the canvases were last given

    void drawResolution();
    QPushButton* resolutionbutton_ = nullptr;
    bool resolutionShown_ = false;
    // The resolution last computed, and the surface configurations it was computed for.
    std::optional<qv::SectionResolution> resolution_;
    qv::ConfigurationList resolutionConfigs_;

    qv::PointSelection selection_;
    QPointF bandStart_;
    QPointF bandEnd_;
    bool bandActive_ = false;
    MenuPresenter presenter_;
};
