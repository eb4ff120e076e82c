// The editor's window: what it shows when it opens, where its panel starts, and the four
// answers of the close question.
#include "EditorTest.h"

#include "editor/SlideList.h"
#include "slideshow/SlideOptionsFrm.h"
#include "slideshow/SlideShowFile.h"

namespace editortest {
namespace {

using WindowTest = EditorTest;

// The flag is raised before the window opens, so finding it False afterwards shows that opening
// itself clears it instead of inheriting the state of an earlier show.
TEST_F(WindowTest, OpensUntitledAndEmptyWithItsCaptions)
{
    gSlideShowChanged = platform::True;
    SlideLoadFrm& e = open();
    EXPECT_EQ(e.Caption(), "Corvala - [Slide Show Editor]");
    EXPECT_EQ(e.lblFilename->Caption(), "Untitled.cvq");
    EXPECT_EQ(e.lblNumSlides->Caption(), "Zero slides (images) total...");
    EXPECT_EQ(gSlideShowChanged, platform::False);
    EXPECT_EQ(e.ListView->ListCount(), 0);
    EXPECT_EQ(e.Dir1->Path(), gAppPath + "SLIDES");
    EXPECT_EQ(slideEditorLink(), &e);
    // Captions are compared in raw form, so an ampersand that marks an access key counts as part
    // of the text. Moving one, as in "Sa&ve As..." beside "&Save", fails the test.
    const std::vector<std::pair<ui::CommandButton*, const char*>> captions = {
        {e.CmdAdd, "->"}, {e.CmdAddAll, "->>"}, {e.CmdRemove, "<-"}, {e.CmdRemoveAll, "<<-"}, {e.CmdAll, "<- &All"},
        {e.CmdNone, "<- &None"}, {e.CmdPreview, "<- Vie&w..."}, {e.CmdOptions, "&Options..."}, {e.CmdLoad, "&Load..."},
        {e.CmdSave, "&Save"}, {e.CmdSaveAs, "Sa&ve As..."}, {e.CmdOK, "View S&how"}, {e.CmdCancel, "&Close"}};
    for (const auto& [b, caption] : captions)
        EXPECT_EQ(b->Caption(), caption);
    EXPECT_EQ(e.Label2->Caption(), "[View List]  ---  Slide Show Images:");
    EXPECT_TRUE(e.CmdOK->Default());
    EXPECT_TRUE(e.CmdCancel->Cancel());
}

TEST_F(WindowTest, CountCaption)
{
    // Zero and one have wordings of their own. From two upwards the number is in digits with the
    // plural, and 1234 shows that thousands are grouped with a comma.
    const std::vector<std::pair<int, const char*>> cases = {
        {0, "Zero slides (images) total..."}, {1, "One slide (image) total..."}, {2, "2 slides (images) total..."},
        {1234, "1,234 slides (images) total..."}};
    for (const auto& [n, text] : cases)
        EXPECT_EQ(slidelist::countCaption(n), text);
}

TEST_F(WindowTest, PanelStartsWhereTheLastShowPointed)
{
    // Everything in a show file ahead of its first slide. Each file below adds one quoted path and
    // an empty quoted line, so they differ only in how the first slide is written.
    const QByteArray head = "\"Corvala Slide Show\"\r\n\"Version 1.5\"\r\n0\r\n\"\"\r\n0\r\n0\r\n5\r\n0\r\n0\r\n0\r\n-1\r\n0\r\n";
    machine.makeDir(QStringLiteral("C:\\Far\\Away"));
    machine.makeDir(QStringLiteral("C:\\Shows"));
    machine.writeFile(QStringLiteral("C:\\Shows\\abs.cvq"), head + "\"C:\\Far\\Away\\x.jpg\"\r\n\"\"\r\n");
    machine.writeFile(QStringLiteral("C:\\Shows\\rel.cvq"), head + "\"x.jpg\"\r\n\"\"\r\n");
    // Without the header no first slide can be read, and the panel is expected to fall back to the
    // folder holding the show file.
    machine.writeFile(QStringLiteral("C:\\Shows\\bad.cvq"), "not a show");
    // A first slide below the show's folder, at the drive's root, with "/".
    machine.makeDir(QStringLiteral("C:\\Shows\\Pics"));
    machine.writeFile(QStringLiteral("C:\\Shows\\sub.cvq"), head + "\"Pics\\x.jpg\"\r\n\"\"\r\n");
    // The path has a leading backslash but no drive, so it is taken from the root of the show's
    // drive: "\Far\Away\x.jpg" in a show on C: gives C:\Far\Away, not a folder below C:\Shows.
    machine.writeFile(QStringLiteral("C:\\Shows\\root.cvq"), head + "\"\\Far\\Away\\x.jpg\"\r\n\"\"\r\n");
    machine.writeFile(QStringLiteral("C:\\Shows\\slash.cvq"), head + "\"Pics/x.jpg\"\r\n\"\"\r\n");
    // The expected folders form a chain: the first slide's folder, else the show's own folder,
    // else SLIDES under gAppPath. Thus gone.cvq in the existing C:\Shows still gives C:\Shows,
    // while the same name in C:\Gone, which is never made, drops to SLIDES.
    struct Case {
        const char* last;
        QString folder;
    } cases[] = {
        {"", gAppPath + "SLIDES"},
        {"C:\\Shows\\abs.cvq", "C:\\Far\\Away"},
        {"C:\\Shows\\rel.cvq", "C:\\Shows"},
        {"C:\\Shows\\bad.cvq", "C:\\Shows"},
        {"C:\\Shows\\sub.cvq", "C:\\Shows\\Pics"},
        {"C:\\Shows\\root.cvq", "C:\\Far\\Away"},
        {"C:\\Shows\\slash.cvq", "C:\\Shows\\Pics"},
        {"C:\\Shows\\gone.cvq", "C:\\Shows"},
        {"C:\\Gone\\gone.cvq", gAppPath + "SLIDES"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        // Must be set before open(), because the panel's folder is checked as soon as the window
        // is up.
        gLastSlideShow = QString::fromLatin1(c.last);
        SlideLoadFrm& e = open();
        EXPECT_EQ(e.Dir1->Path(), c.folder);
        // Only the folder comes from the last show; its slides are not loaded into the list.
        EXPECT_TRUE(e.ListView->ListCount() == 0);
        e.Unload();
    }
}

// The close command and its four answers; Exit's main-window close is covered where the main
// window is.
TEST_F(WindowTest, CloseAnswers)
{
    struct Case {
        const char* name;
        bool changed;
        const char* button;   // ExitFrm's button, "" when no question comes
        bool byFrame;
        bool staysOpen;
    } cases[] = {
        {"unchanged", false, "", false, false},
        {"discard", true, "CmdDiscard", false, false},
        {"cancel", true, "CmdCancel", false, true},
        {"cancel by the frame", true, "CmdCancel", true, true},
        {"question closed by its frame", true, "frame", false, true},
        {"save, Save As cancelled", true, "CmdSave", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlideLoadFrm& e = open();
        show({"C:\\Pics\\a.jpg"}, {"kept"});
        // Set after show(), so the value under test holds whatever filling the list does to the
        // flag.
        gSlideShowChanged = c.changed ? platform::True : platform::False;
        const QString button = QString::fromLatin1(c.button);
        if (!button.isEmpty()) {
            // The answer is registered before the click that raises the question, since a modal
            // form holds up the caller until it is dismissed.
            UiSeams::answerModalForm(QStringLiteral("ExitFrm"), [button](ui::Form& f) {
                auto& q = static_cast<ExitFrm&>(f);
                EXPECT_EQ(q.Caption(), "Corvala - [Changes Made]");
                EXPECT_EQ(q.lblMsg->Caption(), "The current slide show has changed.\nClose without saving changes?");
                EXPECT_EQ(gMsgAnswer, 1);
                if (button == QLatin1String("frame"))
                    q.closeByUser();
                else
                    QTest::mouseClick(q.findChild<ui::CommandButton*>(button), Qt::LeftButton);
            });
        }
        // Choosing Save leads to a second modal form, which needs its own answer. Cancelling there
        // must call off the close as well, not just the save.
        if (button == QLatin1String("CmdSave"))
            UiSeams::answerModalForm(QStringLiteral("SaveSlideFile"), [](ui::Form& f) {
                QTest::mouseClick(static_cast<SaveSlideFile&>(f).CmdCancel, Qt::LeftButton);
            });
        if (c.byFrame)
            e.closeByUser();
        else
            click(e.CmdCancel);
        EXPECT_EQ(SlideLoadFrm::isLoaded(), c.staysOpen);
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
        // A refused close must lose nothing: slides, description and changed flag are all as
        // before.
        if (c.staysOpen) {
            EXPECT_EQ(entries(), QStringList{"C:\\Pics\\a.jpg"});
            EXPECT_EQ(gSlideDescription[0], "kept");
            EXPECT_EQ(gSlideShowChanged, platform::True);
            // The next close asks again; Discard closes.
            UiSeams::answerModalForm(QStringLiteral("ExitFrm"), [](ui::Form& f) {
                QTest::mouseClick(static_cast<ExitFrm&>(f).CmdDiscard, Qt::LeftButton);
            });
            click(e.CmdCancel);
            EXPECT_FALSE(SlideLoadFrm::isLoaded());
        }
        // By here the editor should be closed in every case, at once or through the second
        // Discard, so the shared state must be reset for the next round.
        EXPECT_EQ(gSlideShowChanged, platform::False);
        EXPECT_TRUE(gSlideDescription[0].isEmpty());
        EXPECT_EQ(slideEditorLink(), nullptr);
        // Checked in each round, so an expected question that never came is reported under its own
        // case.
        UiSeams::verifyAllAnswered();
    }
}

TEST_F(WindowTest, CloseByTheFrameWhileBusyKeepsTheEditor)
{
    SlideLoadFrm& e = open();
    show({"C:\\Pics\\a.jpg"});
    // The hourglass pointer is the only sign of being busy that the test sets, and it alone must
    // make the frame's close return false. No answer is registered, as no question is expected.
    ui::Screen::setMousePointer(ui::kHourglass);
    EXPECT_FALSE(e.closeByUser());
    EXPECT_TRUE(SlideLoadFrm::isLoaded());
    EXPECT_EQ(entries(), QStringList{"C:\\Pics\\a.jpg"});
}

TEST_F(WindowTest, ReopeningStartsEmpty)
{
    SlideLoadFrm& e = open();
    show({"C:\\Pics\\a.jpg"}, {"x"});
    // The caption is altered by hand so that "Untitled.cvq" after reopening proves a fresh start
    // and not a leftover value.
    e.lblFilename->setCaption(QStringLiteral("C:\\Shows\\t.cvq"));
    e.Unload();
    SlideLoadFrm& again = open();
    EXPECT_EQ(again.ListView->ListCount(), 0);
    EXPECT_EQ(again.lblFilename->Caption(), "Untitled.cvq");
    EXPECT_EQ(again.lblNumSlides->Caption(), "Zero slides (images) total...");
    EXPECT_TRUE(gSlideDescription[0].isEmpty());
}

TEST_F(WindowTest, OptionsMarkTheShowChangedOnlyWhenItHasSlides)
{
    SlideLoadFrm& e = open();
    for (int slides : {0, 1}) {
        SCOPED_TRACE(slides);
        // mid(0, 0) yields an empty list and mid(0, 1) the single slide, so both passes run the
        // same steps in the same window.
        show(QStringList{"C:\\Pics\\a.jpg"}.mid(0, slides));
        gSlideShowChanged = platform::False;
        UiSeams::answerModalForm(QStringLiteral("SlideOptionsFrm"), [](ui::Form& f) {
            QTest::mouseClick(static_cast<SlideOptionsFrm&>(f).CmdOK, Qt::LeftButton);
        });
        click(e.CmdOptions);
        EXPECT_EQ(gSlideCount, slides);
        // Pressing OK without altering an option is enough to mark a show with slides as changed;
        // an empty show stays unmarked.
        EXPECT_EQ(gSlideShowChanged, slides ? platform::True : platform::False);
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
    }
}

} // namespace
} // namespace editortest
