#pragma once
// The file tools' test machine: a source and a destination folder of small pictures on C:,
// answered boxes, and the shell's delete confirmation recorded.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ProgramFixture.h"
#include "UiSeams.h"
#include "app/MainModule.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"
#include "platform/Shell.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"

namespace filetest {

using corvtest::UiSeams;

class FileToolsTest : public corvtest::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ui::Screen::setMousePointer(ui::kDefault);
        gUseRecycleBin = 0;
        platform::setDeleteConfirmHandler([this](const QString& path, bool) {
            shellAsked << path;
            return shellAnswer;
        });
    }
    void TearDown() override
    {
        platform::setDeleteConfirmHandler({});
        ProgramTest::TearDown();
    }

    // Pictures with their own bytes, so a copy can be told from its source.
    void pictures(const QString& folder, const QStringList& names)
    {
        for (const QString& n : names)
            machine.writeFile(folder + n, "bytes of " + n.toUtf8());
    }
    QStringList hostEntries(const QString& winFolder) const
    {
        return QDir(machine.host(winFolder)).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                       QDir::Name);
    }
    // Texts of the message boxes shown, from the given count on.
    static QStringList prompts(size_t from = 0)
    {
        QStringList out;
        const auto& boxes = UiSeams::msgBoxes();
        for (size_t i = from; i < boxes.size(); ++i)
            out << boxes[i].prompt;
        return out;
    }
    static size_t shownSoFar() { return UiSeams::msgBoxes().size(); }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    static void key(QWidget* w, Qt::Key k) { QTest::keyClick(w, k); }
    // Lets the deferred deletes of unloaded forms run.
    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    static QPoint itemPoint(ui::ListBox* list, int row) { return list->visualItemRect(list->item(row)).center(); }
    // Plays the user once the path is gone, while a long command lets events run: the run is
    // held at that point (tests run events at every pass of the loop).
    static void whenGone(const QString& path, std::function<void()> action, int passes = 10000)
    {
        QTimer::singleShot(0, [=] {
            if (!platform::entryExists(path))
                action();
            else if (passes > 0)
                whenGone(path, action, passes - 1);
        });
    }

    QStringList shellAsked;
    bool shellAnswer = true;
};

} // namespace filetest
