// Every window of CorvSCR has captions that fit their controls in the default font: the Locate
// dialog and the password dialogs that /a and the screen saver open.
#include <QCoreApplication>
#include <functional>

#include "CaptionsFit.h"
#include "SCR/LocateFrm.h"
#include "ScrTestSupport.h"
#include "ui/SaverPasswordDlg.h"

using namespace scrtest;

TEST_F(HandlerTest, EveryWindowsCaptionsFitTheirControls)
{
    gAppPath = kSystemFolder;
    const struct {
        const char* name;
        std::function<ui::Form&()> open;
    } rows[] = {
        {"LocateFrm", []() -> ui::Form& { return LocateFrm::instance(); }},
        {"SaverPasswordDlg", []() -> ui::Form& { return ui::SaverPasswordDlg::instance(); }},
        // With a password set: the old password's row shows too.
        {"SaverPasswordChangeDlg", []() -> ui::Form& { return ui::SaverPasswordChangeDlg::instance(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ui::Form& f = row.open();
        f.show();
        QCoreApplication::processEvents();
        const QStringList clipped = corvtest::clippedCaptions(f);
        EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char('\n')).toStdString();
        ui::destroyAllForms();
        QCoreApplication::processEvents();
    }
}
