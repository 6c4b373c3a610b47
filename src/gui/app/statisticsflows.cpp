// The protocol statistics of the overview tab: the recount, the time estimate and the widgets
// that start them.

#include "app/mainwindow.h"
#include "app/overviewtab.h"
#include "app/statistics.h"
#include "app/statisticspanel.h"

void MainWindow::bindStatistics()
{
    StatisticsPanel* panel = overview_->statisticsPanel();
    connect(panel, &StatisticsPanel::timingEdited, this,
            [this](StatisticsPanel::Timing timing, const QString& text) {
                std::string& value =
                    timing == StatisticsPanel::Timing::Stacks            ? model_.stackamount
                    : timing == StatisticsPanel::Timing::AcquisitionTime ? model_.acqtime
                    : timing == StatisticsPanel::Timing::DelayTime       ? model_.delaytime
                                                                         : model_.ipofftime;
                value = text.toStdString();
                // Also an entry changed without a key (pasted, cut) shows times that fit it.
                computetimings();
                refreshFromModel();
            });
    connect(panel, &StatisticsPanel::timingKeyReleased, this, [this] {
        computetimings();
        refreshFromModel();
    });
    connect(panel, &StatisticsPanel::channelTypeChosen, this, [this](int channeltype) {
        model_.channeltype = channeltype;
        updatestats();
        refreshFromModel();
    });
}

void MainWindow::updatestats()
{
    if (!model_.protocolviewexists)
        return;
    writemasterstats();
    computetimings();
}

void MainWindow::writemasterstats()
{
    if (const qv::VisualModel* view = protocolViewModel())
        qv::writemasterstats(model_, *view);
}

void MainWindow::computetimings()
{
    qv::computetimings(model_);
}
