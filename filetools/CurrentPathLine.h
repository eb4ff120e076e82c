#pragma once
// The "Current filename:" line of the dialogs that work on the current picture (Save Copy,
// Export, Move Current Image): its two labels and their click handlers, which show the
// picture's complete path. filetools::addCurrentPathLine makes and wires the labels.
namespace ui {
class Label;
}

namespace filetools {

class CurrentPathLine {
public:
    ui::Label* lblCurMsg = nullptr;
    ui::Label* lblCurrent = nullptr;

    void lblCurrent_Click();
    void lblCurMsg_Click();
};

} // namespace filetools
