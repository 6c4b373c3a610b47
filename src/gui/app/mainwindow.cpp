#include "app/mainwindow.h"
#include "app/modeltext.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/aboutwindow.h"
#include "app/autosave.h"
#include "app/dialogs.h"
#include "app/overviewtab.h"
#include "app/protocolnamesedit.h"
#include "app/protocolreplacement.h"
#include "app/resourcepath.h"
#include "app/spreadedit.h"
#include "app/statisticspanel.h"
#include "app/windowstate.h"
#include "common/settingsfile.h"
#include "ordering/optimizetab.h"
#include "spread/cabletabs.h"
#include "spread/layoutclass.h"
#include "view/generationhookup.h"
#include "view/visual.h"

namespace {

const QString programTitle = QStringLiteral("Ohmlyn QV Protocol Tool");

// The layout and pseudosection canvases take the window's size less this margin.
constexpr int canvasMargin = 180;

// A comfortable first size that still fits on a small screen.
QSize initialWindowSize()
{
    QSize size(1200, 820);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.95);
    return size;
}

QFrame* tabFrame(const QString& objectName)
{
    auto* frame = new QFrame;
    frame->setObjectName(objectName);
    return frame;
}

}  // namespace

MainWindow::MainWindow(Dialogs& dialogs,
                       const QString& settingsPath,
                       const QString& formerSettingsPath,
                       QWidget* parent)
    : QMainWindow(parent),
      dialogs_(dialogs),
      model_(settingsPath.toStdString(), formerSettingsPath.toStdString()),
      windowStatePath_(fromModel(qv::directoryOfPath(settingsPath.toStdString()))
                       + QStringLiteral("/window.ini"))
{
    setWindowTitle(programTitle);
    setWindowIcon(QIcon(resource_path(QStringLiteral("QV-test.png"))));
    // The default font (size 9) is set on the application before this window is built.
    resize(initialWindowSize());
    model_.earthh = height() - canvasMargin;
    model_.earthw = width() - canvasMargin;

    widgets();
    createLayoutView();
    model_.readsettings();
    model_.loadchanneltestlists();
    model_.spread.spreadupdated = false;
    connect(this, &MainWindow::protocolViewCreated, this,
            [this](Visual* view) { connectGenerationDialog(*this, *view); });
    refreshFromModel();
    restoreWindowState(*this, *tabs_, windowStatePath_);
}

MainWindow::~MainWindow()
{
    // Qt destroys the child widgets only after this window's members, the model among them, are
    // gone. The widgets point into the model and call back into this window (a focused entry
    // reports its edit when it loses the focus), so they go first, with nothing they send on the
    // way out reaching either.
    for (QObject* child : findChildren<QObject*>())
        child->blockSignals(true);
    cableTabs_->detachAll();
    delete takeCentralWidget();
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

QAction* MainWindow::addFileAction(const QString& text,
                                   const QString& objectName,
                                   std::function<void()> flow)
{
    return addMenuAction(fileMenu_, text, objectName, std::move(flow));
}

QAction* MainWindow::addMenuAction(QMenu* menu,
                                   const QString& text,
                                   const QString& objectName,
                                   std::function<void()> flow)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(objectName);
    connect(action, &QAction::triggered, this, [this, flow = std::move(flow)] {
        flow();
        refreshFromModel();
    });
    return action;
}

