// Building a package: the package show and its pictures, the program files, the two INI
// files, the endings, and what bad shows and bad places do.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include "NoFileOverride.h"
#include "PackageTest.h"
#include "filetools/WaitCopyFrm.h"
#include "package/PackageFrm.h"
#include "platform/Profile.h"

#include <functional>
#include <sys/stat.h>

using namespace packagetest;

namespace {

// The tests compare whole prompts for equality, so these two CR LF pairs must match the blank line
// between a message's parts byte for byte.
const QString kB = "\r\n\r\n";

// Drives the real dialog from its stored settings to the closing box. build() returns once the run
// has settled, and the test then reads the recorded boxes by index and the package folder as it
// lies on the machine.
class PackageBuildTest : public PackageTest {
protected:
    void SetUp() override
    {
        PackageTest::SetUp();
        // The trailing backslash matters: the tests join names straight on, as in P +
        // "SLIDES\\beach.cvq", and the message helpers quote P as it stands.
        P = "C:\\Pack\\";
        machine.makeDir(P);
    }
    // Opens the dialog on the show and the package folder, names the package and presses
    // Package; the summary is answered Yes, the other answers follow in order.
    void build(const QString& show, const QList<int>& answers, const QString& name = "Holiday")
    {
        // The source show and the destination reach the dialog through this file alone, as nothing
        // below sets them on the form. It therefore has to be written before the form is fetched
        // and shown.
        machine.writeFile(machine.programDir() + "corvala.ini",
                          ("[Package]\r\nPackageSource=" + show + "\r\nPackageDestination=" + P + "\r\n").toUtf8());
        // Some tests build several times. The reset drops the boxes of the earlier run, so that
        // prompt(0) is again the first box of this build.
        UiSeams::reset();
        PackageFrm& f = PackageFrm::instance();
        f.Show();
        f.txtName->setText(name);
        // The answers are queued before the click because the boxes come up while the click and
        // its follow-up are handled, when the test has no chance to act. One answer too few or out
        // of order shifts the answers of the boxes after it.
        for (int a : answers)
            UiSeams::answerMsgBox(a);
        click(f.CmdPackage);
        // Callers look at closed forms and written files as soon as build() returns, so the
        // settling is done here once for them.
        settle();
    }
    // Put together at call time rather than kept as a constant, because P can change within a
    // test, as it does for the full drive.
    QString created(const QString& name = "Holiday") const
    {
        return "The slide show package \"" + name + "\" has been created in the directory:" + kB + P;
    }
    // The ending of a build that went on to its end although a file failed. It differs from the
    // refusals and from the cancel message, which end the build early.
    QString incomplete(const QString& name = "Holiday") const
    {
        return "The slide show package \"" + name + "\" is incomplete, some of its files could not be written in the directory:" +
               kB + P + kB + "Check the package directory and then try again...";
    }
    // Skips the twelve header lines and leaves two lines for each slide, the quoted file name and
    // then the quoted caption. Three slides thus give six entries, and a list of twelve lines or
    // fewer gives an empty one.
    QStringList slides(const QString& show) const
    {
        QStringList l = showLines(show);
        return l.mid(12);
    }
    // The package folder with its trailing backslash. build() writes it to the settings as the
    // destination, so a test that wants another folder has to change it before calling build().
    QString P;
};

// Four slides need just three pictures: the second sun.jpg has other bytes and becomes "sun
// (2).jpg", while the last one has the bytes of the first and shares its file. A bare name is
// therefore reused by content, not by source path.
TEST_F(PackageBuildTest, AShowWithItsPicturesProgramFilesAndSettings)
{
    picture("C:\\Shows\\sun.jpg", "sun by the sea");
    picture("C:\\Other\\sea.jpg", "the sea");
    picture("C:\\Else\\sun.jpg", "another sun");          // same bare name, other bytes
    picture("C:\\Copy\\sun.jpg", "sun by the sea");       // same bare name, same bytes
    // The first entry has no folder and is looked up beside the show; the other three are full
    // paths.
    writeShow("C:\\Shows\\beach.cvq",
              {{"sun.jpg", "Sun"}, {"C:\\Other\\sea.jpg", "Sea"}, {"C:\\Else\\sun.jpg", "Sun 2"}, {"C:\\Copy\\sun.jpg", "Sun 3"}});
    // Set before the build so that the package's corvala.ini can be seen to carry the current
    // setting, read back below as "2".
    gBackgroundColor = 2;
    build("C:\\Shows\\beach.cvq", {ui::kYes, ui::kOK});

    // Index 0 is the summary question, answered Yes, so the closing message is the second box.
    EXPECT_EQ(prompt(1), created());
    EXPECT_EQ(UiSeams::msgBoxes().at(1).buttons, ui::kInformation);
    EXPECT_EQ(UiSeams::msgBoxes().at(1).title, "Corvala - [Package Slide Show]");
    EXPECT_FALSE(PackageFrm::isLoaded());
    EXPECT_FALSE(WaitCopyFrm::isLoaded());
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);

