// The checks of the Package button, in their order, as one table: each case sets up the
// choice, answers the questions it expects and names the messages, the focus and whether the
// package's SLIDES folder exists afterwards.
#include "PackageTest.h"
#include "package/PackageFrm.h"

#include <functional>

using namespace packagetest;

namespace {

const QString kTitle = "Corvala - [Package Slide Show]";
const QString kAnother = "Select another destination location and then try again...";
const QString kB = "\r\n\r\n";

// One expected message box. The prompt and style are compared with what was shown, while the
// answer is input, queued before Package is pressed.
struct Box {
    QString prompt;
    int style;
    int answer;
};

// Provides a choice that passes the checks: a show with its picture present and an empty package
// folder. Each case then spoils one thing, so the box that appears can be traced to it.
class PackageChecksTest : public PackageTest {
protected:
    void SetUp() override
    {
        PackageTest::SetUp();
        // The picture's length goes into the estimated size, so changing it can change the "7.0"
        // the summary is expected to show.
        picture("C:\\Shows\\sun.jpg", QByteArray(1000000, 's'));
        writeShow("C:\\Shows\\beach.cvq", {{"sun.jpg", "Sun"}});
        machine.makeDir("C:\\Pack\\");
    }
};

// The source line is fixed to C:\Shows\beach.cvq, so this text fits only cases that package that
// show. The separators are tabs, and the prompt is compared whole.
QString summary(const QString& name, const QString& size, const QString& P)
{
    return "NAME:\t" + name + "\r\nTYPE:\tSlide Show\r\nSIZE:\t" + size + " (megabytes)\r\n\r\nSOURCE:\tC:\\Shows\\beach.cvq" + kB +
           "PACKAGE:\t" + P + "\r\n\r\n\r\nCreate the above package?";
}

// The number of boxes is compared as well as their text, which pins down the order: a later check
// that spoke up too, or an earlier one that fired first, would fail the case.
TEST_F(PackageChecksTest, TheTestsInTheirOrder)
{
    const QString prog = machine.programDir();
    const QString size = "7.0";
    // Answered No, so a case that reaches the summary ends there with the dialog open. Cases that
    // go further reuse the prompt and style with a Yes.
    const Box sum = {summary("beach", size, "C:\\Pack\\"), ui::kQuestion + ui::kYesNo, ui::kNo};
    // The refusals share a style and can only be acknowledged, so just their text varies.
    const auto refusal = [](const QString& text) { return Box{text, ui::kExclamation, ui::kOK}; };
    // setUp may be empty. It runs when the dialog is already shown but before P is set as the
    // destination, so a link it creates exists by the time the destination is chosen.
    struct Case {
        const char* what;
        std::function<void(PackageChecksTest&, PackageFrm&)> setUp;
        QString P;
        QList<Box> boxes;
        const char* focus;   // object name of the control with the focus afterwards ("" any)
        bool slidesMade;
    } cases[] = {
        {"1 empty source list",
         [](PackageChecksTest& t, PackageFrm& f) { t.m().makeDir("C:\\Empty\\"); f.Dir1->setPath("C:\\Empty"); },
         "C:\\Pack\\",
         {{"No slide show files could be found in the source directory, unable to create a slide show package." + kB +
               "Create and/or select a slide show file and then try again...",
           ui::kInformation, ui::kOK}},
         "", false},
        {"2 nothing selected", [](PackageChecksTest&, PackageFrm& f) { f.File1->setListIndex(-1); }, "C:\\Pack\\",
         {{"A slide show file has not be selected, unable to create a slide show package." + kB +
               "Create and/or select a slide show file and then try again...",
           ui::kInformation, ui::kOK}},
         "", false},
        {"3 program folder", {}, prog,
         {refusal("You may not create a slide show package in your Corvala installation directory:" + kB + prog + kB + kAnother)}, "",
         false},
        {"3 a link to the program folder",
         [](PackageChecksTest& t, PackageFrm&) { QFile::link(t.m().hostProgramDir(), t.m().host("C:\\") + "/ProgLink"); },
         "C:\\ProgLink\\",
         {refusal("You may not create a slide show package in your Corvala installation directory:" + kB + prog + kB + kAnother)}, "",
         false},
        {"4 Windows folder", {}, "C:\\WINDOWS\\",
         {refusal("You may not create a slide show package in your WINDOWS directory:" + kB + "C:\\WINDOWS\\" + kB + kAnother)}, "",
         false},
        {"5 System folder before the sub-directory test", {}, "C:\\WINDOWS\\SYSTEM\\",
         {refusal("You may not create a slide show package in your WINDOWS\\SYSTEM directory:" + kB + "C:\\WINDOWS\\SYSTEM\\" + kB +
                  kAnother)},
         "", false},
        {"6 below the Windows folder", {}, "C:\\WINDOWS\\TEMP\\",
         {refusal("You should not create a slide show package in a WINDOWS sub-directory:" + kB + "C:\\WINDOWS\\TEMP\\" + kB +
                  kAnother)},
         "", false},
        {"6 a link into the Windows folder",
         [](PackageChecksTest& t, PackageFrm&) { QFile::link(t.m().host("C:\\WINDOWS\\TEMP"), t.m().host("C:\\") + "/TempLink"); },
         "C:\\TempLink\\",
         {refusal("You should not create a slide show package in a WINDOWS sub-directory:" + kB + "C:\\TempLink\\" + kB + kAnother)},
         "", false},
        {"7 root of the Windows drive", {}, "C:\\",
         {refusal("You should not create a slide show package in the \"root\" directory of your WINDOWS drive:" + kB + "C:\\" + kB +
                  "Create and/or select a folder to create package in and then try again...")},
         "", false},
        {"8 the program's SLIDES folder", {}, prog + "SLIDES\\",
         {refusal("You should not create a slide show package in your Corvala \\SLIDES directory:" + kB + prog + "SLIDES\\" + kB +
                  kAnother)},
         "", false},
        {"9 the source folder", {}, "C:\\Shows\\",
         {refusal("You may not create a slide show package in the same directory as the source files." + kB + kAnother)}, "", false},
        {"10 the source in the package's SLIDES",
         [](PackageChecksTest& t, PackageFrm& f) {
             // SLIDES exists here because of this line and not because of the dialog, hence the
             // true at the end of the case.
             t.writeShow("C:\\Pack\\SLIDES\\beach.cvq", {{"a.jpg", ""}});
             f.Dir1->setPath("C:\\Pack\\SLIDES");
         },
         "C:\\Pack\\",
         {refusal("You may not create a slide show package where the source file(s) are in the destination's \\SLIDES directory." +
                  kB + kAnother)},
         "", true},
        {"11 Untitled, No", [](PackageChecksTest&, PackageFrm& f) { f.txtName->setText("  Untitled "); }, "C:\\Pack\\",
         {{"You need to give your slide show package a name first." + kB + "Default Name:\r\n\"beach\"" + kB +
               "Use the default package name?",
           ui::kQuestion + ui::kYesNo, ui::kNo}},
         "txtName", false},
        {"11 blank, Yes takes the default", [](PackageChecksTest&, PackageFrm& f) { f.txtName->setText("   "); }, "C:\\Pack\\",
         {{"You need to give your slide show package a name first." + kB + "Default Name:\r\n\"beach\"" + kB +
               "Use the default package name?",
           ui::kQuestion + ui::kYesNo, ui::kYes},
          sum},
         "", false},
        {"11 untitled in lower case is a name, a typed size is replaced",
         [](PackageChecksTest&, PackageFrm& f) {
             // Only the exact word "Untitled", with blanks around it ignored, counts as no name;
             // in lower case it is accepted and reaches the summary. The typed 99 must give way to
             // the calculated 7.0.
             f.txtName->setText("untitled");
             f.txtSize->setText("99");
         },
         "C:\\Pack\\", {{summary("untitled", size, "C:\\Pack\\"), ui::kQuestion + ui::kYesNo, ui::kNo}}, "", false},
        {"14 size Unknown, No",
         [](PackageChecksTest& t, PackageFrm& f) {
             t.writeShow("C:\\Shows\\beach.cvq", {{"lost.jpg", ""}});
             // The show was rewritten after the dialog had listed it, so the list is read again
             // and its first entry selected anew.
             f.File1->Refresh();
             f.File1->setListIndex(0);
         },
         "C:\\Pack\\",
         {{"The selected slide show is missing an image, unable to calculate package size..." + kB + "File not found: lost.jpg",
           ui::kExclamation, ui::kOK},
          {"You should specify the total size of your slide show package in megabytes." + kB + "Do you want to continue anyway?",
           ui::kQuestion + ui::kYesNo, ui::kNo}},
         "txtSize", false},
        {"15 files already there, No", [](PackageChecksTest& t, PackageFrm&) { t.m().writeFile("C:\\Pack\\mine.doc", "x"); },
         "C:\\Pack\\",
         {{"The selected package directory already has files in it:" + kB + "C:\\Pack\\" + kB + "Use this directory anyway?",
           ui::kQuestion + ui::kYesNo, ui::kNo}},
         "Dir2", false},
        {"16 summary, No", {}, "C:\\Pack\\", {sum}, "", false},
        {"17a only a SLIDES folder, then the overwrite question, No",
         [](PackageChecksTest& t, PackageFrm&) { t.writeShow("C:\\Pack\\SLIDES\\beach.cvq", {{"old.jpg", ""}}); },
         "C:\\Pack\\",
         {{sum.prompt, sum.style, ui::kYes},
          {"The selected package directory already has a SLIDES folder in it:" + kB + "C:\\Pack\\" + kB +
               "Create a slide show package directory here anyway?",
           ui::kQuestion + ui::kYesNo, ui::kYes},
          {"The destination slide show file (.CVQ) already exists:" + kB + "C:\\Pack\\SLIDES\\beach.cvq" + kB +
               "Overwrite this file with new data?",
           ui::kQuestion + ui::kYesNo, ui::kNo}},
         "Dir2", true},
        {"17b SLIDES and other folders, No",
         [](PackageChecksTest& t, PackageFrm&) {
             // With SLIDES and a foreign folder together, one combined question is expected
             // instead of the two separate ones.
             t.m().makeDir("C:\\Pack\\SLIDES\\");
             t.m().makeDir("C:\\Pack\\Mine\\");
         },
         "C:\\Pack\\",
         {{sum.prompt, sum.style, ui::kYes},
          {"The selected package directory already has a SLIDES folder.  Other directories not related to Corvala also exist in "
           "this folder:" + kB + "C:\\Pack\\" + kB + "Create a slide show package directory here anyway?",
           ui::kQuestion + ui::kYesNo, ui::kNo}},
         "Dir2", true},
        {"17c other folders, No leaves the folder untouched",
         [](PackageChecksTest& t, PackageFrm&) { t.m().makeDir("C:\\Pack\\Mine\\"); }, "C:\\Pack\\",
         {{sum.prompt, sum.style, ui::kYes},
          {"The selected package directory contains folders that are not related to Corvala:" + kB + "C:\\Pack\\" + kB +
               "Create a slide show package directory here anyway?",
           ui::kQuestion + ui::kYesNo, ui::kNo}},
         "Dir2", false},
        {"17 SLIDES is a link to the user's pictures",
         [](PackageChecksTest& t, PackageFrm&) {
             t.m().makeDir("C:\\Mine\\");
             // The link passes for an existing folder at first, so the usual SLIDES question still
             // comes. Only after its Yes is the link refused, before pictures could land in
             // C:\Mine.
             QFile::link(t.m().host("C:\\Mine"), t.m().host("C:\\Pack") + "/SLIDES");
         },
         "C:\\Pack\\",
         {{sum.prompt, sum.style, ui::kYes},
          {"The selected package directory already has a SLIDES folder in it:" + kB + "C:\\Pack\\" + kB +
               "Create a slide show package directory here anyway?",
           ui::kQuestion + ui::kYesNo, ui::kYes},
          refusal("The SLIDES folder of the selected package directory is a link to another folder:" + kB + "C:\\Pack\\SLIDES" + kB +
                  kAnother)},
         "Dir2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The earlier cases leave files, folders or a SLIDES link in the package folder, any of
        // which would raise questions that the next case does not expect.
        QDir(machine.host("C:\\Pack")).removeRecursively();
        machine.makeDir("C:\\Pack\\");
        // Written again for each case because the one with the unknown size replaces this show by
        // one whose picture is missing.
        writeShow("C:\\Shows\\beach.cvq", {{"sun.jpg", "Sun"}});
        // Only the source is stored here. The destination is set on the form further down, after
        // the case's own setup.
        machine.writeFile(machine.programDir() + "corvala.ini", "[Package]\r\nPackageSource=C:\\Shows\\beach.cvq\r\n");
        UiSeams::reset();
        PackageFrm& f = PackageFrm::instance();
        f.Show();
        f.txtName->setText("beach");
        // Several cases leave the setup empty, and calling an empty std::function throws.
        if (c.setUp)
            c.setUp(*this, f);
        f.Dir2->setPath(c.P);
        // Boxes that came up while the form was shown and set up lie before this mark, so the case
        // is judged only by those that follow the press of Package.
        const size_t mark = shownSoFar();
        for (const Box& b : c.boxes)
            UiSeams::answerMsgBox(b.answer);
        click(f.CmdPackage);
        const std::vector<corvtest::ShownMsgBox> shown(UiSeams::msgBoxes().begin() + mark, UiSeams::msgBoxes().end());
        // The loop below indexes both lists with one counter, so unequal lengths must end the test
        // here. The prompts are printed to show which box was missing or extra.
        ASSERT_EQ(shown.size(), size_t(c.boxes.size())) << prompts(mark).join("\n---\n").toStdString();
        for (qsizetype i = 0; i < c.boxes.size(); ++i) {
            EXPECT_EQ(shown[i].prompt, c.boxes[i].prompt);
            EXPECT_EQ(shown[i].buttons, c.boxes[i].style) << i;
            EXPECT_EQ(shown[i].title, kTitle);
        }
        // Looks at the first character: an empty focus name starts with the terminating zero, and
        // the case then leaves the focus open.
        if (*c.focus) {
            ASSERT_NE(f.focusWidget(), nullptr);
            EXPECT_EQ(f.focusWidget()->objectName(), c.focus);
        }
        // A No or a refusal must not create the folder, so it may exist only where the case's
        // setup put it.
        EXPECT_EQ(platform::pathExists("C:\\Pack\\SLIDES"), c.slidesMade);
        EXPECT_TRUE(PackageFrm::isLoaded()) << "the dialog stays open";
        EXPECT_FALSE(platform::fileExists("C:\\Pack\\setup.ini"));
        // The dialog is a shared instance and is still open after a refusal. It has to go before
        // the next case, which expects a fresh one that reads the settings again.
        f.Unload();
        settle();
        // These links lie outside C:\Pack and so escape the clearing at the top of the loop.
        // Removing a link leaves its target alone, and where a case made none the call merely
        // returns false.
        QFile::remove(machine.host("C:\\") + "/ProgLink");
        QFile::remove(machine.host("C:\\") + "/TempLink");
    }
}

TEST_F(PackageChecksTest, ARootOfAnotherDriveAndALookAlikeOfTheWindowsFolderPass)
{
    machine.addDrive(QChar('D'), platform::DriveType::Fixed);
    for (const QString& P : {QString("D:\\"), QString("C:\\WINDOWSOLD\\")}) {
        SCOPED_TRACE(P.toStdString());
        machine.makeDir(P);
        machine.writeFile(machine.programDir() + "corvala.ini", "[Package]\r\nPackageSource=C:\\Shows\\beach.cvq\r\n");
        UiSeams::reset();
        PackageFrm& f = PackageFrm::instance();
        f.Show();
        f.txtName->setText("beach");
        // The first two characters give the drive, "D:" or "C:", which is chosen before the folder
        // on it.
        f.Drive2->setDrive(P.left(2));
        f.Dir2->setPath(P);
        UiSeams::answerMsgBox(ui::kNo);
        click(f.CmdPackage);
        // A single box that starts like the summary means that no check objected; its No then ends
        // the attempt without a build.
        ASSERT_EQ(UiSeams::msgBoxes().size(), 1u) << prompts().join("\n---\n").toStdString();
        EXPECT_TRUE(UiSeams::msgBoxes()[0].prompt.startsWith("NAME:\tbeach")) << prompt(0).toStdString();
        f.Unload();
        settle();
    }
}

// Here the failure comes after the summary was accepted, and unlike the refusals in the table it
// closes the dialog.
TEST_F(PackageChecksTest, ASlidesFolderThatCannotBeMadeClosesTheDialog)
{
    // A file takes the folder's name.
    machine.writeFile("C:\\Pack\\SLIDES", "not a folder");
    machine.writeFile(machine.programDir() + "corvala.ini", "[Package]\r\nPackageSource=C:\\Shows\\beach.cvq\r\n");
    PackageFrm& f = PackageFrm::instance();
    f.Show();
    f.txtName->setText("beach");
    f.Dir2->setPath("C:\\Pack");
    // The file named SLIDES counts as a file in the package folder, so that question comes first,
    // then the summary, and the OK is for the failure itself.
    for (int a : {ui::kYes, ui::kYes, ui::kOK})
        UiSeams::answerMsgBox(a);
    click(f.CmdPackage);
    settle();
    ASSERT_EQ(UiSeams::msgBoxes().size(), 3u) << prompts().join("\n---\n").toStdString();
    // Only the beginning is compared, which leaves the reason after the blank line open. The
    // message spells the folder in capitals although it was chosen as C:\Pack.
    EXPECT_TRUE(prompt(2).startsWith("Could not create C:\\PACK\\SLIDES directory, unable to package slide show...\r\n\r\n"))
        << prompt(2).toStdString();
    EXPECT_EQ(UiSeams::msgBoxes()[2].buttons, ui::kCritical);
    EXPECT_FALSE(PackageFrm::isLoaded());
    // The file that stands in the way belongs to the user and must be neither removed nor emptied
    // to make room for the folder.
    EXPECT_EQ(machine.readFile("C:\\Pack\\SLIDES"), "not a folder");
}

} // namespace
