#pragma once
// Package Slide Show: choose a slide show, a package folder, a name, a size and three options,
// then build the package (the show with its pictures and sound, the program files, the
// package's settings and setup files). Takes the main window's place while it is open.
#include "folderpicker/FolderPicker.h"
#include "ui/Form.h"

#include <QString>

namespace ui {
class CheckBox;
class Frame;
class Label;
class TextBox;
}

class PackageFrm : public ui::Form, public ui::SingleForm<PackageFrm>, public FolderPicker {
public:
    PackageFrm();

    ui::Frame* Frame1 = nullptr;
    ui::Frame* Frame2 = nullptr;
    ui::Label* Label1 = nullptr;
    ui::Label* Label2 = nullptr;
    ui::Label* Label3 = nullptr;
    ui::Label* Label4 = nullptr;
    ui::Label* Label5 = nullptr;
    ui::Label* Label6 = nullptr;
    ui::Label* Label7 = nullptr;
    ui::TextBox* txtName = nullptr;
    ui::TextBox* txtSize = nullptr;
    ui::CommandButton* CmdSize = nullptr;
    ui::CheckBox* CheckScreenSaver = nullptr;
    ui::CheckBox* CheckMakeDefault = nullptr;
    ui::CheckBox* CheckShortcut = nullptr;
    ui::Label* lblMsg = nullptr;
    ui::CommandButton* CmdPackage = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    ui::CommandButton* CmdHelp = nullptr;
    ui::Label* lblBack = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Dir1_Change() override;
    void File1_Click() override;
    void File1_KeyUp(int& KeyCode, int Shift);
    void File1_OLEDragDrop(ui::DataObject& Data, int& Effect, int Button, int Shift, float X, float Y);
    void CheckScreenSaver_Click();
    void CmdSize_Click();
    void CmdHelp_Click();
    void CmdCancel_Click();
    void CmdPackage_Click();

private:
    // The checks before a build; true when building may start (the SLIDES folder exists).
    bool packageChecks(const QString& P, const QString& sourceFolder, const QString& showFile, const QString& kind);
    void buildPackage(const QString& P, const QString& sourceFolder, const QString& showFile, const QString& kind);
    void openSourcePane();
    void openDestinationPane();
    void selectEntry(const QString& path); // the row of that very file, when listed

    bool inFolderChange_ = false;
};

// Writes the package's copy of the show in the slide list into folder (P & "SLIDES\") as
// showFile, with its pictures and sound file; tells its own failures. Returns true when the
// show and every file it names were written (also after a Cancel of the progress window).
// Cancel in its replace question sets gCopyCancelled and leaves the show file as it was.
bool BuildPackageShow(const QString& folder, const QString& showFile);
