// Test main for every test binary: a QApplication on the offscreen platform.
#include <QApplication>
#include <gtest/gtest.h>
#include <cstdlib>

#include "ui/EventCadence.h"
#include "ui/Style.h"

int main(int argc, char** argv)
{
    // Discovery runs the binary without the CTest environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    QApplication app(argc, argv);
    // The programs' own control style, so that tests see what users see.
    ui::installControlStyle();
    // Loops run events at every item, so a test's events come in the loop's own order.
    ui::setEventCadence(0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
