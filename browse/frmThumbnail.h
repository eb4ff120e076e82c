#pragma once
// The Thumbnail Browser: the pictures of the browse list nine at a time, the paging
// commands, the choosers of another list, and the commands on one thumbnail (open, popup,
// information, full-screen views, drops). Modeless; it takes the main window's place while
// it is open.
#include <QPointer>
#include <array>

#include "ui/Form.h"

namespace ui {
class Image;
class Label;
class PictureBox;
}
namespace browse {
class ThumbnailDecoder;
}

class frmThumbnail : public ui::Form, public ui::SingleForm<frmThumbnail> {
    Q_OBJECT
public:
    static constexpr int kSlots = 9;

    frmThumbnail();
    ~frmThumbnail() override;

    // ---- Controls ----
    ui::Label* lblBack = nullptr;
    std::array<ui::PictureBox*, kSlots> picHoldPreview{};
    std::array<ui::Image*, kSlots> picPreview{};
    ui::PictureBox* PicLoad = nullptr;
    ui::PictureBox* PicStretch = nullptr;
    ui::Label* lblButtonFrame = nullptr;
    ui::CommandButton* CmdBack1 = nullptr;
    ui::CommandButton* CmdFwd1 = nullptr;
    ui::CommandButton* CmdPrevious = nullptr;
    ui::CommandButton* CmdNext = nullptr;
    ui::CommandButton* CmdStop = nullptr;
    ui::Label* lblNumMsg = nullptr;
    ui::Label* lblNumFiles = nullptr;
    ui::Label* lblShow = nullptr;
    ui::Label* lblShowing = nullptr;
    ui::Label* lblSizeMsg = nullptr;
    ui::Label* lblTotalSize = nullptr;
    ui::CommandButton* CmdSelect = nullptr;
    ui::CommandButton* CmdBrowse = nullptr;
    ui::CommandButton* CmdClose = nullptr;
    ui::Label* lblMsgFrame = nullptr;
    ui::Label* lblHotspotMsg = nullptr;
    ui::Label* lblInfo = nullptr;
    ui::Menu* mnuPopup = nullptr;
    ui::Menu* mnuCloseMenu = nullptr;
    ui::Menu* mnuOpenImage = nullptr;
    ui::Menu* mnuSelectFiles = nullptr;
    ui::Menu* mnuBrowseFolder = nullptr;
    ui::Menu* mnuShowInfo = nullptr;
    ui::Menu* mnuViewAnimatedGIF = nullptr;
    ui::Menu* mnuPreviewImg = nullptr;

    // ---- Window ----
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;
    void CmdBrowse_Click();
    void CmdSelect_Click();
    void CmdClose_Click();
    void lblHotspotMsg_Click();
    void lblHotspotMsg_MouseMove(int Button, int Shift, float X, float Y);
    void lblInfo_Click();

    // ---- Pages ----
    void ShowThumbnails(int start = 0);
    void CmdNext_Click();
    void CmdFwd1_Click();
    void CmdBack1_Click();
    void CmdPrevious_Click();
    void CmdStop_Click();

    // ---- One thumbnail ----
    void picPreview_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void picHoldPreview_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void picPreview_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void picHoldPreview_OLEDragDrop(int Index, ui::DataObject& Data, int& Effect, int Button, int Shift, float X, float Y);
    void mnuOpenImage_Click();
    void mnuPreviewImg_Click();
    void mnuShowInfo_Click();
    void mnuViewAnimatedGIF_Click();

    // ---- What the page left (read-only) ----
    int nextIndex() const { return mNextIndex; }
    int thumbWidth(int slot) const { return mThumbW[slot]; }
    int thumbHeight(int slot) const { return mThumbH[slot]; }
    // The index in gThumbFile of the file shown in a slot; -1 for an empty slot.
    int fileOfSlot(int slot) const;
    // Filled slots counted as the paging commands count them.
    int filledSlotCount() const;

private:
    void createControls();
    void createMenu();
    void setHint(const QString& text);
    void defaultHint();
    void runPaging(int start);
    bool stopped() const;
    // Runs the events once and tells whether Stop was pressed.
    bool stepDone();
    // Waits (running events) until the decoded picture of `index` is there or Stop is pressed.
    bool waitForDecode(int index);
    void setPageCommands(bool enabled);
    void clearGrid();
    void emptyBrowser();
    // (X, Y) in the slot frame's pixels lies on its shown thumbnail.
    bool overThumbnail(int slot, float X, float Y) const;

    std::array<qint16, kSlots> mThumbW{};
    std::array<qint16, kSlots> mThumbH{};
    std::array<int, kSlots> mSlotFile{};
    qint16 mNextIndex = 0;
    qint16 mPopupIndex = 0;
    bool mBuilding = false;
    QPointer<QWidget> mPageFocus; // the button that had the focus when the page started
    browse::ThumbnailDecoder* mDecoder = nullptr;
};