void MainWindow::initmenu()
{
    fileMenu_ = menuBar()->addMenu(QStringLiteral("File"));
    fileMenu_->setObjectName(QStringLiteral("fileMenu"));
    fileMenu_->setTearOffEnabled(false);

    openProtocolAction_ =
        addFileAction(QStringLiteral("Open Protocol File"), QStringLiteral("openProtocolAction"),
                      [this] { openxml(false); });
    openSpreadAction_ =
        addFileAction(QStringLiteral("Open Spread File"), QStringLiteral("openSpreadAction"),
                      [this] { openSpreadFileFlow(); });
    appendProtocolAction_ =
        addFileAction(QStringLiteral("Append Protocol to Current Protocol"),
                      QStringLiteral("appendProtocolAction"), [this] { appendprotocol(); });
    importMeasurementsAction_ = addFileAction(QStringLiteral("Import Measurements..."),
                                              QStringLiteral("importMeasurementsAction"),
                                              [this] { importMeasurementsFlow(); });
    fileMenu_->addSeparator();
    saveProtocolAction_ =
        addFileAction(QStringLiteral("Save Protocol File"), QStringLiteral("saveProtocolAction"),
                      [this] { saveProtocolFromMenu(); });
    saveSpreadAction_ =
        addFileAction(QStringLiteral("Save Spread File"), QStringLiteral("saveSpreadAction"),
                      [this] { saveSpreadFileFlow(); });
    initexportmenu();
    fileMenu_->addSeparator();
    linkSpreadAction_ =
        addFileAction(QStringLiteral("Link Spread Files to Protocol"),
                      QStringLiteral("linkSpreadAction"), [this] { linkSpreadFilesFlow(); });
    fileMenu_->addSeparator();
    restartAction_ = addFileAction(QStringLiteral("Restart Spread and Protocol"),
                                   QStringLiteral("restartAction"), [this] { resetspread(); });
    resetProtocolAction_ =
        addFileAction(QStringLiteral("Reset Protocol"), QStringLiteral("resetProtocolAction"),
                      [this] { protocolreset(); });
    fileMenu_->addSeparator();
    exitAction_ = fileMenu_->addAction(QStringLiteral("Exit"));
    exitAction_->setObjectName(QStringLiteral("exitAction"));
    connect(exitAction_, &QAction::triggered, this, &QWidget::close);

    initeditmenu();
    aboutAction_ = menuBar()->addAction(QStringLiteral("About"));
    aboutAction_->setObjectName(QStringLiteral("aboutAction"));
    connect(aboutAction_, &QAction::triggered, this, &MainWindow::aboutwin);
}

void MainWindow::widgets()
{
    initmenu();

    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("Tabs"));
    setCentralWidget(tabs_);

    overview_ = new OverviewTab;
    earthview_ = tabFrame(QStringLiteral("Earthview"));
    layout_ = tabFrame(QStringLiteral("Layout"));
    optimize_ = new OptimizeTab(model_);
    // While the optimiser runs it owns the dataset's order: the design view and the File entries
    // that would replace the dataset wait until it stops.
    optimize_->setProtocolViewEnabler([this](bool enabled) {
        model_.optimizerrunning = !enabled;
        if (protocolView_) {
            if (enabled)
                protocolView_->enablevisualwidgets();
            else
                protocolView_->disablevisualwidgets();
        }
        refreshFromModel();
    });
    optimize_->setDatasetReorderedHook([this] { refreshFromModel(); });
    tabs_->addTab(overview_, QStringLiteral("General overview"));
    tabs_->addTab(earthview_, QStringLiteral("Pseudosection View"));
    tabs_->addTab(layout_, QStringLiteral("Surface Layout"));
    tabs_->addTab(optimize_, QStringLiteral("Rollalong Gap Optimization"));
    tabs_->setTabVisible(optimizeTab, false);
    tabs_->setTabEnabled(optimizeTab, false);
    tabs_->setCurrentIndex(overviewTab);
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0 && !tabs_->isTabVisible(index))
            tabs_->setCurrentIndex(overviewTab);
    });
    cableTabs_ = new CableTabs(tabs_, firstCableTab, model_, this);
    connect(cableTabs_, &CableTabs::edited, this, &MainWindow::refreshFromModel);

    // Until a protocol is begun the pseudosection tab holds only this button; the protocol
    // design view takes the tab's whole space once it exists.
    auto* earthviewLayout = new QVBoxLayout(earthview_);
    newprotocol_ = new QPushButton(QStringLiteral("Make Protocol From Scratch"));
    newprotocol_->setObjectName(QStringLiteral("newprotocol"));
    newprotocol_->setEnabled(false);
    earthviewLayout->addWidget(newprotocol_, 1, Qt::AlignCenter);
    connect(newprotocol_, &QPushButton::clicked, this, &MainWindow::makenewprotocol);

    connect(overview_->workOnProtocolButton(), &QPushButton::clicked, this,
            &MainWindow::protocolwork);
    connect(overview_->workOnSpreadButton(), &QPushButton::clicked, this,
            [this] { tabs_->setCurrentIndex(layoutTab); });
    bindEntries();
    bindStatistics();
}

