#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "app/dialogs.h"
#include "app/guidata.h"
#include "export/measurementexport.h"

namespace qv {
class VisualModel;
}

namespace qv {
class RecoveryFolder;
struct RecoverySet;
struct RecoverySnapshot;
}  // namespace qv

class Autosave;
class CableTabs;
class Layoutclass;
class OptimizeTab;
class OverviewTab;
class QAction;
class QCloseEvent;
class QFrame;
class QMenu;
class QPushButton;
class QTabWidget;
class Visual;
class WorkProgress;

// The main window: the File menu, the notebook with its tabs and the flows that start from them.
// It owns the application state (`qv::GUIdata`), lets the model decide every rule and shows the
// result through `refreshFromModel`.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Notebook positions of the fixed tabs; the cable tabs follow from `firstCableTab` on.
    static constexpr int overviewTab = 0;
    static constexpr int earthviewTab = 1;
    static constexpr int layoutTab = 2;
    static constexpr int optimizeTab = 3;
    static constexpr int firstCableTab = 4;

    // `settingsPath`: the settings file, beside which the window keeps its size, position and
    // last tab; `formerSettingsPath`: an older settings file whose directory carries over once.
    MainWindow(Dialogs& dialogs,
               const QString& settingsPath,
               const QString& formerSettingsPath = {},
               QWidget* parent = nullptr);
    ~MainWindow() override;

    qv::GUIdata& model() { return model_; }
    const qv::GUIdata& model() const { return model_; }

    // Brings every widget state (menu entries, buttons, tab visibility, entry texts) in line with
    // the model. Runs after every operation.
    void refreshFromModel();

    QTabWidget* tabs() const { return tabs_; }
    // The protocol design view while a protocol is worked on; none otherwise.
    Visual* protocolView() const;
    // The Surface Layout tab's view.
    Layoutclass* layoutView() const { return layoutclass_; }

    // The flows behind the buttons and the menu.
    void protocolwork();
    void makenewprotocol();
    // Both resets return false when their question was closed and nothing was reset.
    bool resetspread();
    bool protocolreset();
    void aboutwin();

    // The protocol statistics (statisticsflows.cpp). `updatestats` is the command of the
    // channel-count buttons: with a protocol design view it recounts and recomputes the times.
    void updatestats();
    // Recounts injections and data points from the design view's surface configurations.
    void writemasterstats();
    // Recomputes the two execution times from the timing entries and the injection count.
    void computetimings();

    // The electrode-distance slider moved: the spread keeps the distance and, while the design
    // view exists, its displayed metres follow.
    void updatespeardistance(double distance);

    // Recovery of unsaved work (recoveryflows.cpp): offers the work that programs which ended
    // abnormally left under `root`, then keeps this window's unsaved work there, `delay` after
    // its last change. Without it the window keeps nothing.
    void startRecovery(const QString& root, std::chrono::milliseconds delay);
    Autosave* autosave() const { return autosave_; }

