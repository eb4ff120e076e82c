// The copy progress window and its cancel flag.
#include <QCoreApplication>
#include <QKeyEvent>

#include "TestMachine.h"
#include "UiSeams.h"
#include "app/MainModule.h"
#include "filetools/WaitCopyFrm.h"
#include "platform/Text.h"

namespace {

class WaitCopyTest : public corvtest::MachineTest {
protected:
    // The tests write gCopyCancelled and gTopMostWindow directly, and both outlive the form, so
    // they are reset before and after each test.
    void SetUp() override { ResetModuleVariables(); }
    void TearDown() override
    {
        ui::destroyAllForms();
        ResetModuleVariables();
    }
};

TEST_F(WaitCopyTest, LoadClearsTheFlagAndCancelSetsIt)
{
    // The second pass shows that a newly loaded window clears a flag left set by an earlier
    // cancelled run.
    for (int run = 0; run < 2; ++run) {
        gCopyCancelled = platform::True;
        auto& w = WaitCopyFrm::instance();
        EXPECT_EQ(gCopyCancelled, 0);
        EXPECT_EQ(w.Caption(), "Corvala - [Copying Files...]");
        EXPECT_TRUE(w.CmdCancel->isEnabled());
        EXPECT_EQ(w.CmdCancel->Caption(), "&Cancel");
        w.lblMsg->setCaption(QStringLiteral("Corvala is copying the file:\r\n\r\nC:\\a.jpg"));
        w.Show();
        ui::DoEvents();
        // Esc presses Cancel; the window stays until its owner unloads it.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Sent straight to the button, so the test does not depend on focus, and handled before
        // sendEvent returns, so the flag can be checked at once.
        QCoreApplication::sendEvent(w.CmdCancel, &esc);
        EXPECT_EQ(gCopyCancelled, -1);
        EXPECT_FALSE(w.CmdCancel->isEnabled());
        EXPECT_TRUE(WaitCopyFrm::isLoaded());
        w.Unload();
        EXPECT_FALSE(WaitCopyFrm::isLoaded());
        // No event loop runs here, so deferred deletions are carried out by hand before the next
        // pass asks for a new instance.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(WaitCopyTest, HasNoCloseBoxAndIsRaisedOnlyOnce)
{
    gTopMostWindow = platform::True;
    auto& w = WaitCopyFrm::instance();
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    // Even with gTopMostWindow set, the window must not carry the lasting stay-on-top flag.
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(w.closeByUser());
    EXPECT_TRUE(WaitCopyFrm::isLoaded());
    EXPECT_EQ(w.HelpContextID(), 10);
}

} // namespace