void MainWindow::bindEntries()
{
    // Only the user's own edits write to the model; the refresh that follows sets the same text
    // back and so leaves the entry alone.
    connect(overview_->spreadNameEntry(), &QLineEdit::textEdited, this,
            [this](const QString& text) {
                qv::recordSpreadEdit(
                    model_, qv::spreadNameEdit,
                    [&] { model_.spread.spreadname = text.toStdString(); }, qv::Joining::Following);
                refreshFromModel();
            });
    connect(overview_->spreadDescriptionEntry(), &QLineEdit::textEdited, this,
            [this](const QString& text) {
                qv::recordSpreadEdit(
                    model_, qv::spreadDescriptionEdit,
                    [&] { model_.spread.spreaddescription = text.toStdString(); },
                    qv::Joining::Following);
                refreshFromModel();
            });
    connect(overview_->protocolNameEntry(), &QLineEdit::textEdited, this,
            [this](const QString& text) {
                qv::editProtocolName(model_, text.toStdString());
                refreshFromModel();
            });
    connect(overview_->protocolDescriptionEntry(), &QLineEdit::textEdited, this,
            [this](const QString& text) {
                qv::editProtocolDescription(model_, text.toStdString());
                refreshFromModel();
            });
}

void MainWindow::refreshFromModel()
{
    // Showing and hiding widgets sends events whose handlers refresh again; such a refresh is
    // run after the running one, never inside it.
    if (refreshing_) {
        refreshAgain_ = true;
        return;
    }
    refreshing_ = true;
    do {
        refreshAgain_ = false;
        refreshOnce();
    } while (refreshAgain_);
    refreshing_ = false;
    if (autosave_)
        autosave_->stateChanged();
}

void MainWindow::refreshOnce()
{
    const qv::FileMenuState menu = model_.effectiveMenu();
    openProtocolAction_->setEnabled(menu.openprotocol);
    // Imported measurements become the protocol as an opened Protocol file does.
    importMeasurementsAction_->setEnabled(menu.openprotocol);
    openSpreadAction_->setEnabled(menu.openspread);
    appendProtocolAction_->setEnabled(menu.appendprotocol);
    saveProtocolAction_->setEnabled(menu.saveprotocol);
    saveSpreadAction_->setEnabled(menu.savespread);
    linkSpreadAction_->setEnabled(menu.linkspread);
    resetProtocolAction_->setEnabled(menu.resetprotocol);
    restartAction_->setEnabled(menu.restart);
    refreshExportMenu();
    refreshEditMenu();

    newprotocol_->setEnabled(model_.newprotocolenabled);
    newprotocol_->setVisible(model_.newprotocolshown);
    // A hidden tab can be reached by no key and no click: it is closed as well as hidden, and
    // the notebook leaves it should it be current.
    tabs_->setTabVisible(optimizeTab, model_.optimizetabshown);
    tabs_->setTabEnabled(optimizeTab, model_.optimizetabshown);
    if (!tabs_->isTabVisible(tabs_->currentIndex()))
        tabs_->setCurrentIndex(overviewTab);
    optimize_->refreshStartButton();

    showText(overview_->spreadNameEntry(), fromModel(model_.spread.spreadname));
    showText(overview_->spreadDescriptionEntry(), fromModel(model_.spread.spreaddescription));
    showText(overview_->protocolNameEntry(), fromModel(model_.protocolname));
    showText(overview_->protocolDescriptionEntry(), fromModel(model_.protocoldescription));
    overview_->statisticsPanel()->showModel(model_);
    if (layoutclass_)
        layoutclass_->showModel();
    cableTabs_->sync();
}