Q_SIGNALS:
    // A new design view exists; features that draw into it connect to it here.
    void protocolViewCreated(Visual* view);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void initmenu();
    // The Edit menu (editflows.cpp).
    void initeditmenu();
    void refreshEditMenu();
    qv::EditMenuState editMenuState() const;
    void undoFlow();
    void redoFlow();
    // Undoes (or redoes) the next action; the views follow it.
    void runEdit(bool undo);
    // After a protocol was put back as a whole: the design view removed, made from the model
    // handed over or drawn anew, the optimisation lists and the statistics.
    void showEditedProtocol(qv::EditTarget& target);
    void widgets();
    QAction* addFileAction(const QString& text,
                           const QString& objectName,
                           std::function<void()> flow);
    QAction* addMenuAction(QMenu* menu,
                           const QString& text,
                           const QString& objectName,
                           std::function<void()> flow);
    void bindEntries();
    void refreshOnce();
    void bindStatistics();
    // Asks "Save Protocol Data" when the protocol was modified and saves on Yes. Returns false
    // when the question was closed without an answer and the reset is to be abandoned.
    bool offerToSaveProtocol();

    // Spread files (spreadfileflows.cpp). Saving returns whether a file was written.
    void openSpreadFileFlow();
    // The text of a Spread file, read from `path`, becomes the spread of the freshly reset
    // window; false with the reason, nothing changed, when it is not a Spread file.
    bool takeSpreadText(const std::string& bytes, const std::string& path, std::string& reason);
    bool saveSpreadFileFlow();
    // Protocol files (protocolfileflows.cpp).
    void openxml(bool doappend);
    // A read Protocol file becomes the protocol, or is appended to it: the split and the design
    // view are built under `progress` (from its read share on), aside, then taken at once. False,
    // nothing changed, when "Cancel" was pressed.
    bool takeProtocolContent(qv::ProtocolFileContent content,
                             bool doappend,
                             WorkProgress& progress);
    void appendprotocol();
    // "Import Measurements...": measurements of another tool become the protocol.
    void importMeasurementsFlow();
    // Writes the dataset as a Protocol file; nothing while no protocol design view exists.
    void saveprotocol();
    // "Save Protocol File": the view's configurations first, then the file.
    void saveProtocolFromMenu();
    void linkSpreadFilesFlow();
    bool writeOrReport(const QString& path, const std::string& bytes);
    void reportWriteFailure(const QString& path, const QString& reason);

    // Recovery (recoveryflows.cpp).
    void offerRecovery(const QString& root);
    // Opens the files of a set as the work; false with the reason when they cannot be opened.
    bool takeRecoverySet(qv::RecoverySet set, std::string& reason);
    // A recovery folder that cannot be read is renamed where it is never offered again, and the
    // user is told where.
    void setAsideRecovery(qv::RecoveryFolder& folder, const QString& reason);
    // A computation serves events from inside itself, or a dialog waits for an answer.
    bool computationRuns() const;
    void takeRecoverySnapshot(qv::RecoverySnapshot& snapshot);

    // File -> Export (exportflows.cpp).
    void initexportmenu();
    void refreshExportMenu();
    // The current view of the design view as a PNG, SVG or PDF picture.
    void exportPictureFlow();
    // The protocol's measurements as CSV or in the unified data format.
    void exportMeasurementsFlow(qv::ExportFormat format);

    // The flows and views that later parts of the program fill in (mainwindowhooks.cpp).
    // With `built`, the view takes the views of that model, built beforehand for the spread and
    // the dataset, instead of building them.
    void createProtocolView(qv::VisualModel* built = nullptr);
    // The protocol design view loads the dataset again after a Protocol file was opened.
    void reloadProtocolView(qv::VisualModel* built = nullptr);
    int protocolViewArrayCode() const;
    void setProtocolViewArrayCode(int arraycode);
    // A dataset just taken from a file: the optimisation lists, the design view (made or loaded
    // again) on its tab with the file's array code if it has one, and the statistics. `built`:
    // the design view's model built aside for the dataset, already split.
    void showTakenProtocol(std::optional<int> arraycode, qv::VisualModel* built = nullptr);
    // The electrode ids of the design view's usable surface electrodes.
    std::vector<int> protocolViewElectrodeIds() const;
    // The dataset changed: split it into start and end part and refresh the optimisation lists.
    void datasetChanged();
    // The dataset was split already: the optimisation lists follow.
    void datasetShown();

    // While a long piece of work serves the window's events, the menu and the tabs' contents are
    // disabled and the window does not close; the tabs can still be looked at.
    class WindowBusy {
    public:
        explicit WindowBusy(MainWindow& window);
        ~WindowBusy();
        WindowBusy(const WindowBusy&) = delete;
        WindowBusy& operator=(const WindowBusy&) = delete;

    private:
        MainWindow& window_;
        std::vector<QPointer<QWidget>> disabled_;
    };
    bool busy_ = false;
    void refreshStatistics();
    // The design view's model, once the design view exists.
    const qv::VisualModel* protocolViewModel() const;
    // The cable tabs and the layout picture follow the spread.
    void spreadStructureChanged(bool freshopen);
    void removeProtocolView();
    // Removes the design view and hands over its model, for the step that can bring it back.
    std::shared_ptr<qv::VisualModel> removeProtocolViewKeepingModel();
    void transferVisualToDataset();
    void resetLayoutView();
    // Builds the Surface Layout tab's view once the window's widgets exist.
    void createLayoutView();
    std::size_t protocolViewConfigurationCount() const;

    Dialogs& dialogs_;
    qv::GUIdata model_;
    QString windowStatePath_;

    QMenu* fileMenu_ = nullptr;
    QAction* openProtocolAction_ = nullptr;
    QAction* openSpreadAction_ = nullptr;
    QAction* appendProtocolAction_ = nullptr;
    QAction* importMeasurementsAction_ = nullptr;
    QAction* saveProtocolAction_ = nullptr;
    QAction* saveSpreadAction_ = nullptr;
    QAction* linkSpreadAction_ = nullptr;
    QMenu* exportMenu_ = nullptr;
    QAction* exportCsvAction_ = nullptr;
    QAction* exportUnifiedAction_ = nullptr;
    QAction* exportPictureAction_ = nullptr;
    QAction* restartAction_ = nullptr;
    QAction* resetProtocolAction_ = nullptr;
    QAction* exitAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;

    QTabWidget* tabs_ = nullptr;
    OverviewTab* overview_ = nullptr;
    QFrame* earthview_ = nullptr;
    QFrame* layout_ = nullptr;
    Layoutclass* layoutclass_ = nullptr;
    CableTabs* cableTabs_ = nullptr;
    OptimizeTab* optimize_ = nullptr;
    QPushButton* newprotocol_ = nullptr;
    QPointer<Visual> protocolView_;
    int pendingArrayCode_ = -1;
    // The format and size of the last picture export, offered again.
    std::optional<PictureChoice> pictureChoice_;
    bool refreshing_ = false;
    bool refreshAgain_ = false;
    Autosave* autosave_ = nullptr;
};
