/*
 * Gives the slide show tests a fixture that starts from known module variables with no editor
 * registered, and an in-memory editor that records what the program asks of it. A test that needs
 * an editor creates one and registers it with setSlideEditorLink in its own body, since SetUp
 * clears the link. TearDown drops the link before it destroys the forms.
 */
#pragma once
// Shared set-up of the slide show tests: a fresh machine with the module variables reset,
// the line breaks set and a fake slide show editor.
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include "ProgramFixture.h"
#include "UiSeams.h"
#include "app/MainModule.h"
#include "platform/Text.h"
#include "slideshow/SlideEditorLink.h"
#include "ui/Core.h"

namespace slidetest {

class FakeEditor : public SlideEditorLink {
public:
    QStringList items;
    QString filename = QStringLiteral("Untitled.cvq");
    QString numSlidesCaption;
    // Neither a list index nor the usual -1 for no selection, so a test can tell that setListIndex
    // was called.
    int selected = -2;
    int descriptionEditorShown = 0;

    int listCount() const override { return int(items.size()); }
    QString listItem(int i) const override { return items.value(i); }
    void removeListItem(int i) override { items.removeAt(i); }
    void replaceListItem(int i, const QString& t) override
    {
        // Removing before inserting leaves the count and the other positions unchanged.
        items.removeAt(i);
        items.insert(i, t);
    }
    void setListIndex(int i) override { selected = i; }
    void setFilenameCaption(const QString& t) override { filename = t; }
    QString filenameCaption() const override { return filename; }
    void setNumSlidesCaption(const QString& t) override { numSlidesCaption = t; }
    void showDescriptionEditor() override { ++descriptionEditorShown; }
};

class SlideTest : public corvtest::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        gKeepRecent = platform::True;
        gPlatformId = 2;
        setSlideEditorLink(nullptr);
    }
    void TearDown() override
    {
        setSlideEditorLink(nullptr);
        ui::destroyAllForms();
        ui::Screen::setMousePointer(ui::kDefault);
        ResetModuleVariables();
    }
    static std::vector<corvtest::ShownMsgBox> boxes() { return corvtest::UiSeams::msgBoxes(); }
};

} // namespace slidetest
