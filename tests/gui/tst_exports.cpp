// File -> Export driven from the menu with scripted dialogs: the measurements as CSV and unified
// data read back and compared with the window's Protocol file, the pseudosection as PNG, SVG and
// PDF from real states of the window, and failed writes that keep the old file and say why.

#include <algorithm>
#include <array>
#include <csignal>

#include <sys/resource.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QXmlStreamReader>

#include "export/picturelayout.h"
#include "view/optionframe.h"
#include "view/pointlayeritem.h"
#include "view/viewcanvas.h"
#include "view/viewframe.h"
#include "view/visual.h"
#include "windowfixture.h"

namespace {

// These strings are both the submenu entries that get clicked and the action texts that
// exportMenuFollowsTheProtocol compares.
const QString exportMenu = QStringLiteral("Export");
const QString csvEntry = QStringLiteral("Measurements as CSV...");
const QString unifiedEntry = QStringLiteral("Measurements as Unified Data...");
const QString pictureEntry = QStringLiteral("Pseudosection as Picture...");

// Returns true only if the file opened, every byte was written, and the flush succeeded.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// Gives an empty array when the file cannot be opened, so comparisons fail instead of stopping the
// test.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The electrode ids of one measurement as a Protocol file names them in Tx and Rx.
struct Measure {
    int c1, c2, p1, p2;
};

// The first measurement is read on channel 1; the others have no channel.
QByteArray protocolText(const std::vector<Measure>& measures)
{
    // The array code is fixed at 3. Each measure becomes one Measure element, and the address
    // comparison puts the channel only on the first. For example, {{1, 2, 3, 4}} gives <Tx>1
    // 2</Tx><Rx>3 4<Channel>1</Channel></Rx>. An empty list gives an empty Sequence.
    QByteArray text =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Protocol><Name>DD</Name>"
        "<Description>d</Description><Arraycode>3</Arraycode><Sequence>\n";
    for (const Measure& m : measures)
        text += QByteArray("<Measure><Tx>") + QByteArray::number(m.c1) + " "
                + QByteArray::number(m.c2) + "</Tx><Rx>" + QByteArray::number(m.p1) + " "
                + QByteArray::number(m.p2) + (&m == &measures.front() ? "<Channel>1</Channel>" : "")
                + "</Rx></Measure>\n";
    return text + "</Sequence></Protocol>";
}

// An Rx pair as a Protocol file writes it: the ids of C1, C2, P1, P2 and its channel (0: none).
struct WrittenRx {
    std::array<int, 4> ids{};
    int channel = 0;
};

// Each Tx read is remembered and paired with every following Rx, so several Rx under one Tx share
// its ids. An id missing from the text reads as 0.
QList<WrittenRx> writtenRxPairs(const QByteArray& protocol)
{
    QList<WrittenRx> pairs;
    QXmlStreamReader reader(protocol);
    std::array<int, 2> tx{};
    const auto twoIds = [](const QString& text) {
        const QStringList ids = text.split(' ', Qt::SkipEmptyParts);
        return std::array<int, 2>{ids.value(0).toInt(), ids.value(1).toInt()};
    };
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == u"Tx") {
            tx = twoIds(reader.readElementText());
        } else if (reader.name() == u"Rx") {
            // The ids come first; a Channel element may follow them.
            reader.readNext();
            const std::array<int, 2> rx = twoIds(reader.text().toString());
            WrittenRx written{{tx[0], tx[1], rx[0], rx[1]}, 0};
            // Scans up to the Rx end element. readElementText stops on the Channel end element, so
            // the scan goes on from there to the Rx end.
            while (!reader.atEnd() && !(reader.isEndElement() && reader.name() == u"Rx")) {
                reader.readNext();
                if (reader.isStartElement() && reader.name() == u"Channel")
                    written.channel = reader.readElementText().trimmed().toInt();
            }
            pairs.append(written);
        }
    }
    return pairs;
}