void MainWindow::protocolwork()
{
    // Without a spread there is nothing to design a protocol on, so one is opened first; the
    // pseudosection tab is shown whether or not that succeeded.
    if (!model_.newprotocolenabled)
        openSpreadFileFlow();
    tabs_->setCurrentIndex(earthviewTab);
    refreshFromModel();
}

void MainWindow::makenewprotocol()
{
    qv::ProtocolState before = qv::captureProtocolState(model_, protocolViewModel());
    model_.makenewprotocol();
    createProtocolView();
    model_.history.push(qv::makeProtocolReplacement(qv::newProtocolEdit, std::move(before)));
    refreshFromModel();
}

bool MainWindow::offerToSaveProtocol()
{
    if (!model_.protocolmodified(protocolViewConfigurationCount()))
        return true;
    const Answer answer = dialogs_.askYesNo(
        QStringLiteral("Save Protocol Data"),
        QStringLiteral("Current protocol data has been modified. Save it before reset?"));
    if (answer == Answer::Closed)
        return false;
    if (answer == Answer::Yes) {
        transferVisualToDataset();
        saveprotocol();
    }
    return true;
}

bool MainWindow::resetspread()
{
    if (model_.spread.spreadupdated) {
        const Answer answer = dialogs_.askYesNo(
            QStringLiteral("Save Spread Data"),
            QStringLiteral("Current spread data has been modified. Save it before reset?"));
        if (answer == Answer::Closed)
            return false;
        if (answer == Answer::Yes)
            saveSpreadFileFlow();
    }
    // The protocol question comes before anything is emptied: a protocol saved after the spread
    // was cleared would be written without its electrodes.
    if (model_.protocolviewexists && !offerToSaveProtocol())
        return false;

    const bool hadProtocolView = model_.protocolviewexists;
    model_.resetspread();
    if (hadProtocolView && !model_.protocolviewexists)
        removeProtocolView();
    optimize_->newdataset();
    // The cables are gone; their tabs go before anything else can reach them.
    cableTabs_->sync();
    resetLayoutView();
    refreshFromModel();
    return true;
}

bool MainWindow::protocolreset()
{
    if (!offerToSaveProtocol())
        return false;
    qv::ProtocolState before = qv::takeProtocolStateForReset(model_);
    if (model_.protocolreset())
        before.view = removeProtocolViewKeepingModel();
    else if (const qv::VisualModel* kept = protocolViewModel())
        before.view = std::make_shared<qv::VisualModel>(*kept);
    optimize_->newdataset();
    model_.history.push(qv::makeProtocolReplacement(qv::resetProtocolEdit, std::move(before)));
    refreshFromModel();
    return true;
}

void MainWindow::aboutwin()
{
    // Parented so that it goes with the main window, yet a window of its own.
    auto* about = new AboutWindow(this);
    about->show();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A file being opened finishes or is cancelled first.
    if (busy_) {
        event->ignore();
        return;
    }
    if (model_.hasUnsavedChanges(protocolViewConfigurationCount())) {
        const Answer answer =
            dialogs_.askOkCancel(QStringLiteral("Unsaved Changes"),
                                 QStringLiteral("There are unsaved changes. Quit without saving?"));
        if (answer != Answer::Ok) {
            event->ignore();
            return;
        }
    }
    optimize_->schedulestop();
    saveWindowState(*this, *tabs_, windowStatePath_);
    // A normal end: nothing is left to recover.
    if (autosave_)
        autosave_->end();
    event->accept();
}
