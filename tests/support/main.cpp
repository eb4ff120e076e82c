// Test main for every test binary: a QApplication on the offscreen platform.
#include <QApplication>
#include <gtest/gtest.h>
#include <cstdlib>

#include "ui/Style.h"

int main(int argc, char** argv)
{
    // Discovery runs the binary without the CTest environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    QApplication app(argc, argv);
    // The programs' own control style, so that tests see what users see.
    ui::installControlStyle();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