// Dipole-dipole measurements over a list of electrode ids, dipole length 1, separations 1 to n.
std::vector<Measure> dipoleDipole(const std::vector<int>& ids, int separations)
{
    std::vector<Measure> measures;
    for (int n = 1; n <= separations; ++n)
        for (std::size_t a = 0; a + static_cast<std::size_t>(n) + 2 < ids.size(); ++a)
            measures.push_back({ids[a], ids[a + 1], ids[a + n + 1], ids[a + n + 2]});
    return measures;
}

std::vector<Measure> crossHole(const std::vector<int>& left, const std::vector<int>& right)
{
    std::vector<Measure> measures;
    // The left hole goes in steps of 2 and the right in steps of 4. For example, 4 left and 8
    // right ids give {l0 r0 l1 r1}, {l0 r4 l1 r5}, {l2 r0 l3 r1} and {l2 r4 l3 r5}.
    for (std::size_t a = 0; a + 1 < left.size(); a += 2)
        for (std::size_t b = 0; b + 1 < right.size(); b += 4)
            measures.push_back({left[a], right[b], left[a + 1], right[b + 1]});
    return measures;
}

// The files of a folder, hidden ones included.
QStringList filesIn(const QString& folder)
{
    // Sorted by name, so comparisons with expected lists do not depend on the order the files were
    // written in.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A limit on the size of every file the process writes, for as long as the object lives.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored so that a write past the limit fails with an error the export can report,
    // instead of killing the test process. Only the soft limit changes; the hard limit stays as
    // saved.
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        active_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // The saved limits are put back only when setting the new limit succeeded.
    ~FileSizeLimit()
    {
        if (active_)
            ::setrlimit(RLIMIT_FSIZE, &saved_);
    }
    bool active() const { return active_; }

private:
    rlimit saved_{};
    bool active_ = false;
};

// The state the window is put in before an export. It is a data column of several tests, hence the
// metatype declaration.
enum class Start { OtherTabCurrent, Finalised, PairView };

}  // namespace

// QTest::addColumn and QFETCH need these types registered as metatypes.
Q_DECLARE_METATYPE(qv::PictureFormat)
Q_DECLARE_METATYPE(Start)

class ExportsTest : public QObject {
    Q_OBJECT

private:
    // Null while no protocol is open, as after Reset Protocol.
    Visual* view(WindowFixture& fixture) { return fixture.window->protocolView(); }

    // Two surface cables of 16 electrodes with a borehole at each end, and a protocol of
    // surface, in-hole and cross-hole measurements opened from a file.
    void makeFromScratch(WindowFixture& fixture)
    {
        // The model is changed directly, and refreshFromModel makes the window show those cables
        // and holes before the new protocol is made.
        qv::GUIdata& model = fixture.window->model();
        model.insertnewcable({.rightofQV = false});
        model.insertnewcable({.rightofQV = true});
        model.spread.insertnewborehole(1, false);
        model.spread.insertnewborehole(2, true);
        fixture.window->refreshFromModel();
        fixture.window->tabs()->setCurrentIndex(MainWindow::earthviewTab);
        QTest::mouseClick(fixture.button("newprotocol"), Qt::LeftButton);
    }

    void openMixedProtocol(WindowFixture& fixture)
    {
        makeFromScratch(fixture);
        // Surface ids get four separations, the first hole's ids two, and the cross-hole measures
        // join holes 0 and 1, in that order in the file. So surface measures come first and the
        // first of them carries the channel.
        const qv::VisualModel& ids = view(fixture)->model();
        std::vector<Measure> measures = dipoleDipole(ids.spearids, 4);
        const std::vector<Measure> inHole = dipoleDipole(ids.borelogspearids[0], 2);
        const std::vector<Measure> across =
            crossHole(ids.borelogspearids[0], ids.borelogspearids[1]);
        measures.insert(measures.end(), inHole.begin(), inHole.end());
        measures.insert(measures.end(), across.begin(), across.end());
        const QString path = fixture.directory.filePath("dd.xml");
        QVERIFY(writeFile(path, protocolText(measures)));
        fixture.dialogs.queueAnswer(Answer::Ok);  // "Reset Current Protocol and Open New"
        fixture.dialogs.queueOpenFile(path);
        QVERIFY(fixture.clickFileMenu("Open Protocol File"));
        QVERIFY(view(fixture));
        settle(view(fixture));
        // Clears the dialogs asked while opening, so the tests count only the questions of their
        // own exports.
        fixture.dialogs.clearQuestions();
    }

