#pragma once
// The copy progress window: a line of progress text and a Cancel button, shown without
// blocking while a loop copies, moves, writes or stages files. Loading it clears
// gCopyCancelled; Cancel sets it. The loop that owns the operation tests the flag, unloads
// the window and takes its own ending.
//
//     auto& w = WaitCopyFrm::instance();          // loads it (flag False)
//     w.lblMsg->setCaption("Corvala is preparing to copy files...");
//     w.Show();  ui::DoEvents();
//     ... per file: DoEvents, test gCopyCancelled, set lblMsg, DoEvents, copy ...
//     WaitCopyFrm::close();
#include "ui/Controls.h"
#include "ui/Form.h"

class WaitCopyFrm : public ui::Form, public ui::SingleForm<WaitCopyFrm> {
public:
    WaitCopyFrm();

    QLabel* Image1 = nullptr;
    ui::Label* lblMsg = nullptr;
    ui::CommandButton* CmdCancel = nullptr;

    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void CmdCancel_Click();

    // Reads the input that has come in, then unloads the window when loaded: a key typed into
    // it during a last step that reads none (making the copies durable) is its own, never the
    // window beneath's, where Esc would end the program.
    static void close();

    // The window's icon: a disc above a disc drive.
    static QPixmap copyIcon(int size);
};
