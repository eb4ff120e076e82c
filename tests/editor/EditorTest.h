#pragma once
// The slide show editor's test machine: the program folder with its SLIDES folder, a folder
// of pictures, the editor loaded and shown, and helpers that act as a person does (clicks on
// list items and buttons, keys on the focused control).
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <functional>

#include "ProgramFixture.h"
#include "UiSeams.h"
#include "app/MainModule.h"
#include "editor/SlideFileDialogs.h"
#include "editor/SlideLoadFrm.h"
#include "filetools/WaitCopyFrm.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "slideshow/FullViewFrm.h"
#include "ui/Controls.h"
#include "ui/Drag.h"
#include "ui/FileControls.h"
#include "ui/ListControls.h"
#include "ui/Menu.h"

namespace editortest {

using corvtest::UiSeams;

// A person at work while "Copying Files..." shows: act runs at every pass of the event loop
// once started, while the progress window is on screen.
class WhileCopying {
public:
    explicit WhileCopying(std::function<void()> act) : act_(std::move(act))
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (!WaitCopyFrm::isLoaded() || !WaitCopyFrm::instance().isVisible())
                return;
            ++ran_;
            act_();
        });
    }
    void start() { timer_.start(); }
    void stop() { timer_.stop(); }
    int ran() const { return ran_; }

private:
    std::function<void()> act_;
    QTimer timer_;
    int ran_ = 0;
};

class EditorTest : public corvtest::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        gKeepRecent = platform::True;
        gPlatformId = 2;
        machine.makeDir(gAppPath + "SLIDES");
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.gif", "e.bmp", "f.jpg"})
            machine.writeFile(QStringLiteral("C:\\Pics\\") + name, "x");
        machine.writeFile(QStringLiteral("C:\\Pics\\notes.txt"), "x");
    }
    void TearDown() override
    {
        UiSeams::verifyAllAnswered();
        ProgramTest::TearDown();
    }

public:
    SlideLoadFrm& open()
    {
        SlideLoadFrm& e = SlideLoadFrm::instance();
        e.Show();
        return e;
    }
    SlideLoadFrm& ed() { return SlideLoadFrm::instance(); }

    // The source panel on a folder.
    void source(const QString& folder)
    {
        ed().Drive1->setDrive(folder.left(2));
        ed().Dir1->setPath(folder);
    }
    static void clickItem(QListWidget* list, int row, Qt::KeyboardModifiers mods = {})
    {
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, list->visualItemRect(list->item(row)).center());
    }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    // A key released on a control, as the editor acts on release.
    static void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(w, k, mods); }

    // Puts these entries with these descriptions into the View List as a loaded show would.
    void show(const QStringList& entries, const QStringList& descriptions = {})
    {
        ed().setShow(entries);
        for (int i = 0; i < entries.size(); ++i)
            gSlideDescription[i] = descriptions.value(i);
        ed().UpdateCount();
    }
    // A version 1.5 show of these entries.
    static QByteArray showText(const QStringList& entries)
    {
        QStringList lines = {"\"Corvala Slide Show\"", "\"Version 1.5\"", "0", "\"\"", "0", "0", "5", "0", "0", "0", "1", "0"};
        for (const QString& e : entries)
            lines << "\"" + e + "\"" << "\"\"";
        return (lines.join("\r\n") + "\r\n").toUtf8();
    }
    void writeShow(const QString& path, const QStringList& entries) { machine.writeFile(path, showText(entries)); }
    // Writes a show of these entries (any spelling, as a show written elsewhere holds them) and
    // reads it into the editor as the load dialogs do: the entries take their spelling there.
    void readShow(const QString& path, const QStringList& entries)
    {
        writeShow(path, entries);
        ASSERT_TRUE(slideload::loadIntoEditor(path)) << lastPrompt().toStdString();
    }
    QStringList entries() const { return SlideLoadFrm::instance().Entries(); }
    static QStringList descriptions(int n)
    {
        QStringList out;
        for (int i = 0; i < n; ++i)
            out << gSlideDescription[i];
        return out;
    }
    static std::vector<corvtest::ShownMsgBox> boxes() { return UiSeams::msgBoxes(); }
    static QString lastPrompt() { return boxes().empty() ? QString() : boxes().back().prompt; }
};

} // namespace editortest