    // Only moves down, one key press at a time, as a user would. In enter, index 3 is the borehole
    // pair view, which the following check confirms.
    static void chooseView(Visual* visual, int index)
    {
        QComboBox* box = visual->optionBar()->showingBox();
        while (box->currentIndex() < index)
            QTest::keyClick(box, Qt::Key_Down);
        settle(visual);
    }

    // The window settles its sizes a moment later and the design view follows with a redraw of
    // its own; the tests look at the view once its drawing area has stayed the same a while.
    static void settle(const Visual* visual)
    {
        // Polls every 30 ms and stops once the area has stayed the same three rounds in a row, or
        // after 100 rounds. It returns either way without failing.
        const auto area = [visual] { return QSizeF(visual->area().earthw, visual->area().earthh); };
        for (int still = 0, round = 0; still < 3 && round < 100; ++round) {
            const QSizeF before = area();
            QTest::qWait(30);
            still = area() == before ? still + 1 : 0;
        }
    }

    void enter(WindowFixture& fixture, Start start)
    {
        Visual* visual = view(fixture);
        switch (start) {
            case Start::OtherTabCurrent:
                fixture.clickTab(MainWindow::overviewTab);
                break;
            case Start::Finalised:
                QTest::mouseClick(visual->optionBar()->finalizeButton(), Qt::LeftButton);
                QVERIFY(visual->model().finalizing);
                settle(visual);
                break;
            case Start::PairView:
                chooseView(visual, 3);
                QCOMPARE(visual->model().curshow.kind, qv::ViewKind::BoreholePair);
                break;
        }
    }

    // The main canvas as it lies in a picture of the given kind and size, so picture pixels can be
    // matched with canvas coordinates. Empty if the layout has no main canvas.
    static QRect mainCanvasIn(qv::ViewKind kind, qv::PictureSize size)
    {
        for (const qv::PlacedCanvas& canvas : qv::pictureLayout(kind, size).canvases)
            if (canvas.role == qv::CanvasRole::Main)
                return QRectF(canvas.x, canvas.y, canvas.size.width, canvas.size.height).toRect();
        return {};
    }

private Q_SLOTS:
    // Before any protocol, the Export action is off and its picture entry cannot be clicked.
    void exportMenuFollowsTheProtocol()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        QAction* exportAction = fixture.action("exportAction");
        QVERIFY(exportAction);
        QVERIFY(!exportAction->isEnabled());
        QVERIFY(!fixture.clickFileSubmenu(exportMenu, pictureEntry));
        // Lists the texts of the enabled export actions in a fixed order: CSV, unified, picture.
        const auto enabled = [&fixture] {
            QStringList entries;
            for (const char* name :
                 {"exportCsvAction", "exportUnifiedAction", "exportPictureAction"})
                if (fixture.action(name)->isEnabled())
                    entries << fixture.action(name)->text();
            return entries;
        };

        // An empty design view has a picture but no measurements yet.
        makeFromScratch(fixture);
        QVERIFY(exportAction->isEnabled());
        QCOMPARE(enabled(), QStringList{pictureEntry});
        QVERIFY(!fixture.clickFileSubmenu(exportMenu, csvEntry));

        openMixedProtocol(fixture);
        QVERIFY(exportAction->isEnabled());
        QCOMPARE(enabled(), (QStringList{csvEntry, unifiedEntry, pictureEntry}));

