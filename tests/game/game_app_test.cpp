// The game's start-up and its sounds: building the sandbox and playing its
// first frame make no clip; a clip played in the frames after is made as it
// plays and sounds; the sound subsystem makes the rest within a second.
#include <gtest/gtest.h>

#include "common/sounds.h"
#include "platform/audio/audio_system.h"
#include "support/sandbox_game.h"

namespace fy {
namespace {

int MadeClips() {
    const ClipLibrary& lib = ClipLibrary::Shared();
    int n = 0;
    for (const std::string& name : lib.Names()) n += lib.Later(name)->Made();
    return n;
}

TEST(GameStartUp, TheFirstFrameComesBeforeAnyClipIsMadeAndAClipPlayedEarlyStillSounds) {
    // The library is the process's: another test run before this one in the
    // same process may have made its clips (ctest runs each test alone).
    if (MadeClips() > 0) GTEST_SKIP() << "clips were made before this test; run it on its own";
    sandbox_test::SandboxGame game;  // start-up, the scene built
    EXPECT_EQ(MadeClips(), 0) << "start-up or the scene made a clip";
    AudioSystem& audio = *game.e->Get<AudioSystem>();
    const size_t handedOver = ClipLibrary::Shared().UpFront().size();
    EXPECT_EQ(audio.ClipsWaiting(), handedOver);
    game.e->Tick();
    EXPECT_EQ(MadeClips(), 0) << "the first frame made a clip";

    // A plank from the spawn menu at once: its pop is a clip of play, made
    // as it is played.
    game.ui().Woodd();
    ASSERT_FALSE(audio.Played().empty());
    EXPECT_EQ(audio.Played().back().clip, "spawn");
    AudioClipRef spawn = ClipLibrary::Shared().Later("spawn");
    EXPECT_TRUE(spawn->Made());
    EXPECT_GT(spawn->Duration(), 0.08f);
    EXPECT_GT(spawn->Peak(), 0.3f);

    game.Seconds(1);
    EXPECT_EQ(audio.ClipsWaiting(), 0u) << "the clips handed over are made within a second";
    for (const AudioClipRef& clip : ClipLibrary::Shared().UpFront()) EXPECT_TRUE(clip->Made());
    EXPECT_EQ(game.Problems(), 0);
}

}  // namespace
}  // namespace fy
