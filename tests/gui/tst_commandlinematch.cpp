// The same choices made in the window and on the command line give the same Protocol file, byte
// for byte: a spread of two cables opened, Dipole Dipole added through the generation dialog for
// an 8-channel instrument with blocks and reciprocals, the file saved; then `qv-protocol generate`
// with the same choices.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "view/generationdialog.h"
#include "view/optionframe.h"
#include "view/visual.h"
#include "windowfixture.h"

namespace {

// Two cables of 12 electrodes left and right of the main unit, with ids that are not their
// places, so that the ids of the file are translated on the way in and out.
QByteArray spreadText()
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Spread><Name>Line</Name>"
                      "<Description>two cables</Description>\n";
    for (int cable = 0; cable < 2; ++cable) {
        text += "<Cable><Name>" + QByteArray::number(cable + 1) + "</Name>\n";
        for (int k = 0; k < 12; ++k) {
            const int place = cable * 12 + k;
            text += "<Electrode><Id>" + QByteArray::number(101 + place) + "</Id><X>"
                    + QByteArray::number(2 * place) + ".0</X><SwitchAddress>"
                    + QByteArray::number(cable * 32 + k + 1) + "</SwitchAddress></Electrode>\n";
        }
        text += "</Cable>\n";
    }
    return text + "</Spread>\n";
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class CommandLineMatchTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theWindowAndTheCommandLineWriteTheSameProtocolFile()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        MainWindow& window = *fixture.window;
        const QString spreadPath = fixture.directory.filePath("line.xml");
        const QString windowPath = fixture.directory.filePath("window.xml");
        const QString linePath = fixture.directory.filePath("commandline.xml");
        {
            QFile file(spreadPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(spreadText());
        }
        fixture.dialogs.queueOpenFile(spreadPath);
        fixture.action("openSpreadAction")->trigger();
        window.tabs()->setCurrentIndex(MainWindow::earthviewTab);
        QTest::mouseClick(fixture.button("newprotocol"), Qt::LeftButton);
        Visual* visual = window.protocolView();
        QVERIFY(visual);

        QComboBox* selector = visual->optionBar()->arraySelector();
        selector->setCurrentIndex(selector->findText(QStringLiteral("Dipole Dipole")));
        Q_EMIT selector->textActivated(QStringLiteral("Dipole Dipole"));
        QCoreApplication::processEvents();
        auto* dialog = visual->findChild<GenerationDialog*>();
        QVERIFY(dialog);
        for (const char* name : {"limitBlocks", "addReciprocals"})
            QTest::mouseClick(dialog->findChild<QCheckBox*>(QLatin1String(name)), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("channel8Button")),
                          Qt::LeftButton);
        QTest::mouseClick(dialog->showButton(), Qt::LeftButton);
        QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(!window.model().channelassignment.empty());

        fixture.dialogs.queueNameAndDescription("Line", "dipoles");
        fixture.dialogs.queueSaveFile(windowPath);
        fixture.action("saveProtocolAction")->trigger();
        QVERIFY(fixture.dialogs.errors().isEmpty());

        QProcess commandLine;
        commandLine.start(QStringLiteral(QV_PROTOCOL_EXECUTABLE),
                          {"generate", spreadPath, "--array", "Dipole Dipole", "--blocks",
                           "--channels", "8", "--reciprocals", "--name", "Line", "--description",
                           "dipoles", "-o", linePath});
        QVERIFY(commandLine.waitForFinished(60000));
        QCOMPARE(commandLine.exitCode(), 0);
        QVERIFY(commandLine.readAllStandardOutput().contains(
            "Amount of reciprocal measurements added: "));

        const QByteArray fromWindow = fileBytes(windowPath);
        QVERIFY(fromWindow.contains("<Channel>"));
        QVERIFY(fromWindow.contains("<SpreadFile>line.xml</SpreadFile>"));
        QCOMPARE(fileBytes(linePath), fromWindow);
    }
};

QTEST_MAIN(CommandLineMatchTest)
#include "tst_commandlinematch.moc"
