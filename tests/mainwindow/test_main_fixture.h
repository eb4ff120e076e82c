#pragma once
// A fresh machine with the main window's settings at known values, pictures on C:, and the
// window's stand-in commands recorded.
#include <gtest/gtest.h>

#include "ProgramFixture.h"
#include "UiSeams.h"
#include "app/MainModule.h"
#include "app/Settings.h"
#include "mainwindow/MainViewFrm.h"
#include "mainwindow/PendingCommands.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "ui/Core.h"
#include "ui/Form.h"
#include "ui/PictureBox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>

namespace mwtest {

using corvtest::UiSeams;
using platform::False;
using platform::True;

class MainWindowTest : public corvtest::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        gKeepRecent = True;
        gAutosizeWindow = False;
        gStartupDialog = 0;
        gMainSizeX = 9510;
        gMainSizeY = 7110;
        platform::SaveSetting(QStringLiteral("CorvMain"), QStringLiteral("Settings"), QStringLiteral("Show Tips at Startup"),
                              QStringLiteral("0"));
        pendingCommandLog().clear();
    }

    // Writes a picture of w x h pixels and returns its drive path.
    QString picture(const QString& winPath, int w, int h, const char* format = "BMP")
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(QColor(10, 200, 30));
        const QString host = machine.host(winPath);
        machine.makeHostDir(QFileInfo(host).absolutePath());
        EXPECT_TRUE(img.save(host, format)) << host.toStdString();
        return winPath;
    }

    // Loads (and optionally shows) the window; true when the program ended meanwhile.
    template <class F>
    static bool ends(F&& f)
    {
        try {
            f();
        } catch (const ui::EndSignal&) {
            return true;
        }
        return false;
    }
    bool loads(bool show = true)
    {
        return !ends([&] {
            MainViewFrm& f = MainViewFrm::instance();
            if (show)
                f.Show();
        });
    }
    MainViewFrm& frm() { return MainViewFrm::instance(); }

    QString iniValue(const QString& key)
    {
        return platform::GetPrivateProfileString(SettingsSection, key, QStringLiteral("<missing>"), SettingsFilePath());
    }
};

} // namespace mwtest
