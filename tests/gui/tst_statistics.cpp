// The statistics of the overview tab: the five lines, the timing entries that recompute the times
// on key release, the channel-count buttons and the reset of the values.

#include <string>
#include <utility>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/overviewtab.h"
#include "app/statisticlabel.h"
#include "app/statistics.h"
#include "app/statisticspanel.h"
#include "view/generationdialog.h"
#include "view/optionframe.h"
#include "view/visual.h"
#include "windowfixture.h"

namespace {

using Timing = StatisticsPanel::Timing;

// The text both time lines show when the inputs give no time.
const QString notAvailable = QStringLiteral("Not Available");

StatisticsPanel* panelOf(const WindowFixture& fixture)
{
    // Found by object name under the main window; null if the window has no such panel.
    return fixture.window->findChild<StatisticsPanel*>(QStringLiteral("statisticsPanel"));
}

// The five values as shown, top to bottom.
QStringList shownValues(const StatisticsPanel* panel)
{
    // The order matters: comparisons read injections at index 0 and data points at index 1.
    return {panel->currentinjectionstats()->get(), panel->datapointstats()->get(),
            panel->averagetxrx()->get(), panel->executiontime()->get(),
            panel->ipexecutiontime()->get()};
}

// Types into a timing entry key by key, as the user does.
void type(StatisticsPanel* panel, Timing timing, const QString& text)
{
    QLineEdit* entry = panel->timingEntry(timing);
    // Focus comes first, then one press and release per character. Each character therefore
    // reaches the entry's key-release handling.
    entry->setFocus();
    QTest::keyClicks(entry, text);
}

// The four timing inputs as the user left them.
void setTimings(qv::GUIdata& model,
                std::string stacks,
                std::string acquisition,
                std::string delay,
                std::string ipOff)
{
    // Only the model's four strings change here. The widgets show them after refreshFromModel, and
    // the times are not recomputed by this alone.
    model.stackamount = std::move(stacks);
    model.acqtime = std::move(acquisition);
    model.delaytime = std::move(delay);
    model.ipofftime = std::move(ipOff);
}

// A protocol whose recount gave 100 injections.
void protocolWithHundredInjections(WindowFixture& fixture)
{
    fixture.addCable();
    QTest::mouseClick(fixture.button(QStringLiteral("newprotocol")), Qt::LeftButton);
    // The injection count is written into the model instead of counted, and refreshFromModel
    // carries it to the panel. The expected times in this file are worked out for 100 injections.
    fixture.window->model().statistics.currentinjectionstats = "100";
    fixture.window->refreshFromModel();
}

}  // namespace

class StatisticsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void linesEntriesAndButtonsInOrder();
    void keyReleaseRecomputesTheTimes_data();
    void keyReleaseRecomputesTheTimes();
    void channelButtonWithoutProtocolOnlyChoosesTheCount();
    void channelButtonWithProtocolRecomputesTheTimes();
    void resetProtocolEmptiesTheFiveValues();
    void reopeningCountsWithTheChosenChannels();
    void theTimesFollowAnApply();
};

