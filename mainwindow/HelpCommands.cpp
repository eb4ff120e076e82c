// The Help menu: help topics, contents and search in the help window, and the three web
// pages in the user's browser.
#include "mainwindow/HelpCommands.h"

#include "app/MainModule.h"
#include "app/Settings.h"
#include "app/SystemHelpers.h"
#include "mainwindow/Launchers.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Error.h"
#include "platform/Help.h"
#include "platform/Profile.h"
#include "platform/Shell.h"
#include "platform/Text.h"
#include "ui/Core.h"
#include "ui/MsgBox.h"

namespace {

const QString kTitle = QStringLiteral("Corvala");

QString setting(const QString& key, const QString& def)
{
    QString v;
    // An empty default is passed to the read, not def, so that a missing key, a blank one and a
    // failed read all leave v empty and get def in one place.
    platform::ignoreErrors([&] { v = platform::Trim(platform::GetPrivateProfileString(SettingsSection, key, QString(), SettingsFilePath())); });
    return v.isEmpty() ? def : v;
}

void showTopic(int contextId)
{
    // A failure is not shown to the user. If WinHelp throws, gApiResult keeps the value of an
    // earlier call.
    platform::ignoreErrors(
        [&] { gApiResult = platform::WinHelp(gMainHwnd, gAppHelpFile, platform::HELP_CONTEXT, contextId) ? 1 : 0; });
}

// Opens a page in the browser; a failure is told once, with the system's error text when the
// start raised one, and the window takes its topmost state again in every outcome.
void openWebPage(MainViewFrm& f, const QString& address, const QString& failureText, bool leaveFirst = true)
{
    // A caller that has already left the topmost state, as mnuCheckForUpgrade_Click has for its
    // question, passes false.
    if (leaveFirst)
        platform::ignoreErrors([&] { launch::LeaveTopmost(f); });
    try {
        // Failure comes in two forms: a low result code, which brings no text of its own, and a
        // thrown Error, whose description is added to the message.
        gApiResult = platform::ShellExecute(QStringLiteral("open"), address);
        if (gApiResult < 32)
            ui::MsgBox(failureText + gCrLf + address, ui::kExclamation, kTitle);
    } catch (const platform::Error& e) {
        ui::MsgBox(failureText + gCrLf + address + gCrLfCrLf + e.description() + QStringLiteral("..."), ui::kExclamation,
                   kTitle);
    }
    // Taken back after any message box has closed, so that the main window does not cover the box.
    platform::ignoreErrors([&] { launch::TakeTopmost(f); });
}

} // namespace

QString ProductWebAddress()
{
    return setting(QStringLiteral("WebSite"), DefaultProductWebAddress);
}

QString MakerWebAddress()
{
    return setting(QStringLiteral("MainWebSite"), DefaultMakerWebAddress);
}

QString UpgradeWebAddress()
{
    return setting(QStringLiteral("UpgradeWebSite"), DefaultUpgradeWebAddress);
}

QString MakerWebCaption()
{
    // The default has two levels: without a caption the MainWebSite key is shown, and without that
    // DefaultMakerWebAddress.
    return setting(QStringLiteral("MainWebSiteCaption"), MakerWebAddress());
}

void MainViewFrm::mnuFaq_Click()
{
    // The numbers given to showTopic are context ids and must match those in gAppHelpFile.
    showTopic(410);
}

void MainViewFrm::mnuGettingStarted_Click()
{
    showTopic(1080);
}

void MainViewFrm::mnuHelpCreateShow_Click()
{
    showTopic(220);
}

void MainViewFrm::mnuHelpSearch_Click()
{
    showTopic(10);
    // The keyword lookup follows the request for topic 10. gApiResult ends with the outcome of
    // this second call, unless it throws and leaves the first one's.
    platform::ignoreErrors(
        [] { gApiResult = platform::WinHelp(gMainHwnd, gAppHelpFile, platform::HELP_PARTIALKEY, 0) ? 1 : 0; });
}

void MainViewFrm::mnuHelpContents_Click()
{
    if (ui::Screen::MousePointer() != ui::kDefault)
        return;
    // A topmost window would stay in front of the help window, so it is minimised first; a failure
    // to do so does not keep the help from opening.
    if (gTopMostWindow)
        platform::ignoreErrors([this] { setWindowState(ui::kMinimized); });
    ShowHelpContents();
}

void MainViewFrm::mnuWebSite_Click()
{
    openWebPage(*this, ProductWebAddress(),
                QStringLiteral("Unable to start your web browser to view the following web site:"));
}

void MainViewFrm::mnuMainWebSite_Click()
{
    openWebPage(*this, MakerWebAddress(),
                QStringLiteral("Unable to start your web browser to view the following web site:"));
}

void MainViewFrm::mnuCheckForUpgrade_Click()
{
    if (ui::Screen::MousePointer() != ui::kDefault)
        return;
    platform::ignoreErrors([this] { launch::LeaveTopmost(*this); });
    gMsgAnswer = static_cast<qint16>(ui::MsgBox(
        QStringLiteral("Corvala") + QStringLiteral(" can check the World Wide Web for a newer version of this program.") +
            gCrLfCrLf + QStringLiteral("NOTE:") + gCrLf +
            QStringLiteral("You must have a modem and a connection to the INTERNET for this feature to work.") + gCrLfCrLf +
            QStringLiteral("Check for upgrade now?"),
        ui::kQuestion + ui::kYesNo, kTitle));
    if (gMsgAnswer == ui::kNo) {
        // openWebPage restores the topmost state on the Yes path; No does not reach it, so the
        // state is restored here.
        platform::ignoreErrors([this] { launch::TakeTopmost(*this); });
        return;
    }
    openWebPage(*this, UpgradeWebAddress(),
                QStringLiteral("Unable to start your web browser to view the ") + QStringLiteral("Corvala") +
                    QLatin1Char(' ') + QLatin1Char('"') + QStringLiteral("version") + QLatin1Char('"') +
                    QStringLiteral(" web page:"),
                false);
}
