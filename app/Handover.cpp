#include "app/Handover.h"

#include "app/MainModule.h"
#include "mainwindow/WaitFrm.h"
#include "platform/Text.h"
#include "ui/Controls.h"
#include "ui/Core.h"
#include "ui/Form.h"

namespace {

HandoverRecorder g_recorder;

// Stand-in for a window that is not built yet: its caption and a line saying so. Closing
// it behaves as closing the real window would for start-up: the program ends.
class PlaceholderForm : public ui::Form {
public:
    PlaceholderForm(const QString& name, const QString& caption, bool endsProgram)
        : ui::Form(name), caption_(caption), endsProgram_(endsProgram)
    {
        auto* note = new ui::Label(this, QStringLiteral("This window is not available yet."));
        note->Move(240, 240, 5400, 600);
        setWidth(6000);
        setHeight(2000);
    }
    void Form_Load() override { setCaption(caption_); }
    void Form_Activate() override
    {
        UnloadWaitFrm();
        ui::Screen::setMousePointer(ui::vbDefault);
    }
    void Form_Unload(int&) override
    {
        if (endsProgram_)
            ui::End();
    }

private:
    QString caption_;
    bool endsProgram_;
};

class SaverSetup : public PlaceholderForm, public ui::SingleForm<SaverSetup> {
public:
    SaverSetup() : PlaceholderForm(QStringLiteral("SaverSetup"), QStringLiteral("Corvala - [Screen Saver Settings]"), false) {}
};

class FullViewFrm : public PlaceholderForm, public ui::SingleForm<FullViewFrm> {
public:
    FullViewFrm()
        : PlaceholderForm(QStringLiteral("FullViewFrm"),
                          gScreenSaverMode != platform::False ? QStringLiteral("Screen Saver Main Form")
                                                              : QStringLiteral("Corvala Full Screen View"),
                          true)
    {
    }
};

class MainViewFrm : public PlaceholderForm, public ui::SingleForm<MainViewFrm> {
public:
    MainViewFrm() : PlaceholderForm(QStringLiteral("MainViewFrm"), QStringLiteral("Corvala"), true) {}
};

} // namespace

void setHandoverRecorder(HandoverRecorder recorder) { g_recorder = std::move(recorder); }

void ShowSaverSetupModal()
{
    if (g_recorder)
        return g_recorder(QStringLiteral("SaverSetup"));
    SaverSetup::instance().Show(ui::vbModal);
}

void ShowFullViewFrm()
{
    if (g_recorder)
        return g_recorder(QStringLiteral("FullViewFrm"));
    FullViewFrm::instance().Show(ui::vbModeless);
}

void ShowMainViewFrm()
{
    if (g_recorder)
        return g_recorder(QStringLiteral("MainViewFrm"));
    MainViewFrm::instance().Show(ui::vbModeless);
}
