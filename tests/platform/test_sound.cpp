// Output device counts for the start-up checks.
#include "TestMachine.h"

#include "platform/Sound.h"

using namespace platform;
using corvtest::MachineTest;

namespace {

using SoundTest = MachineTest;

TEST_F(SoundTest, CountsComeFromTheAudioSystemUnlessFixed)
{
    // The test machine runs SDL's dummy driver, which has its default device.
    EXPECT_GE(waveOutGetNumDevs(), 1);
    const int midi = midiOutGetNumDevs();
    EXPECT_TRUE(midi == 0 || midi == 1);

    setSoundDeviceOverride(0, std::nullopt);
    EXPECT_EQ(waveOutGetNumDevs(), 0);
    EXPECT_EQ(midiOutGetNumDevs(), 0) << "no synthesizer without a device to play on";
    setSoundDeviceOverride(2, 1);
    EXPECT_EQ(waveOutGetNumDevs(), 2);
    EXPECT_EQ(midiOutGetNumDevs(), 1);
}

} // namespace