void StatisticsTest::linesEntriesAndButtonsInOrder()
{
    WindowFixture fixture;
    QVERIFY(fixture.show());
    StatisticsPanel* panel = panelOf(fixture);
    QVERIFY(panel);
    QVERIFY(
        fixture.window->findChild<QWidget*>(QStringLiteral("statisticsArea"))->isAncestorOf(panel));

    // The five lines must carry these captions in this order and start empty. On each line the
    // caption must sit left of the value, and each line must sit lower in panel coordinates than
    // the one before.
    const QList<statisticLabel*> lines{panel->currentinjectionstats(), panel->datapointstats(),
                                       panel->averagetxrx(), panel->executiontime(),
                                       panel->ipexecutiontime()};
    const QStringList captions{
        QStringLiteral("Amount of current injections in protocol: "),
        QStringLiteral("Amount of data points in protocol: "),
        QStringLiteral("Average amount of data points pr. current injection: "),
        QStringLiteral("Estimated execution time of protocol in RES Measure Mode: "),
        QStringLiteral("Estimated execution time of protocol in IP Measure Mode: ")};
    for (int i = 0; i < lines.size(); ++i) {
        QCOMPARE(lines[i]->captionLabel()->text(), captions[i]);
        QCOMPARE(lines[i]->get(), QString());
        QVERIFY(lines[i]->captionLabel()->x() < lines[i]->valueLabel()->x());
        if (i > 0)
            QVERIFY(lines[i - 1]->mapTo(panel, QPoint()).y()
                    < lines[i]->mapTo(panel, QPoint()).y());
    }

    const QList<Timing> timings{Timing::Stacks, Timing::AcquisitionTime, Timing::DelayTime,
                                Timing::IpOffTime};
    const QStringList timingCaptions{
        QStringLiteral("Amount of Stacks: "), QStringLiteral("Acquisition Time (in seconds): "),
        QStringLiteral("Delay Time (in seconds): "), QStringLiteral("IP off time (in seconds): ")};
    int lastX = -1;
    for (int i = 0; i < timings.size(); ++i) {
        QLineEdit* entry = panel->timingEntry(timings[i]);
        QCOMPARE(entry->text(), QString());
        // Finds the label whose buddy is this entry, or null. Each caption is thus tied to its own
        // entry rather than to its position.
        const auto* caption = [&] {
            for (QLabel* label : panel->findChildren<QLabel*>()) {
                if (label->buddy() == entry)
                    return label;
            }
            return static_cast<QLabel*>(nullptr);
        }();
        QVERIFY(caption);
        QCOMPARE(caption->text(), timingCaptions[i]);
        // lastX starts at -1 so the first caption passes at any x. After that, each caption must
        // lie right of the previous entry and each entry right of its caption, forming one row
        // from left to right.
        QVERIFY(caption->x() > lastX);
        QVERIFY(entry->x() > caption->x());
        lastX = entry->x();
    }

    bool lineFound = false;
    for (QLabel* label : panel->findChildren<QLabel*>())
        lineFound |=
            label->text() == QStringLiteral("Compute estimated current injection splittings for:");
    QVERIFY(lineFound);

    // Count 0 stands for No Splittings, and only that button starts checked.
    const QList<int> counts{0, 4, 8, 12};
    const QStringList buttonTexts{
        QStringLiteral("No Splittings"), QStringLiteral("4-Channel Instrument"),
        QStringLiteral("8-Channel Instrument"), QStringLiteral("12-Channel Instrument")};
    for (int i = 0; i < counts.size(); ++i) {
        QPushButton* button = panel->channelButton(counts[i]);
        QVERIFY(button);
        QCOMPARE(button->text(), buttonTexts[i]);
        QVERIFY(button->isCheckable());
        QCOMPARE(button->isChecked(), counts[i] == 0);
    }
}

void StatisticsTest::keyReleaseRecomputesTheTimes_data()
{
    QTest::addColumn<QString>("stacks");
    QTest::addColumn<QString>("acquisition");
    QTest::addColumn<QString>("delay");
    QTest::addColumn<QString>("ipOff");
    QTest::addColumn<QString>("resTime");
    QTest::addColumn<QString>("ipTime");

    // The first row is the full case: 100 injections, 2 stacks, 1 s acquisition, 0.5 s delay and 1
    // s IP off time give 0:18:10 in RES mode and 0:24:50 in IP mode. A stack count that is not
    // whole, or a missing delay, makes both times unavailable. A missing IP off time removes only
    // the IP time.
    QTest::newRow("worked example") << "2"
                                    << "1"
                                    << "0.5"
                                    << "1"
                                    << "0:18:10"
                                    << "0:24:50";
    QTest::newRow("stacks not whole") << "2.5"
                                      << "1"
                                      << "0.5"
                                      << "1" << notAvailable << notAvailable;
    QTest::newRow("no IP off time") << "2"
                                    << "1"
                                    << "0.5"
                                    << ""
                                    << "0:18:10" << notAvailable;
    QTest::newRow("no delay time") << "2"
                                   << "1"
                                   << ""
                                   << "1" << notAvailable << notAvailable;
}

void StatisticsTest::keyReleaseRecomputesTheTimes()
{
    QFETCH(QString, stacks);
    QFETCH(QString, acquisition);
    QFETCH(QString, delay);
    QFETCH(QString, ipOff);
    QFETCH(QString, resTime);
    QFETCH(QString, ipTime);

    WindowFixture fixture;
    QVERIFY(fixture.show());
    protocolWithHundredInjections(fixture);
    StatisticsPanel* panel = panelOf(fixture);

    type(panel, Timing::Stacks, stacks);
    type(panel, Timing::AcquisitionTime, acquisition);
    type(panel, Timing::DelayTime, delay);
    type(panel, Timing::IpOffTime, ipOff);
    // An entry left empty gets one key too, as the user tabs through it.
    QTest::keyClick(panel->timingEntry(Timing::IpOffTime), Qt::Key_Shift);

    const qv::GUIdata& model = fixture.window->model();
    // The typed text reaches the model's strings unchanged, empty entries included.
    QCOMPARE(QString::fromStdString(model.stackamount), stacks);
    QCOMPARE(QString::fromStdString(model.acqtime), acquisition);
    QCOMPARE(QString::fromStdString(model.delaytime), delay);
    QCOMPARE(QString::fromStdString(model.ipofftime), ipOff);
    QCOMPARE(panel->executiontime()->get(), resTime);
    QCOMPARE(panel->ipexecutiontime()->get(), ipTime);
}