    const QString show = P + "SLIDES\\beach.cvq";
    // The fourth header line is the sound field, here an empty pair of quotes because the show has
    // no sound.
    EXPECT_EQ(showLines(show).mid(0, 4), QStringList({"\"Corvala Slide Show\"", "\"Version 1.5\"", "0", "\"\""}));
    EXPECT_EQ(slides(show), QStringList({"\"sun.jpg\"", "\"Sun\"", "\"sea.jpg\"", "\"Sea\"", "\"sun (2).jpg\"", "\"Sun 2\"",
                                         "\"sun.jpg\"", "\"Sun 3\""}));
    // The listing is compared whole, so a second copy of the shared sun.jpg or a leftover working
    // file would fail here.
    EXPECT_EQ(hostEntries(P + "SLIDES\\"), QStringList({"beach.cvq", "sea.jpg", "sun (2).jpg", "sun.jpg"}));
    EXPECT_EQ(machine.readFile(P + "SLIDES\\sun (2).jpg"), "another sun");
    EXPECT_EQ(machine.readFile(P + "SLIDES\\sun.jpg"), "sun by the sea");
    EXPECT_EQ(hostEntries(P), QStringList({"corvala.ini", "CorvMain", "CORVMAIN.HLP", "CORVMAIN.ICO", "CORVSCR.DAT", "CorvSCR.SCR",
                                           "CVQ.ICO", "README.TXT", "setup.ini", "SLIDES", "TIPOFDAY.DAT"}));
    // The screen saver gets another name on its way: it is installed as "Corvala Screen Saver.SCR"
    // in the system folder and packaged as CorvSCR.SCR.
    EXPECT_EQ(machine.readFile(P + "CorvSCR.SCR"), "screen saver");
    // The host's execute permission has to come along with the bytes, or the packaged program
    // could not be started.
    EXPECT_TRUE(QFileInfo(machine.host(P + "CorvMain")).isExecutable());
    EXPECT_EQ(platform::GetPrivateProfileString("Corvala Setup", "SlideShowFile", "", P + "setup.ini"), "beach.cvq");
    EXPECT_EQ(platform::GetPrivateProfileString("Corvala Setup", "SlideShowName", "", P + "setup.ini"), "Holiday");
    EXPECT_EQ(platform::GetPrivateProfileString("Corvala Setup", "InstallSize", "", P + "setup.ini"), "6.0");
    EXPECT_EQ(platform::GetPrivateProfileString("Tessaly", "SlideInterval", "", P + "corvala.ini"), "5");
    EXPECT_EQ(platform::GetPrivateProfileString("Tessaly", "BackgroundColor", "", P + "corvala.ini"), "2");

    // The choices of the build are kept, and the package show is the last show.
    const QString ini = machine.programDir() + "corvala.ini";
    // build() itself wrote PackageSource and PackageDestination to this file, so those two show
    // that the values survive. PackageName was not in it, so that key proves that the dialog saved
    // its choices.
    EXPECT_EQ(platform::GetPrivateProfileString("Package", "PackageSource", "", ini), "C:\\Shows\\beach.cvq");
    EXPECT_EQ(platform::GetPrivateProfileString("Package", "PackageDestination", "", ini), P);
    EXPECT_EQ(platform::GetPrivateProfileString("Package", "PackageName", "", ini), "Holiday");
    // The last show is the copy in the package's SLIDES folder, not the source the user picked.
    EXPECT_EQ(gLastSlideShow, show);
    EXPECT_EQ(gRecentShow[1], show);
}

// Each entry climbs out of C:\Shows\deep\er in its own way: three steps up to C:\x.jpg, a drive
// letter without a root to C:\Shows\c.jpg, and mixed slashes to C:\Shows\a\b.jpg. The package
// keeps the bare name of each, so joining it to SLIDES cannot lead elsewhere.
TEST_F(PackageBuildTest, NamesFromTheShowNeverReachOutsideThePackage)
{
    picture("C:\\Shows\\a\\b.jpg", "b");
    picture("C:\\x.jpg", "x");
    picture("C:\\Shows\\c.jpg", "c");
    machine.makeDir("C:\\Shows\\deep\\er\\");
    writeShow("C:\\Shows\\deep\\er\\show.cvq", {{"..\\..\\..\\x.jpg", "up"}, {"C:..\\..\\c.jpg", "drive"}, {"..\\../a/b.jpg", "slash"}});
    build("C:\\Shows\\deep\\er\\show.cvq", {ui::kYes, ui::kOK});
    EXPECT_EQ(prompt(1), created());
    // If an entry kept its "..", the show in the package would point outside it, even with the
    // picture copied to the right place.
    EXPECT_EQ(slides(P + "SLIDES\\show.cvq"), QStringList({"\"x.jpg\"", "\"up\"", "\"c.jpg\"", "\"drive\"", "\"b.jpg\"", "\"slash\""}));
    EXPECT_EQ(hostEntries(P + "SLIDES\\"), QStringList({"b.jpg", "c.jpg", "show.cvq", "x.jpg"}));
    // Nothing new beside the package.
    EXPECT_EQ(hostEntries("C:\\"), QStringList({"Corvala", "My Documents", "Pack", "Shows", "WINDOWS", "x.jpg"}));
}