        // Resetting removes the design view, and the Export action goes off with it.
        QVERIFY(fixture.clickFileMenu("Reset Protocol"));
        QVERIFY(!view(fixture));
        QVERIFY(!exportAction->isEnabled());
        QVERIFY(fixture.dialogs.errors().isEmpty());
    }

    void measurementsFromTheMenu_data()
    {
        QTest::addColumn<Start>("start");
        QTest::newRow("another tab current") << Start::OtherTabCurrent;
        QTest::newRow("after finalising") << Start::Finalised;
    }

    // Both files are read back with parsers of their own and compared with the Protocol file the
    // window writes for the same protocol: the same measurements in the same order, with their
    // channels, and the same electrode positions in both exports.
    void measurementsFromTheMenu()
    {
        QFETCH(Start, start);
        WindowFixture fixture;
        QVERIFY(fixture.show());
        openMixedProtocol(fixture);
        // A point removed in the view since the file was opened is gone from the exports too (the
        // last surface point: the first one carries the file's only channel, which would go
        // with it).
        Visual* visual = view(fixture);
        // The dataset keeps its size after the removal, yet the saved file has one Rx pair less.
        // So the removal shows in what the window writes, not in the dataset.
        const std::size_t before = fixture.window->model().dataset->size();
        // Indices count in spearconfigs, so size - 1 is the last surface point.
        visual->activatedatapoint(static_cast<int>(visual->model().spearconfigs.size()) - 1);
        visual->removeSelection();
        QCOMPARE(fixture.window->model().dataset->size(), before);
        enter(fixture, start);
        const int tabBefore = fixture.window->tabs()->currentIndex();
        const QString folder = fixture.directory.filePath("exports");
        QVERIFY(QDir().mkpath(folder));

        fixture.dialogs.queueSaveFile(folder + "/dd.csv");
        QVERIFY(fixture.clickFileSubmenu(exportMenu, csvEntry));
        fixture.dialogs.queueSaveFile(folder + "/dd.ohm");
        QVERIFY(fixture.clickFileSubmenu(exportMenu, unifiedEntry));

        const auto& asked = fixture.dialogs.questions();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0].title, QStringLiteral("Export Measurements as CSV"));
        QCOMPARE(asked[0].defaultSuffix, QStringLiteral("csv"));
        // The suggested file name comes from the protocol's name DD in the opened file, with the
        // format's suffix.
        QCOMPARE(QFileInfo(asked[0].startDir).fileName(), QStringLiteral("DD.csv"));
        QCOMPARE(asked[1].title, QStringLiteral("Export Measurements as Unified Data"));
        QCOMPARE(asked[1].defaultSuffix, QStringLiteral("ohm"));
        QCOMPARE(QFileInfo(asked[1].startDir).fileName(), QStringLiteral("DD.ohm"));
        // Exporting leaves the current tab as it was.
        QCOMPARE(fixture.window->tabs()->currentIndex(), tabBefore);
        QCOMPARE(filesIn(folder), (QStringList{"dd.csv", "dd.ohm"}));

        fixture.dialogs.clearQuestions();
        // Saving asks for a name and description and then answers two save dialogs. The Rx pairs
        // are read from the second path.
        fixture.dialogs.queueNameAndDescription("Field", "two cables and two holes");
        fixture.dialogs.queueSaveFile(fixture.directory.filePath("field.xml"));
        fixture.dialogs.queueSaveFile(fixture.directory.filePath("saved.xml"));
        QVERIFY(fixture.clickFileMenu("Save Protocol File"));
        const QList<WrittenRx> protocol =
            writtenRxPairs(contents(fixture.directory.filePath("saved.xml")));
        // One less than the dataset, because of the removed point.
        QCOMPARE(protocol.size(), qsizetype(before) - 1);
        QVERIFY(std::any_of(protocol.begin(), protocol.end(),
                            [](const WrittenRx& rx) { return rx.channel > 0; }));

        // CSV: a header, then one row per Rx pair.
        QList<QByteArray> lines = contents(folder + "/dd.csv").split('\n');
        // The file ends with a newline, so the split's last piece is empty.
        QCOMPARE(lines.takeLast(), QByteArray());
        QCOMPARE(lines.takeFirst(),
                 QByteArray("injection,c1,c2,p1,p2,c1_x,c1_y,c1_depth,c2_x,c2_y,c2_depth,"
                            "p1_x,p1_y,p1_depth,p2_x,p2_y,p2_depth,k,channel"));
        QCOMPARE(lines.size(), protocol.size());
        // value(id, position) gives back the row's own position for an id not seen yet. So the
        // first use of an id passes, and each later row must repeat the same x, y and depth.
        QHash<int, QList<double>> positionOf;  // x, y, depth of each electrode id
        for (qsizetype row = 0; row < lines.size(); ++row) {
            const QList<QByteArray> fields = lines[row].split(',');
            // 19 fields: injection; ids in 1–4; x, y, depth of electrode j in 5 + 3j to 7 + 3j (P1
            // in 11–13); k in 17; channel in 18.
            QCOMPARE(fields.size(), 19);
            const WrittenRx& rx = protocol[row];
            for (int j = 0; j < 4; ++j) {
                const int id = fields[1 + j].toInt();
                QCOMPARE(id, rx.ids[j]);
                const QList<double> position{fields[5 + 3 * j].toDouble(),
                                             fields[6 + 3 * j].toDouble(),
                                             fields[7 + 3 * j].toDouble()};
                QCOMPARE(positionOf.value(id, position), position);
                positionOf.insert(id, position);
            }
            QVERIFY2(fields[17].toDouble() != 0.0, lines[row].constData());
            // An empty channel field stands for no channel, which WrittenRx holds as 0.
            QCOMPARE(fields[18].isEmpty() ? 0 : fields[18].toInt(), rx.channel);
        }

        // Unified data: the electrodes' positions, then a b m n by place in that list.
        QList<QByteArray> words;
        // Comment lines are dropped, and the rest is split into one flat list of words with the
        // empty ones removed.
        for (const QByteArray& line : contents(folder + "/dd.ohm").split('\n'))
            if (!line.startsWith('#'))
                words += line.simplified().split(' ');
        words.removeAll(QByteArray());
        qsizetype at = 0;
        const int electrodes = words.value(at++).toInt();
        // Every electrode of the spread, the unused ones too.
        QVERIFY(electrodes >= positionOf.size());
        QList<QList<double>> positions;
        for (int e = 0; e < electrodes; ++e, at += 3)
            positions.append({words.value(at).toDouble(), words.value(at + 1).toDouble(),
                              words.value(at + 2).toDouble()});
        // After the electrodes come the number of data and then four 1-based electrode numbers per
        // datum, in the same order as the Protocol file.
        QCOMPARE(words.value(at++).toInt(), protocol.size());
        for (const WrittenRx& rx : protocol) {
            for (int j = 0; j < 4; ++j) {
                const int number = words.value(at++).toInt();
                QVERIFY(number >= 1 && number <= electrodes);
                const QList<double> csv = positionOf.value(rx.ids[j]);
                // Height in the unified file, depth in the CSV.
                QCOMPARE(positions[number - 1], (QList<double>{csv[0], csv[1], -csv[2]}));
            }
        }
        // The data are followed by a single 0 and nothing else.
        QCOMPARE(words.value(at++), QByteArray("0"));
        QCOMPARE(at, words.size());
        QVERIFY(fixture.dialogs.errors().isEmpty());
    }

    void pictureFromTheMenu_data()
    {
        QTest::addColumn<Start>("start");
        QTest::addColumn<qv::PictureFormat>("chosenFormat");
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("writtenName");
        QTest::addColumn<qv::PictureFormat>("writtenFormat");

        // A name typed without an extension gets the chosen format's suffix. An extension typed by
        // the user decides the format, case ignored, as the last row shows with .SVG over a chosen
        // PNG.
        QTest::newRow("PNG, another tab current")
            << Start::OtherTabCurrent << qv::PictureFormat::Png << "section" << QSize(640, 480)
            << "section.png" << qv::PictureFormat::Png;
        QTest::newRow("SVG, after finalising")
            << Start::Finalised << qv::PictureFormat::Svg << "section" << QSize(900, 400)
            << "section.svg" << qv::PictureFormat::Svg;
        QTest::newRow("PDF, borehole pair view")
            << Start::PairView << qv::PictureFormat::Pdf << "section.pdf" << QSize(420, 700)
            << "section.pdf" << qv::PictureFormat::Pdf;
        QTest::newRow("PNG chosen, a .svg name typed")
            << Start::OtherTabCurrent << qv::PictureFormat::Png << "typed.SVG" << QSize(300, 200)
            << "typed.SVG" << qv::PictureFormat::Svg;
    }

    void pictureFromTheMenu()
    {
        QFETCH(Start, start);
        QFETCH(qv::PictureFormat, chosenFormat);
        QFETCH(QString, typedName);
        QFETCH(QSize, size);
        QFETCH(QString, writtenName);
        QFETCH(qv::PictureFormat, writtenFormat);

        WindowFixture fixture;
        QVERIFY(fixture.show());
        openMixedProtocol(fixture);
        Visual* visual = view(fixture);
        enter(fixture, start);
        const int tabBefore = fixture.window->tabs()->currentIndex();
        const qv::ViewKind kind = visual->model().curshow.kind;
        const QString folder = fixture.directory.filePath("pictures");
        QVERIFY(QDir().mkpath(folder));

        fixture.dialogs.queuePictureChoice(
            PictureChoice{chosenFormat, {size.width(), size.height()}});
        fixture.dialogs.queueSaveFile(folder + "/" + typedName);
        QVERIFY(fixture.clickFileSubmenu(exportMenu, pictureEntry));
        // The view's on-screen size for this kind of view, taken after the export to compare with
        // what the first dialog offered.
        const qv::PictureSize screenSize = qv::frameSize(kind, visual->area());

        const auto& asked = fixture.dialogs.questions();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0].kind, ScriptedDialogs::Kind::PictureChoice);
        QCOMPARE(asked[0].title, QStringLiteral("Export Pseudosection"));
        // The first export offers the view's size on the screen.
        QCOMPARE(asked[0].picture,
                 (PictureChoice{qv::PictureFormat::Png, qv::limitPictureSize(screenSize)}));
        QCOMPARE(asked[1].kind, ScriptedDialogs::Kind::SaveFile);
        QCOMPARE(asked[1].title, QStringLiteral("Export Pseudosection as Picture"));
        const QString suffix = QString::fromLatin1(qv::pictureSuffix(chosenFormat).data());
        QCOMPARE(asked[1].defaultSuffix, suffix);
        // The first filter of the save dialog must be the chosen format's pattern.
        QVERIFY2(asked[1].filters.value(0).endsWith("(*." + suffix + ")"),
                 qPrintable(asked[1].filters.join(";")));
        QCOMPARE(QFileInfo(asked[1].startDir).fileName(), "DD." + suffix);
        QCOMPARE(fixture.window->tabs()->currentIndex(), tabBefore);

        // Only the picture is left in the folder: no temporary file.
        QCOMPARE(filesIn(folder), QStringList{writtenName});
        const QByteArray bytes = contents(folder + "/" + writtenName);
        // Rules out an empty or truncated file before the format-specific checks.
        QVERIFY(bytes.size() > 100);
        switch (writtenFormat) {
            case qv::PictureFormat::Png: {
                QImage image;
                QVERIFY(image.loadFromData(bytes, "PNG"));
                QCOMPARE(image.size(), size);
                // The pseudosection holds points in more than one colour on its grey.
                const QRect main = mainCanvasIn(kind, {size.width(), size.height()});
                const QRgb grey = canvasBackground(qv::CanvasRole::Main).rgb();
                QSet<QRgb> colours;
                for (int y = main.top(); y <= main.bottom(); ++y)
                    for (int x = main.left(); x <= main.right(); ++x)
                        colours.insert(image.pixel(x, y));
                QVERIFY(colours.contains(grey));
                QVERIFY2(colours.size() >= 4, qPrintable(QString::number(colours.size())));
                break;
            }
            case qv::PictureFormat::Svg: {
                QVERIFY(bytes.startsWith("<?xml"));
                QXmlStreamReader reader(bytes);
                int elements = 0;
                QString root;
                QString viewBox;
                QString width;
                while (!reader.atEnd()) {
                    // The first start element read is the root, and its viewBox and width are
                    // kept.
                    if (reader.readNext() == QXmlStreamReader::StartElement) {
                        if (elements++ == 0) {
                            root = reader.name().toString();
                            viewBox = reader.attributes().value("viewBox").toString();
                            width = reader.attributes().value("width").toString();
                        }
                    }
                }
                QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
                QCOMPARE(root, QStringLiteral("svg"));
                QCOMPARE(viewBox, QStringLiteral("0 0 %1 %2").arg(size.width()).arg(size.height()));
                // It opens at the chosen size: millimetres at 96 pixels to the inch.
                QVERIFY2(width.endsWith("mm"), qPrintable(width));
                // For example, 900 pixels are written as 238.125 mm, and 238.125 / 25.4 × 96 gives
                // back 900.
                QCOMPARE(qRound(width.chopped(2).toDouble() / 25.4 * 96), size.width());
                // At least one element for every data point of the view.
                QVERIFY(elements > static_cast<int>(visual->currentFrame()->points()->size()));
                break;
            }
            case qv::PictureFormat::Pdf: {
                QVERIFY(bytes.startsWith("%PDF-"));
                QVERIFY(bytes.trimmed().endsWith("%%EOF"));
                // One page of the picture's size in points.
                const QRegularExpression page(
                    QStringLiteral("/MediaBox \\[0 0 %1(\\.0*)? %2(\\.0*)?\\]")
                        .arg(size.width())
                        .arg(size.height()));
                QCOMPARE(QString::fromLatin1(bytes).count(page), 1);
                break;
            }
        }
        QVERIFY(fixture.dialogs.errors().isEmpty());
        // Every queued answer was asked for, so no dialog was skipped.
        QVERIFY(fixture.dialogs.allAnswersUsed());
    }

    // At the screen's own size the picture's points stand where the screen draws them, in their
    // factor colours even while the screen shows a selection, and the selection stays.
    void pictureShowsThePointsOfTheScreen()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        openMixedProtocol(fixture);
        Visual* visual = view(fixture);
        ViewFrame* frame = visual->currentFrame();
        // The plain fills are recorded before point 5 is selected by a click at its centre, which
        // changes its fill on the screen.
        const PointLayerItem* points = frame->points();
        QVERIFY(points->size() > 20);
        std::vector<QRgb> plain;
        for (std::size_t n = 0; n < points->size(); ++n)
            plain.push_back(points->fillAt(n));
        QTest::mouseClick(frame->mainCanvas()->viewport(), Qt::LeftButton, {},
                          points->centreOf(5).toPoint());
        const QRgb selectedFill = points->fillAt(5);
        QVERIFY(selectedFill != plain[5]);

        // Exporting at the surface view's screen size lets canvas coordinates map one to one onto
        // picture pixels.
        const qv::PictureSize size = qv::frameSize(qv::ViewKind::Surface, visual->area());
        const QString path = fixture.directory.filePath("screen.png");
        fixture.dialogs.queuePictureChoice(PictureChoice{qv::PictureFormat::Png, size});
        fixture.dialogs.queueSaveFile(path);
        QVERIFY(fixture.clickFileSubmenu(exportMenu, pictureEntry));
        QImage image(path);
        QCOMPARE(image.size(), QSize(size.width, size.height));

        const QPoint origin = mainCanvasIn(qv::ViewKind::Surface, size).topLeft();
        int compared = 0;
        for (std::size_t n = 0; n < points->size(); ++n) {
            const QPointF centre = points->centreOf(n);
            // Where another point covers this one's centre, the pixel shows the other point, so
            // this point is skipped.
            if (points->pointAt(centre) != n)
                continue;  // another point lies over its centre
            const QPoint at = origin + QPoint(qRound(centre.x()), qRound(centre.y()));
            // Each picture pixel must have the plain fill, so the selected point 5 appears in its
            // factor colour in the picture.
            QCOMPARE(QColor(image.pixel(at)), QColor(plain[n]));
            ++compared;
        }
        QVERIFY(compared > 20);
        // The export leaves the on-screen selection as it was.
        QCOMPARE(points->fillAt(5), selectedFill);
        QVERIFY(fixture.dialogs.errors().isEmpty());
    }

    void cancelledDialogsWriteNothing_data()
    {
        QTest::addColumn<bool>("cancelPicturePopUp");
        QTest::newRow("picture pop-up cancelled") << true;
        QTest::newRow("file dialog cancelled") << false;
    }

    void cancelledDialogsWriteNothing()
    {
        QFETCH(bool, cancelPicturePopUp);
        WindowFixture fixture;
        QVERIFY(fixture.show());
        openMixedProtocol(fixture);
        const QStringList before = filesIn(fixture.directory.path());
        if (cancelPicturePopUp) {
            // nullopt answers a dialog as cancelled. Cancelling the pop-up means the save dialog
            // is never asked, hence one question against two.
            fixture.dialogs.queuePictureChoice(std::nullopt);
        } else {
            fixture.dialogs.queuePictureChoice(PictureChoice{qv::PictureFormat::Png, {400, 300}});
            fixture.dialogs.queueSaveFile(std::nullopt);
        }
        QVERIFY(fixture.clickFileSubmenu(exportMenu, pictureEntry));
        // No file, temporary ones included, appears in the fixture's folder.
        QCOMPARE(filesIn(fixture.directory.path()), before);
        QCOMPARE(fixture.dialogs.questions().size(), cancelPicturePopUp ? 1 : 2);
        QVERIFY(fixture.dialogs.allAnswersUsed());
        QVERIFY(fixture.dialogs.errors().isEmpty());
    }

    void failedWriteKeepsTheOldFileAndSaysWhy_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("missingFolder");
        // Three entries times two causes give six rows.
        for (const QString& entry : {csvEntry, unifiedEntry, pictureEntry}) {
            QTest::addRow("%s, folder that does not exist", qPrintable(entry)) << entry << true;
            QTest::addRow("%s, file size limit over an old file", qPrintable(entry))
                << entry << false;
        }
    }

    void failedWriteKeepsTheOldFileAndSaysWhy()
    {
        QFETCH(QString, entry);
        QFETCH(bool, missingFolder);
        WindowFixture fixture;
        QVERIFY(fixture.show());
        openMixedProtocol(fixture);
        const QString folder = fixture.directory.filePath(missingFolder ? "missing" : "full");
        // The name chosen: a picture gets its format's extension, measurements are written as
        // named.
        const QString chosen = folder + "/exported";
        const bool picture = entry == pictureEntry;
        // For example, the picture is written to full/exported.png, while the CSV and unified
        // exports go to full/exported.
        const QString target = picture ? chosen + ".png" : chosen;
        const QByteArray oldBytes = "the file as it was\n";
        if (!missingFolder) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(writeFile(target, oldBytes));
        }
        if (picture)
            fixture.dialogs.queuePictureChoice(PictureChoice{qv::PictureFormat::Png, {800, 600}});
        fixture.dialogs.queueSaveFile(chosen);
        {
            std::optional<FileSizeLimit> limit;
            if (!missingFolder) {
                // The limit equals the old file's 19 bytes, so the old file fits but the export's
                // longer output cannot be written. The braces lift the limit before the checks
                // read files.
                limit.emplace(static_cast<rlim_t>(oldBytes.size()));
                QVERIFY(limit->active());
            }
            QVERIFY(fixture.clickFileSubmenu(exportMenu, entry));
        }

        const auto& asked = fixture.dialogs.questions();
        // A picture asks the pop-up, the save dialog and then the error message; measurements skip
        // the pop-up.
        QCOMPARE(asked.size(), picture ? 3 : 2);
        QCOMPARE(asked.last().kind, ScriptedDialogs::Kind::Message);
        QCOMPARE(asked.last().title, QStringLiteral("Save Error"));
        const QString prefix = QStringLiteral("The file %1 could not be written: ").arg(target);
        QVERIFY2(asked.last().text.startsWith(prefix), qPrintable(asked.last().text));
        // More than three characters after the prefix, so a reason follows the file name.
        QVERIFY2(asked.last().text.size() > prefix.size() + 3, qPrintable(asked.last().text));
        if (missingFolder) {
            QVERIFY(!QFileInfo::exists(folder));
        } else {
            // Only the old file remains, byte for byte, with no partial or temporary file beside
            // it.
            QCOMPARE(filesIn(folder), QStringList{QFileInfo(target).fileName()});
            QCOMPARE(contents(target), oldBytes);
        }
        // The failure reaches the user through the Save Error message, not as an unexpected dialog
        // the script did not queue.
        QVERIFY(fixture.dialogs.errors().isEmpty());
    }
};

// Creates the application and runs each private slot, once for each data row where a _data slot
// exists.
QTEST_MAIN(ExportsTest)
#include "tst_exports.moc"
