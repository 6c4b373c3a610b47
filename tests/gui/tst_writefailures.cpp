// Saving onto a disk that takes no more bytes: the failure is reported, the old file stays byte
// for byte, no temporary file is left, the work stays unsaved and the settings file unchanged.
// The disk is a small tmpfs filled to the brim when the test may mount one (as root), and a file
// size limit of the process otherwise: either way the write fails only after the file was made.

#include <csignal>
#include <memory>

#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>

#include "windowfixture.h"

namespace {

enum class Disk { Tmpfs, SizeLimit };

// These bytes are the old content of the target, and their size is also the file size limit in the
// size-limit mode, so the old file fits under the limit but nothing longer can be written.
const QByteArray oldBytes = "the file as it was before the save\n";

const QByteArray spreadText = R"(<?xml version="1.0" encoding="UTF-8"?>
<Spread><Name>Field</Name><Description>two cables</Description>
<Cable><Name>1</Name>
<Electrode><Id>1</Id><X>0.0</X><SwitchAddress>1</SwitchAddress></Electrode>
<Electrode><Id>2</Id><X>1.0</X><SwitchAddress>2</SwitchAddress></Electrode></Cable>
<Cable><Name>2</Name>
<Electrode><Id>3</Id><X>2.0</X><SwitchAddress>33</SwitchAddress></Electrode>
<Electrode><Id>4</Id><X>3.0</X><SwitchAddress>34</SwitchAddress></Electrode></Cable>
</Spread>)";

const QByteArray protocolText = R"(<?xml version="1.0" encoding="utf-8"?>
<Protocol><Name>DD</Name><Description>dipoles</Description><SpreadFile>field.xml</SpreadFile>
<Arraycode>11</Arraycode><Sequence>
<Measure><Tx>1 2</Tx><Rx>3 4<Channel>2</Channel></Rx></Measure>
</Sequence></Protocol>)";

// Returns true only when the open, a complete write and the flush all succeed, so a short write
// counts as a failure.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// An unreadable or missing file yields an empty array, so the later comparisons cannot tell a
// missing file from an empty one.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A directory in which nothing more fits, for as long as the object lives.
class FullDirectory {
public:
    // If the tmpfs mount fails, mounted_ stays false and usable() reports it; the size-limit mode
    // saves the current limits so they can be restored later.
    FullDirectory(Disk disk, const QString& path) : disk_(disk), path_(path)
    {
        QDir().mkpath(path_);
        if (disk_ == Disk::Tmpfs) {
            mounted_ = ::mount("tmpfs", path_.toLocal8Bit().constData(), "tmpfs", 0, "size=64k") == 0;
            return;
        }
        // With SIGXFSZ ignored, a write past the size limit fails with an error instead of ending
        // the test process.
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved_);
    }
    // Undoes only what succeeded: the limit if fill() lowered it, the mount if it was made.
    ~FullDirectory()
    {
        if (limited_)
            ::setrlimit(RLIMIT_FSIZE, &saved_);
        if (mounted_)
            ::umount(path_.toLocal8Bit().constData());
    }
    bool usable() const { return disk_ == Disk::SizeLimit || mounted_; }

    // Files made before this stay; after it every further byte is refused.
    bool fill()
    {
        if (disk_ == Disk::SizeLimit) {
            // Starting from the saved limits keeps the hard limit as it was and lowers only the
            // soft one.
            rlimit limit = saved_;
            limit.rlim_cur = static_cast<rlim_t>(oldBytes.size());
            limited_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
            return limited_;
        }
        // The filler is unbuffered, so each write reaches the file system at once and its return
        // value shows whether the bytes fitted.
        QFile filler(path_ + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(512, 'x');
        // The 512-byte blocks take most of the free space, and single bytes then take the
        // remainder that is smaller than one block; fill() returns true even if nothing fitted.
        while (filler.write(block) == block.size()) {
        }
        const QByteArray byte(1, 'x');
        while (filler.write(byte) == 1) {
        }
        return true;
    }
    // The files in the directory other than the filler.
    QStringList files() const
    {
        // Hidden files are listed too, so a leftover dot-named temporary file would show up.
        QStringList names = QDir(path_).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral("filler"));
        return names;
    }

private:
    Disk disk_;
    QString path_;
    bool mounted_ = false;
    bool limited_ = false;
    rlimit saved_{};
};

}  // namespace

// QTest::addColumn<Disk> and QFETCH need Disk registered as a metatype.
Q_DECLARE_METATYPE(Disk)

class WriteFailuresTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aFullDiskKeepsTheOldFileAndTheWork_data();
    void aFullDiskKeepsTheOldFileAndTheWork();
};

void WriteFailuresTest::aFullDiskKeepsTheOldFileAndTheWork_data()
{
    QTest::addColumn<Disk>("disk");
    QTest::addColumn<bool>("protocol");
    QTest::addColumn<bool>("overExisting");

    // This builds eight rows: each disk kind, with a spread or a protocol, saved as a new file or
    // over an old one.
    for (const auto& [disk, diskName] :
         {std::pair{Disk::Tmpfs, "tmpfs"}, std::pair{Disk::SizeLimit, "size limit"}}) {
        for (const bool protocol : {false, true})
            for (const bool overExisting : {false, true})
                QTest::addRow("%s, %s, %s", diskName, protocol ? "protocol" : "spread",
                              overExisting ? "over an old file" : "new file")
                    << disk << protocol << overExisting;
    }
}

void WriteFailuresTest::aFullDiskKeepsTheOldFileAndTheWork()
{
    QFETCH(Disk, disk);
    QFETCH(bool, protocol);
    QFETCH(bool, overExisting);
    if (disk == Disk::Tmpfs && ::geteuid() != 0)
        QSKIP("mounting a tmpfs needs root; the size-limit rows cover the same failure");

    WindowFixture fixture;
    QVERIFY(fixture.show());
    qv::GUIdata& model = fixture.window->model();
    const QString spreadPath = fixture.directory.filePath(QStringLiteral("field.xml"));
    QVERIFY(writeFile(spreadPath, spreadText));
    fixture.dialogs.queueOpenFile(spreadPath);
    QVERIFY(fixture.clickFileMenu(QStringLiteral("Open Spread File")));
    if (protocol) {
        const QString protocolPath = fixture.directory.filePath(QStringLiteral("dd.xml"));
        QVERIFY(writeFile(protocolPath, protocolText));
        fixture.dialogs.queueOpenFile(protocolPath);
        QVERIFY(fixture.clickFileMenu(QStringLiteral("Open Protocol File")));
        QVERIFY(model.protocolviewexists);
        // Renaming the protocol, or clearing an electrode flag in the else branch, leaves unsaved
        // work whose flag is checked after the save.
        model.setProtocolname("DD renamed");
    } else {
        model.spread.cabletabs.front()->setElectrodebool(0, false);
    }
    fixture.window->refreshFromModel();
    // The settings file and the list of linked spread files are taken before the save so that any
    // change to them would be caught.
    const QByteArray settingsBefore = contents(fixture.settingsPath());
    const std::vector<std::string> linksBefore = model.spreadfilenames;

    const QString fullPath = fixture.directory.filePath(QStringLiteral("full"));
    FullDirectory full(disk, fullPath);
    QVERIFY2(full.usable(), "the full disk could not be made");
    const QString target = fullPath + QStringLiteral("/target.xml");
    // The old file is written before fill(), so it exists in full before the disk is made full.
    if (overExisting)
        QVERIFY(writeFile(target, oldBytes));
    QVERIFY(full.fill());
    // Clearing here means only the questions raised by the save are counted: exactly two, the last
    // being the error message.
    fixture.dialogs.clearQuestions();
    fixture.dialogs.queueSaveFile(target);

    QVERIFY(fixture.clickFileMenu(protocol ? QStringLiteral("Save Protocol File")
                                           : QStringLiteral("Save Spread File")));

    const auto& asked = fixture.dialogs.questions();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.last().kind, ScriptedDialogs::Kind::Message);
    QCOMPARE(asked.last().title, QStringLiteral("Save Error"));
    QVERIFY2(asked.last().text.contains(QStringLiteral("target.xml")),
             qPrintable(asked.last().text));
    // Only the old target may remain; any partial or temporary file left by the save would make
    // this fail.
    QCOMPARE(full.files(), overExisting ? QStringList{QStringLiteral("target.xml")} : QStringList{});
    if (overExisting)
        QCOMPARE(contents(target), oldBytes);
    QCOMPARE(contents(fixture.settingsPath()), settingsBefore);
    QCOMPARE(model.spreadfilenames, linksBefore);
    // The change flag must still be set, because a failed save must not mark the work as saved.
    if (protocol)
        QVERIFY(model.protocolchanged);
    else
        QVERIFY(model.spread.spreadupdated);
    // Apart from the expected message, no other error may have been raised during the save.
    QVERIFY(fixture.dialogs.errors().isEmpty());
}

QTEST_MAIN(WriteFailuresTest)
#include "tst_writefailures.moc"