// The slide list is cut after the bad entry, but that entry keeps both its lines, name and
// caption, so the pairs stay aligned. The third slide, "Again", is valid and must still be absent.
TEST_F(PackageBuildTest, AMissingOrUnnamablePictureEndsTheListWithItsEntryWhole)
{
    // What the package show gets (written) and what the box shows (named) differ: the box gives
    // the full path, the show the bare name. An entry ending in ".." has no bare name, so it is
    // written unchanged.
    struct Case {
        const char* what;
        QString entry;
        QString written;
        QString named; // the file the box names
        int error;
    } cases[] = {
        {"missing folder", "C:\\Gone\\lost.jpg", "lost.jpg", "C:\\Gone\\lost.jpg", platform::err::PathNotFound},
        {"missing file", "C:\\Shows\\lost.jpg", "lost.jpg", "C:\\Shows\\lost.jpg", platform::err::FileNotFound},
        {"no file name", "C:\\Shows\\..", "C:\\Shows\\..", "C:\\Shows\\..", platform::err::BadFileName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Files left from the previous case would raise the question about a folder that already
        // has files in it, and every index below would be off by one.
        QDir(machine.host(P)).removeRecursively();
        machine.makeDir(P);
        picture("C:\\Shows\\sun.jpg", "sun");
        writeShow("C:\\Shows\\beach.cvq", {{"sun.jpg", "Sun"}, {c.entry, "Lost"}, {"sun.jpg", "Again"}});
        // The estimate's message and question come first (the size is unknown), then the copy failure.
        build("C:\\Shows\\beach.cvq", {ui::kOK, ui::kYes, ui::kYes, ui::kOK, ui::kOK});
        // An ASSERT, because the lines below index boxes 3 and 4 and must not run on a shorter
        // list.
        ASSERT_EQ(prompts().size(), 5);
        EXPECT_EQ(prompt(3), "Unable to copy all images to slide show directory..." + kB + c.named + kB + platform::errorText(c.error) + "...");
        EXPECT_EQ(UiSeams::msgBoxes().at(3).title, "Corvala");
        EXPECT_EQ(prompt(4), incomplete());
        EXPECT_EQ(slides(P + "SLIDES\\beach.cvq"), QStringList({"\"sun.jpg\"", "\"Sun\"", "\"" + c.written + "\"", "\"Lost\""}));
        // The program files and settings still follow.
        EXPECT_TRUE(platform::fileExists(P + "setup.ini"));
        EXPECT_TRUE(platform::fileExists(P + "CorvMain"));
    }
}

// Reading a pipe blocks until someone writes to it, and /dev/zero never ends, so a plain copy of
// either would hang the build. The kind of file has to be found out first, and the box then gives
// that as the reason.
TEST_F(PackageBuildTest, APictureOrSoundThatIsNoFileIsNamedInItsBox)
{
    const QString notAFile = QStringLiteral("Not a regular file (a device, pipe or socket)...");
    const struct {
        const char* what;
        QString name;     // in C:\Shows
        bool sound;
        bool fifo;        // else a link to /dev/zero
        QString failure;
    } cases[] = {
        {"a pipe as a picture", "pipe.jpg", false, true, "Unable to copy all images to slide show directory..."},
        {"a link to a device as a picture", "zero.jpg", false, false, "Unable to copy all images to slide show directory..."},
        {"a pipe as the sound", "tune.wav", true, true, "Unable to copy the sound file to the slide show directory..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(machine.host(P)).removeRecursively();
        // The source folder is emptied as well, so that the pipe or link of the previous case is
        // gone.
        QDir(machine.host("C:\\Shows")).removeRecursively();
        machine.makeDir(P);
        picture("C:\\Shows\\sun.jpg", "sun");
        const QString path = "C:\\Shows\\" + c.name;
        // mkfifo takes the host path as encoded bytes, unlike QFile::link, which takes a QString.
        // Mode 0600 lets the owner read the pipe, so a refusal must come from the kind of file and
        // not from its permissions.
        const QByteArray host = QFile::encodeName(machine.host(path));
        if (c.fifo)
            ASSERT_EQ(::mkfifo(host.constData(), 0600), 0);
        else
            ASSERT_TRUE(QFile::link("/dev/zero", machine.host(path)));
        // Sound mode 1 names a sound file. The name is relative in both branches, so picture and
        // sound alike are looked up beside the show.
        if (c.sound)
            writeShow("C:\\Shows\\beach.cvq", {{"sun.jpg", "Sun"}}, 1, c.name);
        else
            writeShow("C:\\Shows\\beach.cvq", {{"sun.jpg", "Sun"}, {c.name, "No file"}});
        build("C:\\Shows\\beach.cvq", {ui::kYes, ui::kOK, ui::kOK});
        // Looks for the box anywhere in the list, which leaves its position open; the box must
        // name the source path under C:\Shows.
        EXPECT_TRUE(prompts().contains(c.failure + kB + path + kB + notAFile)) << prompts().join("\n|").toStdString();
        // The failure does not end the build: the last box is the incomplete ending, not a
        // refusal.
        EXPECT_EQ(prompts().back(), incomplete());
    }
}

TEST_F(PackageBuildTest, AShowTheUserMayNotReadIsNamedWithTheReason)
{
    const QString show = QStringLiteral("C:\\Shows\\beach.cvq");
    picture("C:\\Shows\\sun.jpg", "sun");
    writeShow(show, {{"sun.jpg", "Sun"}});
    // Mode 0 takes the read permission even from the owner, although root would still be let
    // through by the system.
    ASSERT_EQ(::chmod(QFile::encodeName(machine.host(show)).constData(), 0), 0);
    {
        // Limited to this block, so that it is gone again before the checks below look at the
        // files.
        corvtest::NoFileOverride asUser;
        // The estimate's reader, the size question, the summary, then the build's own failure.
        build(show, {ui::kOK, ui::kYes, ui::kYes, ui::kOK});
    }
    ASSERT_EQ(prompts().size(), 4);
    // The same unreadable file is reported twice in different words, first when the size is
    // estimated and again when the build opens the show.
    EXPECT_EQ(prompt(0), "Unable to open Slide Show file." + kB + show + kB + "Permission denied...");
    EXPECT_EQ(prompt(3), "Unable to package slide show, the source file that was selected could not be opened to read the data "
                         "that it contains." + kB + show + kB + "Permission denied...");
    EXPECT_FALSE(platform::fileExists(P + "CorvMain"));
    EXPECT_FALSE(PackageFrm::isLoaded());
}

// "No" settles one picture and "Yes" settles the rest. For a.jpg the answer is No, for b.jpg Yes,
// and c.jpg is then replaced without a question, so two answers serve three pictures.
TEST_F(PackageBuildTest, PicturesAlreadyInThePackageAskBeforeTheyAreReplaced)
{
    const QString replace = "Do you want to replace this file?" + kB +
                            "(Press the \"Yes\" button to replace ALL image files, or press the \"No\" button to skip this file.)";
    struct Case {
        const char* what;
        QList<int> answers;   // to the replace questions
        QStringList contents; // of a, b, c in SLIDES afterwards
        int slidesWritten;
    } cases[] = {
        {"No keeps and asks again, Yes replaces all later", {ui::kNo, ui::kYes}, {"old a", "new b", "new c"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(machine.host(P)).removeRecursively();
        for (const char* n : {"a", "b", "c"}) {
            // The words "old" and "new" in the bytes tell afterwards which of the two files
            // survived under the shared name.
            picture(QString("C:\\Shows\\%1.jpg").arg(n), QByteArray("new ") + n);
            picture(P + QString("SLIDES\\%1.jpg").arg(n), QByteArray("old ") + n);
        }
        writeShow("C:\\Shows\\beach.cvq", {{"a.jpg", "A"}, {"b.jpg", "B"}, {"c.jpg", "C"}});
        // SLIDES holds pictures but no beach.cvq, and P itself holds no files. Neither the
        // question about files in the folder nor the one about overwriting the show comes up,
        // which makes the first replace question box 2.
        QList<int> answers{ui::kYes, ui::kYes};  // summary, the SLIDES folder question
        answers += c.answers;
        answers << ui::kOK;
        build("C:\\Shows\\beach.cvq", answers);
        EXPECT_EQ(prompt(2), "This image already exists in the package directory:" + kB + P + "SLIDES\\a.jpg" + kB + replace);
        EXPECT_EQ(UiSeams::msgBoxes().at(2).buttons, ui::kQuestion + ui::kYesNoCancel);
        EXPECT_EQ(prompts().back(), created());
        QStringList contents;
        for (const char* n : {"a", "b", "c"})
            contents << QString::fromUtf8(machine.readFile(P + QString("SLIDES\\%1.jpg").arg(n)));
        EXPECT_EQ(contents, c.contents);
        // A skipped picture stays a slide, since the older file of that name is there to show.
        // Three slides at two lines each make six.
        EXPECT_EQ(slides(P + "SLIDES\\beach.cvq").size(), 2 * c.slidesWritten);
        EXPECT_TRUE(platform::fileExists(P + "CorvMain"));
    }
}

// Rebuilding a package into its own folder, the person answers the replace question with Esc
// or Cancel: the build stops there as the progress window's Cancel does, the show the package
// held stays whole and nothing says the package was created.
TEST_F(PackageBuildTest, EscOrCancelAtTheReplaceQuestionKeepsThePackagesShowWhole)
{
    const QString cancelled =
        "Save Package was canceled before it could complete, files and/or settings in this package may be missing...";
    struct Case {
        const char* what;
        int answer;
        bool earlierPackage; // else only the pictures lie in SLIDES, without a show
    } cases[] = {
        {"Esc on a rebuild", UiSeams::kEscape, true},
        {"Cancel on a rebuild", ui::kCancel, true},
        {"Cancel with no show there yet", ui::kCancel, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(machine.host(P)).removeRecursively();
        machine.makeDir(P);
        for (const char* n : {"a", "b", "c"})
            picture(QString("C:\\Shows\\%1.jpg").arg(n), QByteArray("first ") + n);
        writeShow("C:\\Shows\\beach.cvq", {{"a.jpg", "A"}, {"b.jpg", "B"}, {"c.jpg", "C"}});
        const QString show = P + "SLIDES\\beach.cvq";
        QList<int> answers{ui::kYes, ui::kYes}; // summary, the SLIDES folder question
        // The earlier package adds two questions. The queue then reads: files in the folder,
        // summary, SLIDES folder, overwrite the show, the cancelling answer, and OK for the last
        // box.
        if (c.earlierPackage) {
            // The folder is still empty at this first build, so just the summary and the closing
            // box appear.
            build("C:\\Shows\\beach.cvq", {ui::kYes, ui::kOK});
            ASSERT_EQ(prompts().back(), created());
            ASSERT_EQ(slides(show).size(), 6);
            answers.prepend(ui::kYes); // the folder has files in it
            answers << ui::kYes;       // overwrite the package's show
        } else {
            for (const char* n : {"a", "b", "c"})
                picture(P + QString("SLIDES\\%1.jpg").arg(n), QByteArray("first ") + n);
        }
        // Kept as raw bytes, because comparing slides() alone would miss a change in the twelve
        // header lines.
        const QByteArray showBefore = c.earlierPackage ? machine.readFile(show) : QByteArray();
        // The sources change after the first round, so a picture that was replaced in spite of the
        // cancel would show as "second" in SLIDES.
        for (const char* n : {"a", "b", "c"})
            picture(QString("C:\\Shows\\%1.jpg").arg(n), QByteArray("second ") + n);

        answers << c.answer << ui::kOK;
        build("C:\\Shows\\beach.cvq", answers);
        // One question for three clashing pictures: the build must not go on to ask about b.jpg
        // after the cancel at a.jpg.
        EXPECT_EQ(prompts().filter("This image already exists in the package directory:").size(), 1);
        EXPECT_EQ(prompts().back(), cancelled);
        EXPECT_FALSE(prompts().contains(created()));
        if (c.earlierPackage) {
            EXPECT_EQ(machine.readFile(show), showBefore);
            EXPECT_EQ(slides(show), QStringList({"\"a.jpg\"", "\"A\"", "\"b.jpg\"", "\"B\"", "\"c.jpg\"", "\"C\""}));
        } else {
            EXPECT_FALSE(platform::fileExists(show));
        }
        // Not even the picture the question was about may have been touched before the answer.
        for (const char* n : {"a", "b", "c"})
            EXPECT_EQ(machine.readFile(P + QString("SLIDES\\%1.jpg").arg(n)), QByteArray("first ") + n) << n;
        // Nothing of the build follows the show: no program files where there were none.
        EXPECT_EQ(platform::fileExists(P + "CorvMain"), c.earlierPackage);
        EXPECT_FALSE(PackageFrm::isLoaded());
    }
}

TEST_F(PackageBuildTest, LinksInThePackageFolderAreReplacedNeverWrittenThrough)
{
    // Everything the build writes lies in the package folder as a link: to a person's own files
    // elsewhere, or back to the very picture or sound the build copies. The package gets files
    // of its own and the files outside stay as they were.
    const QString important = machine.writeFile("C:\\Photos\\important.cvq", "my own show");
    // The returned value is the path on the host, as it serves below as a link target next to
    // values of machine.host().
    const QString notes = machine.writeFile("C:\\Photos\\notes.ini", "[Mine]\r\nKey=1\r\n");
    const QString own = machine.writeFile("C:\\Photos\\own.jpg", "my own picture");
    const QString help = machine.writeFile("C:\\Photos\\own.hlp", "my own help");
    picture("C:\\Shows\\sun.jpg", "sun");
    picture("C:\\Shows\\moon.jpg", "moon");
    picture("C:\\Shows\\tune.wav", "RIFF tune");
    writeShow("C:\\Shows\\trip.cvq", {{"sun.jpg", "Sun"}, {"moon.jpg", "Moon"}}, 1, "tune.wav");
    machine.makeDir(P + "SLIDES");
    // Each pair is a name inside the package and a host path it points to. The last two point back
    // to the build's own sources: opening such a link for writing would empty the very file that
    // is about to be read.
    const std::pair<QString, QString> links[] = {
        {"SLIDES\\trip.cvq", important}, {"setup.ini", notes},     {"corvala.ini", notes},
        {"SLIDES\\sun.jpg", own},        {"CORVMAIN.HLP", help},
        {"SLIDES\\moon.jpg", machine.host("C:\\Shows\\moon.jpg")}, {"SLIDES\\tune.wav", machine.host("C:\\Shows\\tune.wav")},
    };
    // QFile::link takes the target first and the name of the new link second.
    for (const auto& [name, to] : links)
        ASSERT_TRUE(QFile::link(to, machine.host(P + name))) << name.toStdString();
    // Taken before the build, so that the comparison afterwards also notices files added to or
    // missing from C:\Photos, beyond the four whose text is read.
    const QStringList outside = corvtest::treeOf(machine.host("C:\\Photos"));
    build("C:\\Shows\\trip.cvq", {ui::kYes, ui::kYes, ui::kYes, ui::kYes, ui::kYes, ui::kYes, ui::kOK});
    EXPECT_EQ(prompts().back(), created()) << prompts().join("\n|").toStdString();

    EXPECT_EQ(corvtest::treeOf(machine.host("C:\\Photos")), outside);
    EXPECT_EQ(machine.readFile("C:\\Photos\\important.cvq"), "my own show");
    EXPECT_EQ(machine.readFile("C:\\Photos\\notes.ini"), "[Mine]\r\nKey=1\r\n");
    EXPECT_EQ(machine.readFile("C:\\Photos\\own.jpg"), "my own picture");
    EXPECT_EQ(machine.readFile("C:\\Photos\\own.hlp"), "my own help");
    // Correct contents alone would not do, as they could also be read through a link, so each name
    // must now be a file of its own.
    for (const auto& [name, to] : links)
        EXPECT_FALSE(QFileInfo(machine.host(P + name)).isSymLink()) << name.toStdString();
    EXPECT_EQ(slides(P + "SLIDES\\trip.cvq"), QStringList({"\"sun.jpg\"", "\"Sun\"", "\"moon.jpg\"", "\"Moon\""}));
    EXPECT_EQ(machine.readFile(P + "SLIDES\\sun.jpg"), "sun");
    EXPECT_EQ(machine.readFile(P + "SLIDES\\moon.jpg"), "moon");
    EXPECT_EQ(machine.readFile(P + "SLIDES\\tune.wav"), "RIFF tune");
    EXPECT_EQ(machine.readFile(P + "CORVMAIN.HLP"), "data of CORVMAIN.HLP");
    EXPECT_EQ(platform::GetPrivateProfileString("Corvala Setup", "SlideShowFile", "", P + "setup.ini"), "trip.cvq");
    EXPECT_EQ(platform::GetPrivateProfileString("Tessaly", "SoundMode", "", P + "corvala.ini"), "1");
    // Both INI names pointed to notes.ini. A build that updated the old contents, even in a fresh
    // copy, would bring the [Mine] section along, so the lookup has to return the empty default.
    for (const char* ini : {"setup.ini", "corvala.ini"})
        EXPECT_EQ(platform::GetPrivateProfileString("Mine", "Key", "", P + ini), "") << ini;
}

// A sound file travels in mode 1 only. In mode 2 the show still names song.mid, yet the package
// gets an empty field and no copy, while the mode itself is carried over to corvala.ini.
TEST_F(PackageBuildTest, SoundFileOfTheShow)
{
    // The field is the fourth header line of the package show, without its quotes, and modeKey is
    // the SoundMode expected in corvala.ini.
    struct Case {
        int mode;
        QString sound;
        QString field;
        bool copied;
        QString modeKey;
    } cases[] = {
        {1, "tune.wav", "tune.wav", true, "1"},          // beside the show
        {1, "C:\\Music\\song.mid", "song.mid", true, "1"},
        {2, "C:\\Music\\song.mid", "", false, "2"},      // CD audio: no file
        {0, "", "", false, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound.toStdString());
        QDir(machine.host(P)).removeRecursively();
        machine.makeDir(P);
        picture("C:\\Shows\\tune.wav", "RIFF tune");
        picture("C:\\Music\\song.mid", "MThd");
        picture("C:\\Shows\\sun.jpg", "sun");
        writeShow("C:\\Shows\\beach.cvq", {{"sun.jpg", "Sun"}}, c.mode, c.sound);
        build("C:\\Shows\\beach.cvq", {ui::kYes, ui::kOK});
        EXPECT_EQ(prompts().back(), created());
        EXPECT_EQ(showLines(P + "SLIDES\\beach.cvq").at(3), "\"" + c.field + "\"");
        // The empty test comes first because with an empty field the path would end at the SLIDES
        // folder itself.
        EXPECT_EQ(c.copied, !c.field.isEmpty() && platform::fileExists(P + "SLIDES\\" + c.field));
        EXPECT_EQ(platform::GetPrivateProfileString("Tessaly", "SoundMode", "", P + "corvala.ini"), c.modeKey);
        // The default "?" would come back if the key were missing, so the empty result shows that
        // SoundFile is present with no value.
        EXPECT_EQ(platform::GetPrivateProfileString("Tessaly", "SoundFile", "?", P + "corvala.ini"), "");
    }
}

// The question names the source path, whereas the one for pictures names the file in the package,
// and it offers no Cancel. Either answer leaves song.mid as the show's sound; only the bytes
// behind the name differ.
TEST_F(PackageBuildTest, ASoundFileAlreadyInThePackageAsksBeforeItIsReplaced)
{
    for (int answer : {ui::kNo, ui::kYes}) {
        SCOPED_TRACE(answer);
        QDir(machine.host(P)).removeRecursively();
        picture("C:\\Music\\song.mid", "new song");
        picture(P + "SLIDES\\song.mid", "old song");
        picture("C:\\Shows\\sun.jpg", "sun");
        writeShow("C:\\Shows\\beach.cvq", {{"sun.jpg", "Sun"}}, 1, "C:\\Music\\song.mid");
        build("C:\\Shows\\beach.cvq", {ui::kYes, ui::kYes, answer, ui::kOK});
        EXPECT_EQ(prompt(2), "This sound file already exists in the package directory:" + kB + "C:\\Music\\song.mid" + kB +
                                 "Do you want to replace it?");
        EXPECT_EQ(UiSeams::msgBoxes().at(2).buttons, ui::kQuestion + ui::kYesNo);
        EXPECT_EQ(prompt(3), created());
        EXPECT_EQ(machine.readFile(P + "SLIDES\\song.mid"), answer == ui::kYes ? "new song" : "old song");
        EXPECT_EQ(showLines(P + "SLIDES\\beach.cvq").at(3), "\"song.mid\"");
    }
}

// The answer counts for the program files as a group: after No, README.TXT is not added although
// it was missing. The show and both INI files are written all the same.
TEST_F(PackageBuildTest, ProgramFilesAlreadyThereAreKeptOnNo)
{
    picture("C:\\Shows\\sun.jpg", "sun");
    writeShow("C:\\Shows\\beach.cvq", {{"sun.jpg", "Sun"}});
    machine.writeFile(P + "CorvMain", "an older main program");
    machine.writeFile(P + "CORVMAIN.HLP", "old help");
    build("C:\\Shows\\beach.cvq",
          {ui::kYes /* files there */, ui::kYes /* summary */, ui::kNo /* copy over */, ui::kOK});
    EXPECT_EQ(prompt(2), "It appears that the Corvala program files are already in the package directory." + kB +
                                   "Do you want to copy over these files?");
    EXPECT_EQ(UiSeams::msgBoxes().at(2).title, "Corvala");
    EXPECT_EQ(prompts().back(), created());
    EXPECT_EQ(machine.readFile(P + "CorvMain"), "an older main program");
    EXPECT_EQ(machine.readFile(P + "CORVMAIN.HLP"), "old help");
    EXPECT_FALSE(platform::fileExists(P + "README.TXT"));
    EXPECT_TRUE(platform::fileExists(P + "setup.ini"));
    EXPECT_TRUE(platform::fileExists(P + "corvala.ini"));
}

// An empty SLIDES folder is all the failed build leaves, because the folder is made before the
// program files are looked for. No show, picture or INI file may be there yet.
TEST_F(PackageBuildTest, AMissingProgramFileStopsTheBuildBeforeAnythingIsWritten)
{
    picture("C:\\Shows\\sun.jpg", "sun");
    writeShow("C:\\Shows\\beach.cvq", {{"sun.jpg", "Sun"}});
    // The screen saver was never installed.
    QFile::remove(machine.host("C:\\WINDOWS\\SYSTEM\\Corvala Screen Saver.SCR"));
    const QString failure = "Could not copy one of the Corvala program files, unable to package slide show." + kB +
                            "C:\\WINDOWS\\SYSTEM\\Corvala Screen Saver.SCR" + kB + "File not found...";
    build("C:\\Shows\\beach.cvq", {ui::kYes, ui::kOK});
    ASSERT_EQ(prompts().size(), 2);
    EXPECT_EQ(prompt(1), failure);
    EXPECT_EQ(UiSeams::msgBoxes().at(1).buttons, ui::kCritical);
    EXPECT_EQ(hostEntries(P), QStringList({"SLIDES"}));
    EXPECT_EQ(hostEntries(P + "SLIDES\\"), QStringList());
    EXPECT_FALSE(PackageFrm::isLoaded());
    EXPECT_FALSE(WaitCopyFrm::isLoaded());

    // A package that already holds the program files: the copy-over question comes before
    // anything is written; No needs no program file, Yes stops as above.
    machine.writeFile(P + "CorvMain", "an older main program");
    // Yes has to run first. It stops early and leaves P unchanged, while No completes the package,
    // and its INI files would then upset the exact listing expected for Yes.
    for (int answer : {ui::kYes, ui::kNo}) {
        SCOPED_TRACE(answer);
        // Without SLIDES the question about an existing SLIDES folder stays away, so the copy-over
        // question is box 2 in both rounds.
        QDir(machine.host(P + "SLIDES")).removeRecursively();
        build("C:\\Shows\\beach.cvq", {ui::kYes /* files there */, ui::kYes /* summary */, answer, ui::kOK});
        EXPECT_EQ(prompt(2), "It appears that the Corvala program files are already in the package directory." + kB +
                                 "Do you want to copy over these files?");
        ASSERT_EQ(prompts().size(), 4);
        if (answer == ui::kYes) {
            EXPECT_EQ(prompt(3), failure);
            EXPECT_EQ(hostEntries(P), QStringList({"CorvMain", "SLIDES"}));
            EXPECT_EQ(hostEntries(P + "SLIDES\\"), QStringList());
        } else {
            EXPECT_EQ(prompt(3), created());
            EXPECT_EQ(hostEntries(P), QStringList({"corvala.ini", "CorvMain", "setup.ini", "SLIDES"}));
            EXPECT_EQ(machine.readFile(P + "SLIDES\\sun.jpg"), "sun");
        }
        EXPECT_EQ(machine.readFile(P + "CorvMain"), "an older main program");
    }
}

// The file in SLIDES is both a source and an obstacle: replacing it with the yellow picture would
// destroy the red slide. The newcomer is renamed instead, and no replace question is expected.
TEST_F(PackageBuildTest, APictureThatIsItselfASlideIsNeverReplaced)
{
    // red.bmp in the package is a slide; another slide elsewhere has the same bare name.
    const QString red = P + "SLIDES\\red.bmp";
    const QString yellow = "C:\\Shows\\other\\red.bmp";
    // With yellow first, its turn comes before the red slide has been reached, and still it may
    // not take the name red.bmp. A build that looked just at the slides already done would fail in
    // this order.
    for (const bool redFirst : {true, false}) {
        SCOPED_TRACE(redFirst);
        QDir(machine.host(P)).removeRecursively();
        picture(red, "red");
        picture(yellow, "yellow");
        QList<QPair<QString, QString>> list{{red, "Red"}, {yellow, "Yellow"}};
        if (!redFirst)
            std::swap(list[0], list[1]);
        writeShow("C:\\Shows\\trip.cvq", list);
        build("C:\\Shows\\trip.cvq", {ui::kYes, ui::kYes, ui::kOK});
        EXPECT_EQ(prompts().back(), created());
        EXPECT_EQ(machine.readFile(red), "red");
        EXPECT_EQ(machine.readFile(P + "SLIDES\\red (2).bmp"), "yellow");
        EXPECT_EQ(machine.readFile(yellow), "yellow");
        const QStringList expected = redFirst ? QStringList{"\"red.bmp\"", "\"Red\"", "\"red (2).bmp\"", "\"Yellow\""}
                                              : QStringList{"\"red (2).bmp\"", "\"Yellow\"", "\"red.bmp\"", "\"Red\""};
        EXPECT_EQ(slides(P + "SLIDES\\trip.cvq"), expected);
    }
}

TEST_F(PackageBuildTest, ThePreviewLogoComesFromTheProgramFolderWhenTheSystemFolderHasNone)
{
    picture("C:\\Shows\\sun.jpg", "sun");
    writeShow("C:\\Shows\\beach.cvq", {{"sun.jpg", "Sun"}});
    // Gives the system folder's CORVSCR.DAT a text of its own, so the check below can tell that
    // this is the file that was packaged.
    machine.writeFile("C:\\WINDOWS\\SYSTEM\\CORVSCR.DAT", "system logo");
    build("C:\\Shows\\beach.cvq", {ui::kYes, ui::kOK});
    EXPECT_EQ(machine.readFile(P + "CORVSCR.DAT"), "system logo");
}

// Cancel in the progress window leaves a shorter but well-formed show, here one slide of three.
// Cancel at the replace question is different: there the previous show stays as it was.
TEST_F(PackageBuildTest, CancelDuringThePicturesKeepsTheSlidesSoFar)
{
    for (const char* n : {"a", "b", "c"})
        picture(QString("C:\\Shows\\%1.jpg").arg(n), n);
    writeShow("C:\\Shows\\beach.cvq", {{"a.jpg", "A"}, {"b.jpg", "B"}, {"c.jpg", "C"}});
    // The user presses Cancel once the first picture is in the package.
    QTimer watcher;
    // build() does not return until the run is over, so Cancel has to be pressed from inside it. A
    // timer with interval 0 fires on every pass of the event loop, including those made while the
    // copying goes on.
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        // The waiting form is asked for only once it is known to be loaded. Waiting for a.jpg in
        // SLIDES makes sure that at least one slide is done before the cancel.
        if (WaitCopyFrm::isLoaded() && platform::fileExists(P + "SLIDES\\a.jpg") && WaitCopyFrm::instance().CmdCancel->isEnabled())
            click(WaitCopyFrm::instance().CmdCancel);
    });
    watcher.start();
    build("C:\\Shows\\beach.cvq", {ui::kYes, ui::kOK});
    watcher.stop();
    ASSERT_EQ(prompts().size(), 2);
    EXPECT_EQ(prompt(1),
              "Save Package was canceled before it could complete, files and/or settings in this package may be missing...");
    EXPECT_EQ(UiSeams::msgBoxes().at(1).title, "Corvala");
    EXPECT_EQ(UiSeams::msgBoxes().at(1).buttons, ui::kExclamation);
    EXPECT_EQ(slides(P + "SLIDES\\beach.cvq"), QStringList({"\"a.jpg\"", "\"A\""}));
    EXPECT_FALSE(platform::fileExists(P + "CorvMain"));
    EXPECT_FALSE(platform::fileExists(P + "setup.ini"));
    // A package that was cut short must not become the last show, unlike a completed one.
    EXPECT_NE(gLastSlideShow, P + "SLIDES\\beach.cvq");
    EXPECT_FALSE(PackageFrm::isLoaded());
}

TEST_F(PackageBuildTest, AFullDriveIsReportedAndThePackageIsIncomplete)
{
    // Room for the first picture but not for both: 3,000,000 bytes less 1,000,000 leaves at most
    // 2,000,000, and two.jpg needs 2,500,000.
    machine.addDrive(QChar('D'), platform::DriveType::Removable, 3000000);
    // Changed before build(), which writes P to the settings as the destination.
    P = "D:\\Pack\\";
    machine.makeDir(P);
    picture("C:\\Shows\\one.jpg", QByteArray(1000000, '1'));
    picture("C:\\Shows\\two.jpg", QByteArray(2500000, '2'));
    writeShow("C:\\Shows\\beach.cvq", {{"one.jpg", ""}, {"two.jpg", ""}});
    build("C:\\Shows\\beach.cvq", {ui::kYes, ui::kOK, ui::kOK});
    // Only a lower bound, since other files may fail on the full drive too. The first failure is
    // checked exactly, and the last box merely must not announce success.
    ASSERT_GE(prompts().size(), 2);
    // The file that could not be written.
    EXPECT_EQ(prompt(1), "Unable to copy all images to slide show directory..." + kB + P + "SLIDES\\two.jpg" + kB + "Disk full...");
    // A partly written picture must not stay behind under its final name.
    EXPECT_FALSE(platform::fileExists(P + "SLIDES\\two.jpg"));
    EXPECT_NE(prompts().back(), created());
}

TEST_F(PackageBuildTest, AReadOnlySlidesFolderStopsBeforeAnythingIsWritten)
{
    picture("C:\\Shows\\sun.jpg", "sun");
    writeShow("C:\\Shows\\beach.cvq", {{"sun.jpg", "Sun"}});
    const QByteArray old = "\"Corvala Slide Show\"\r\nold show\r\n";
    machine.writeFile(P + "SLIDES\\beach.cvq", old);
    // Without the write permission the folder can still be listed and entered, but no entry in it
    // can be created or replaced. The questions about SLIDES and the old show therefore come up as
    // usual, and the failure follows them.
    QFile::setPermissions(machine.host(P + "SLIDES"), QFile::ReadOwner | QFile::ExeOwner);
    build("C:\\Shows\\beach.cvq", {ui::kYes, ui::kYes, ui::kYes, ui::kOK});
    // Given back before the checks, so that the folder's contents can be removed again later.
    QFile::setPermissions(machine.host(P + "SLIDES"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(prompts().size(), 4);
    EXPECT_EQ(prompt(3), "Unable to package slide show, a slide show file (.CVQ) could not be created in the destination "
                               "location." + kB + P + "SLIDES\\beach.cvq" + kB + "Permission denied...");
    // The old show must survive the failed attempt byte for byte, so it may not be emptied before
    // the new one can be written.
    EXPECT_EQ(machine.readFile(P + "SLIDES\\beach.cvq"), old);
    EXPECT_FALSE(platform::fileExists(P + "CorvMain"));
    EXPECT_FALSE(PackageFrm::isLoaded());
}

} // namespace