void StatisticsTest::channelButtonWithoutProtocolOnlyChoosesTheCount()
{
    WindowFixture fixture;
    QVERIFY(fixture.show());
    qv::GUIdata& model = fixture.window->model();
    // The five values are set by hand without a protocol. Clicking a count button records the
    // channel type and moves the check mark, but every shown value stays as it was, even with all
    // timings present.
    model.statistics = {"100", "", "", "0:00:01", "0:00:02"};
    setTimings(model, "2", "1", "0.5", "1");
    fixture.window->refreshFromModel();
    StatisticsPanel* panel = panelOf(fixture);

    QTest::mouseClick(panel->channelButton(8), Qt::LeftButton);
    QCOMPARE(model.channeltype, 8);
    QVERIFY(panel->channelButton(8)->isChecked());
    QVERIFY(!panel->channelButton(0)->isChecked());
    QCOMPARE(shownValues(panel), (QStringList{"100", "", "", "0:00:01", "0:00:02"}));
}

void StatisticsTest::channelButtonWithProtocolRecomputesTheTimes()
{
    WindowFixture fixture;
    QVERIFY(fixture.show());
    protocolWithHundredInjections(fixture);
    qv::GUIdata& model = fixture.window->model();
    // The timings are written to the model only, so nothing is recomputed yet. The 12-channel
    // click alone then yields the same times as the worked example with 100 injections.
    setTimings(model, "2", "1", "0.5", "1");
    fixture.window->refreshFromModel();
    StatisticsPanel* panel = panelOf(fixture);
    // The times wait for a key in a timing entry or a channel-count button.
    QCOMPARE(panel->executiontime()->get(), QString());

    QTest::mouseClick(panel->channelButton(12), Qt::LeftButton);
    QCOMPARE(model.channeltype, 12);
    QVERIFY(panel->channelButton(12)->isChecked());
    QCOMPARE(panel->executiontime()->get(), QStringLiteral("0:18:10"));
    QCOMPARE(panel->ipexecutiontime()->get(), QStringLiteral("0:24:50"));
}

void StatisticsTest::resetProtocolEmptiesTheFiveValues()
{
    WindowFixture fixture;
    QVERIFY(fixture.show());
    protocolWithHundredInjections(fixture);
    qv::GUIdata& model = fixture.window->model();
    model.statistics = {"100", "250", "2.5", "0:18:10", "0:24:50"};
    setTimings(model, "2", "", "", "");
    fixture.window->refreshFromModel();
    StatisticsPanel* panel = panelOf(fixture);
    QCOMPARE(shownValues(panel), (QStringList{"100", "250", "2.5", "0:18:10", "0:24:50"}));

    fixture.action(QStringLiteral("resetProtocolAction"))->trigger();
    // The protocol was only created and never edited, so the reset asks nothing and all five
    // values become empty.
    QCOMPARE(fixture.dialogs.questions().size(), 0);
    QCOMPARE(shownValues(panel), (QStringList{"", "", "", "", ""}));
    // The timing inputs stay.
    QCOMPARE(panel->timingEntry(Timing::Stacks)->text(), QStringLiteral("2"));
}

