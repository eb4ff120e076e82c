#include "app/Handover.h"

#include "app/SystemHelpers.h"
#include "mainwindow/MainViewFrm.h"
#include "slideshow/FullViewFrm.h"
#include "ui/Controls.h"
#include "ui/Core.h"
#include "ui/Form.h"

namespace {

HandoverRecorder g_recorder;

// The Screen Saver Settings dialog is not built yet: a window with its name and caption
// stands in for it, so that "/C" opens something the user can close.
class SaverSetupPlaceholder : public ui::Form, public ui::SingleForm<SaverSetupPlaceholder> {
public:
    SaverSetupPlaceholder() : ui::Form(QStringLiteral("SaverSetup"))
    {
        auto* note = new ui::Label(this, QStringLiteral("The screen saver settings are not available yet."));
        note->Move(240, 240, 5400, 600);
        setWidth(6000);
        setHeight(1800);
    }
    void Form_Load() override
    {
        setCaption(QStringLiteral("Corvala - [Screen Saver Settings]"));
        InitHelp(hWnd());
        ui::Screen::setMousePointer(ui::kDefault);
    }
    void Form_Unload(int&) override { CloseHelp(); }
};

} // namespace

void setHandoverRecorder(HandoverRecorder recorder) { g_recorder = std::move(recorder); }

void ShowSaverSetupModal()
{
    if (g_recorder)
        return g_recorder(QStringLiteral("SaverSetup"));
    SaverSetupPlaceholder::instance().Show(ui::kModal);
}

void ShowFullViewFrm()
{
    if (g_recorder)
        return g_recorder(QStringLiteral("FullViewFrm"));
    FullViewFrm::instance().Show(ui::kModeless);
}

void ShowMainViewFrm()
{
    if (g_recorder)
        return g_recorder(QStringLiteral("MainViewFrm"));
    MainViewFrm::instance().Show(ui::kModeless);
}
