#pragma once

#include <cstddef>

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include "app/guidata.h"

class Dialogs;
class OverviewTab;
class QAction;
class QCloseEvent;
class QFrame;
class QMenu;
class QPushButton;
class QTabWidget;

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

    MainWindow(Dialogs& dialogs, const QString& settingsPath, QWidget* parent = nullptr);
    ~MainWindow() override;

    qv::GUIdata& model() { return model_; }
    const qv::GUIdata& model() const { return model_; }

    // Brings every widget state (menu entries, buttons, tab visibility, entry texts) in line with
    // the model. Runs after every operation.
    void refreshFromModel();

    QTabWidget* tabs() const { return tabs_; }

    // The flows behind the buttons and the menu.
    void protocolwork();
    void makenewprotocol();
    void resetspread();
    void protocolreset();
    void aboutwin();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void initmenu();
    void widgets();
    QAction* addFileAction(const QString& text,
                           const QString& objectName,
                           void (MainWindow::*flow)());
    void bindEntries();
    void removeCableTabs();
    // Asks "Save Protocol Data" when the protocol was modified and saves on Yes. Returns false
    // when the question was closed without an answer and the reset is to be abandoned.
    bool offerToSaveProtocol();

    // The flows and views that later parts of the program fill in (mainwindowhooks.cpp).
    void openProtocolFileFlow();
    void openSpreadFileFlow();
    void appendProtocolFlow();
    void saveProtocolFileFlow();
    void saveSpreadFileFlow();
    void linkSpreadFilesFlow();
    void createProtocolView();
    void removeProtocolView();
    void transferVisualToDataset();
    void resetLayoutView();
    std::size_t protocolViewConfigurationCount() const;

    Dialogs& dialogs_;
    qv::GUIdata model_;

    QMenu* fileMenu_ = nullptr;
    QAction* openProtocolAction_ = nullptr;
    QAction* openSpreadAction_ = nullptr;
    QAction* appendProtocolAction_ = nullptr;
    QAction* saveProtocolAction_ = nullptr;
    QAction* saveSpreadAction_ = nullptr;
    QAction* linkSpreadAction_ = nullptr;
    QAction* restartAction_ = nullptr;
    QAction* resetProtocolAction_ = nullptr;
    QAction* exitAction_ = nullptr;
    QAction* aboutAction_ = nullptr;

    QTabWidget* tabs_ = nullptr;
    OverviewTab* overview_ = nullptr;
    QFrame* earthview_ = nullptr;
    QFrame* layout_ = nullptr;
    QFrame* optimize_ = nullptr;
    QPushButton* newprotocol_ = nullptr;
    QPointer<QWidget> protocolView_;
};
