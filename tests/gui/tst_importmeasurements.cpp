// File -> Import Measurements... driven from the menu with scripted dialogs: from a window with a
// spread and another tab current, and from one whose design view holds a protocol already; bad
// rows are listed and nothing is imported until the user accepts the rest.

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "view/visual.h"
#include "windowfixture.h"

namespace {

// The text must match the File menu entry exactly, since entries are looked up by their text.
const QString importEntry = QStringLiteral("Import Measurements...");

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Returns false if opening fails, if fewer bytes are written than given, or if the flush
    // fails. The file closes when `file` goes out of scope.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// Line 3 names an electrode the spread lacks, line 5 uses a current electrode as a potential one.
const QByteArray schemeCsv =
    "a,b,m,n\n"
    "1,4,2,3\n"
    "1,4,2,99\n"
    "1,4,5,6\n"
    "7,10,7,8\n"
    "7,10,8,9\n";

// Sums the surface list with every per-borehole list of both borehole groups. For example, three
// surface points and empty borehole lists give 3.
std::size_t viewPoints(const Visual& visual)
{
    const qv::VisualModel& model = visual.model();
    std::size_t points = model.spearconfigs.size();
    for (const auto& configurations : model.borelogconfigs)
        points += configurations.size();
    for (const auto& configurations : model.boreboreconfigs)
        points += configurations.size();
    return points;
}

}  // namespace

class ImportMeasurementsTest : public QObject {
    Q_OBJECT

private:
    // Two cables, one on each side of QV, are put straight into the model. `refreshFromModel` then
    // lets the menus and tabs see the new spread; the designated initialiser leaves every other
    // field at its default.
    static void makeSpread(WindowFixture& fixture)
    {
        qv::GUIdata& model = fixture.window->model();
        model.insertnewcable({.rightofQV = false});
        model.insertnewcable({.rightofQV = true});
        fixture.window->refreshFromModel();
    }

private Q_SLOTS:
    void menuEntryNeedsASpread()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        QVERIFY(fixture.fileMenuEntries().contains(importEntry));
        // Without a spread, the entry is listed but disabled.
        QVERIFY(!fixture.enabledFileMenuEntries().contains(importEntry));
        makeSpread(fixture);
        QVERIFY(fixture.enabledFileMenuEntries().contains(importEntry));
    }

    void importFromTheMenu_data()
    {
        QTest::addColumn<bool>("protocolOpen");
        QTest::newRow("spread only, the overview current") << false;
        QTest::newRow("a protocol in the design view") << true;
    }

    void importFromTheMenu()
    {
        QFETCH(bool, protocolOpen);
        WindowFixture fixture;
        QVERIFY(fixture.show());
        makeSpread(fixture);
        // With a protocol open, the import first asks to reset it, so one extra Ok is queued ahead
        // of the others.
        if (protocolOpen) {
            fixture.window->tabs()->setCurrentIndex(MainWindow::earthviewTab);
            QTest::mouseClick(fixture.button("newprotocol"), Qt::LeftButton);
            QVERIFY(fixture.window->protocolView());
            fixture.dialogs.queueAnswer(Answer::Ok);  // "Reset Current Protocol and Import ..."
        } else {
            fixture.clickTab(MainWindow::overviewTab);
        }
        const QString path = fixture.directory.filePath("scheme.csv");
        QVERIFY(writeFile(path, schemeCsv));
        fixture.dialogs.queueOpenFile(path);
        qv::ImportOptions options;
        // Eight channels are requested here and checked later as the model's `channeltype`.
        options.channels = 8;
        fixture.dialogs.queueImportOptions(options);
        fixture.dialogs.queueAnswer(Answer::Ok);  // import the other measurements

        // `clickFileMenu` returns true once the enabled entry has run.
        QVERIFY(fixture.clickFileMenu(importEntry));

        const QList<ScriptedDialogs::Question>& asked = fixture.dialogs.questions();
        QVERIFY(!asked.isEmpty());
        const ScriptedDialogs::Question& last = asked.back();
        QCOMPARE(last.title, QStringLiteral("Import Measurements"));
        QVERIFY2(last.text.contains("line 3: electrode 99 in column n is not in the spread"),
                 qPrintable(last.text));
        QVERIFY2(last.text.contains("line 5: electrode 7 carries the current"),
                 qPrintable(last.text));
        QVERIFY(last.text.contains("Import the other 3 measurements?"));
        // No error dialog appeared, and every queued answer, including the reset Ok, was consumed.
        QVERIFY(fixture.dialogs.errors().isEmpty());
        QVERIFY(fixture.dialogs.allAnswersUsed());

        const qv::GUIdata& model = fixture.window->model();
        Visual* view = fixture.window->protocolView();
        QVERIFY(view);
        // The import ends on the design-view tab even when the overview was current. The three
        // accepted rows become three receiver pairs and three view points.
        QCOMPARE(fixture.window->tabs()->currentIndex(), MainWindow::earthviewTab);
        QCOMPARE(qv::rxPairCount(*model.dataset), std::size_t{3});
        QCOMPARE(viewPoints(*view), std::size_t{3});
        QCOMPARE(model.channeltype, 8);
        QVERIFY(!model.channelassignment.empty());
        // After the import, the spread is disabled.
        QVERIFY(model.spread.spreaddisabled);
        // The window asks before a reset that would lose the imported protocol.
        QVERIFY(model.protocolchanged);
    }

    void badRowsRefusedImportNothing()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        makeSpread(fixture);
        const QString path = fixture.directory.filePath("scheme.csv");
        QVERIFY(writeFile(path, schemeCsv));
        fixture.dialogs.queueOpenFile(path);
        fixture.dialogs.queueImportOptions(qv::ImportOptions{});
        // Refusing the bad-row summary leaves no view, no dataset and an editable spread.
        fixture.dialogs.queueAnswer(Answer::Cancel);

        QVERIFY(fixture.clickFileMenu(importEntry));

        QVERIFY(fixture.dialogs.allAnswersUsed());
        QVERIFY(!fixture.window->protocolView());
        QVERIFY(!fixture.window->model().dataset);
        QVERIFY(!fixture.window->model().spread.spreaddisabled);
    }

    void unreadableFileSaysWhy()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        makeSpread(fixture);
        const QString path = fixture.directory.filePath("scheme.dat");
        QVERIFY(writeFile(path, "electrodes\n"));
        fixture.dialogs.queueOpenFile(path);
        // The file is read as UnifiedData, and its single line "electrodes" lacks the count that
        // this format expects first.
        fixture.dialogs.queueImportOptions(
            qv::ImportOptions{.format = qv::ImportFormat::UnifiedData});

        QVERIFY(fixture.clickFileMenu(importEntry));

        const ScriptedDialogs::Question& last = fixture.dialogs.questions().back();
        // The failure is reported as a message whose text ends with the file name, the line and
        // the reason.
        QCOMPARE(last.kind, ScriptedDialogs::Kind::Message);
        QVERIFY2(last.text.endsWith("scheme.dat: line 1: the number of electrodes is missing"),
                 qPrintable(last.text));
        QVERIFY(!fixture.window->protocolView());
    }
};

QTEST_MAIN(ImportMeasurementsTest)
#include "tst_importmeasurements.moc"
