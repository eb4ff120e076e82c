/*
 * Each of the three functions reports its window's name to the installed recorder and returns
 * without touching the window, or, when the recorder is empty, shows the real one; the recorder is
 * a single slot shared by all three.
 */
#include "app/Handover.h"

#include "mainwindow/MainViewFrm.h"
#include "slideshow/FullViewFrm.h"
#include "slideshow/SaverSetup.h"
#include "ui/Form.h"

namespace {

HandoverRecorder g_recorder;

} // namespace

void setHandoverRecorder(HandoverRecorder recorder) { g_recorder = std::move(recorder); }

void ShowSaverSetupModal()
{
    if (g_recorder)
        return g_recorder(QStringLiteral("SaverSetup"));
    SaverSetup::instance().Show(ui::kModal);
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
