#pragma once
// Tip of the Day: reads the tips file (one tip per line), shows one tip chosen at random,
// steps through the others and switches its own appearance at start on and off.
//
// Shown modally at the main window's first activation and by Help > Tip of the Day:
//     frmTip::instance().Show(ui::kModal);
#include <QStringList>

#include "ui/Form.h"

namespace ui {
class CheckBox;
class CommandButton;
class Image;
class Label;
class PictureBox;
}

// The tips file in the program folder.
inline const QString TipsFileName = QStringLiteral("TIPOFDAY.DAT");
// The program settings key value that switches the dialog at start.
inline const QString ShowTipsValueName = QStringLiteral("Show Tips at Startup");

// "Show Tips at Startup" as a number, also into gMsgAnswer: a missing value or one that is
// not a number counts as on (1). The dialog is shown at start when the result is not 0.
qint16 ReadShowTipsAtStartup();

class frmTip : public ui::Form, public ui::SingleForm<frmTip> {
    Q_OBJECT
public:
    frmTip();

    ui::PictureBox* Picture1 = nullptr;
    ui::Image* Image1 = nullptr;
    ui::Label* Label1 = nullptr;
    ui::Label* lblTipText = nullptr;
    ui::CheckBox* chkLoadTipsAtStartup = nullptr;
    ui::CommandButton* cmdNextTip = nullptr;
    ui::CommandButton* CmdOK = nullptr;

    // Fills the tips from a file (a drive path), chooses one at random and shows it.
    // False (and nothing changed) when the name is empty or no such file can be read.
    bool LoadTips(const QString& fileName);
    // Shows the tip at mCurrentTip when there is at least one.
    void DisplayCurrentTip();

    void Form_Load() override;
    void cmdNextTip_Click();
    void chkLoadTipsAtStartup_Click();
    void CmdOK_Click();

    const QStringList& tips() const { return mTips; }
    qint32 currentTip() const { return mCurrentTip; }

private:
    void ShowNextTip();
    QStringList mTips;       // in file order; tip n is mTips[n - 1]
    qint32 mCurrentTip = 0;  // 1-based, 0 until one is chosen
};

// Splits the tips file's text into tips: a line ends at CR (a following LF belongs to it);
// a lone LF stays inside its tip; a last line without a line end is a tip too.
QStringList SplitTipLines(const QString& text);