// The user counts for a 12-channel instrument, saves, restarts and opens spread and protocol
// again: the counts are those of the 12 channels at once, with times beside them.
void StatisticsTest::reopeningCountsWithTheChosenChannels()
{
    WindowFixture fixture;
    QVERIFY(fixture.show());
    fixture.addCable();
    fixture.addCable();
    const QString spreadPath = fixture.directory.filePath(QStringLiteral("line.xml"));
    fixture.dialogs.queueNameAndDescription(QStringLiteral("Line"), QStringLiteral("two"));
    fixture.dialogs.queueSaveFile(spreadPath);
    fixture.action(QStringLiteral("saveSpreadAction"))->trigger();
    QTest::mouseClick(fixture.button(QStringLiteral("newprotocol")), Qt::LeftButton);

    // One injection with more Rx pairs than twelve channels take, one with a few.
    QByteArray text =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Protocol><Name>P</Name>"
        "<Description>d</Description><SpreadFile>line.xml</SpreadFile>"
        "<Arraycode>11</Arraycode><Sequence>\n<Measure><Tx>1 2</Tx>";
    // p runs 3, 5, …, 31, giving 15 Rx pairs for the first injection. With the two pairs of the
    // second measurement that makes 17 data points.
    for (int p = 3; p + 1 <= 32; p += 2)
        text += "<Rx>" + QByteArray::number(p) + " " + QByteArray::number(p + 1) + "</Rx>";
    text +=
        "</Measure>\n<Measure><Tx>30 31</Tx><Rx>1 2</Rx><Rx>3 4</Rx></Measure>\n"
        "</Sequence></Protocol>";
    const QString protocolPath = fixture.directory.filePath(QStringLiteral("p.xml"));
    QFile file(protocolPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    // Ok and then the path of the file just written are queued for the open-protocol action.
    fixture.dialogs.queueAnswer(Answer::Ok);
    fixture.dialogs.queueOpenFile(protocolPath);
    fixture.action(QStringLiteral("openProtocolAction"))->trigger();
    StatisticsPanel* panel = panelOf(fixture);
    setTimings(fixture.window->model(), "2", "1", "0.5", "1");
    // The timings go straight into the model, and the 12-channel click counts and times the opened
    // protocol. Because the long injection is split, more than the two written injections are
    // counted.
    QTest::mouseClick(panel->channelButton(12), Qt::LeftButton);
    const QStringList counted = shownValues(panel);
    QCOMPARE(counted.at(1), QStringLiteral("17"));
    QVERIFY(counted.at(0).toInt() > 2);

    // The record is emptied so only the restart's questions follow. The two No replies answer its
    // spread and protocol questions, and the files already saved stay on disk.
    fixture.dialogs.clearQuestions();
    fixture.dialogs.queueAnswer(Answer::No);
    fixture.dialogs.queueAnswer(Answer::No);
    fixture.action(QStringLiteral("restartAction"))->trigger();
    // The restart empties the values. Reopening the same files must bring back the 12-channel
    // choice and the same five values, times included.
    QCOMPARE(shownValues(panel).at(0), QString());
    fixture.dialogs.queueOpenFile(spreadPath);
    fixture.action(QStringLiteral("openSpreadAction"))->trigger();
    fixture.dialogs.queueOpenFile(protocolPath);
    fixture.action(QStringLiteral("openProtocolAction"))->trigger();
    QVERIFY(panel->channelButton(12)->isChecked());
    QCOMPARE(shownValues(panel), counted);
}

// Points added through the generation dialog: the count and the times beside it change at once.
void StatisticsTest::theTimesFollowAnApply()
{
    WindowFixture fixture;
    QVERIFY(fixture.show());
    protocolWithHundredInjections(fixture);
    StatisticsPanel* panel = panelOf(fixture);
    type(panel, Timing::Stacks, QStringLiteral("2"));
    type(panel, Timing::AcquisitionTime, QStringLiteral("1"));
    type(panel, Timing::DelayTime, QStringLiteral("0.5"));
    type(panel, Timing::IpOffTime, QStringLiteral("1"));
    QCOMPARE(panel->executiontime()->get(), QStringLiteral("0:18:10"));

    Visual* visual = fixture.window->protocolView();
    QComboBox* selector = visual->optionBar()->arraySelector();
    selector->setCurrentText(QStringLiteral("Wenner"));
    // setCurrentText does not emit textActivated, which Qt sends only for a user's choice. The
    // signal is therefore emitted by hand to open the generation dialog.
    Q_EMIT selector->textActivated(QStringLiteral("Wenner"));
    auto* dialog = visual->findChild<GenerationDialog*>();
    QVERIFY(dialog);
    QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    // The count must differ from the hand-set 100, showing that Apply recounted.
    const int injections = panel->currentinjectionstats()->get().toInt();
    QVERIFY(injections > 0);
    QVERIFY(injections != 100);
    // The expected times come from qv::computetimings on a separate model with the same four
    // inputs and the new count. The panel must match that result rather than fixed strings.
    qv::GUIdata expected("unused.ini");
    expected.stackamount = "2";
    expected.acqtime = "1";
    expected.delaytime = "0.5";
    expected.ipofftime = "1";
    expected.statistics.currentinjectionstats = std::to_string(injections);
    qv::computetimings(expected);
    QCOMPARE(panel->executiontime()->get(),
             QString::fromStdString(expected.statistics.executiontime));
    QCOMPARE(panel->ipexecutiontime()->get(),
             QString::fromStdString(expected.statistics.ipexecutiontime));
}

QTEST_MAIN(StatisticsTest)
#include "tst_statistics.moc"
