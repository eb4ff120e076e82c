#pragma once
// The Please Wait window: a message line and a two-frame blinking picture, shown modeless
// while the program or the slide show editor loads. The opener sets lblMsg and closes it.
#include "ui/Form.h"

namespace ui {
class Label;
class Image;
class Timer;
}

class WaitFrm : public ui::Form, public ui::SingleForm<WaitFrm> {
    Q_OBJECT
public:
    WaitFrm();

    ui::Label* lblMsg = nullptr;
    ui::Image* ImageShow = nullptr;
    ui::Image* ImageOn = nullptr;
    ui::Image* ImageOff = nullptr;
    ui::Timer* TimerAnimate = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void TimerAnimate_Timer();

private:
    int mBlink = 0; // which frame the last tick showed: 1 off, 0 on
};

// Unloads the Please Wait window when it is loaded (looked up by name; nothing happens when
// it never was).
void UnloadWaitFrm();
