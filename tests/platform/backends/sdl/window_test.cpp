// The game in a real window on a virtual display: it opens, runs its frames,
// writes a screenshot of what it drew and exits cleanly, also with no sound
// device at hand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/view/bitmap.h"

namespace fy {
namespace {

std::string ShellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct WindowRun {
    const char* platform;
    const char* scene;  // empty: the default first scene
    int width, height;
};

TEST(Window, GameRunsInAVirtualDisplayAndExitsCleanly) {
    // The game's binary, and beside it its test build for the engine's test
    // scene.
    const char* bin = std::getenv("FLOPYARD_BIN");
    if (!bin || !*bin) GTEST_SKIP() << "FLOPYARD_BIN is not set";
    const std::string game = bin;
    const std::string testbed = game.substr(0, game.find_last_of('/') + 1) + "flopyard_testbed";
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is missing";
    const WindowRun runs[] = {{"desktop", "", 640, 360}, {"android", "CoreTest", 360, 640}};
    for (const WindowRun& r : runs) {
        SCOPED_TRACE(r.platform);
        std::string shot = ::testing::TempDir() + "window_" + r.platform + ".png";
        std::string log = ::testing::TempDir() + "window_" + r.platform + ".log";
        std::remove(shot.c_str());
        // The display's own libraries (GL, D-Bus) keep a few allocations to
        // the end of the process; the leak checker is for our code, which
        // the headless tests cover.
        // xvfb-run -a looks for a free display from its start number; other
        // window tests may be looking at the same moment, so start apart.
        std::string display = std::to_string(100 + getpid() % 800);
        std::string cmd =
            "timeout 120 xvfb-run -a -n " + display +
            " -s '-screen 0 1280x1024x24' env -u SDL_AUDIODRIVER "
            "-u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 " +
            ShellQuote(*r.scene ? testbed : game) + " --frames 120 --platform " + r.platform +
            " --size " + std::to_string(r.width) + "x" + std::to_string(r.height) +
            " --screenshot " + ShellQuote(shot) + " --log " + ShellQuote(log) +
            (*r.scene ? std::string(" --scene ") + r.scene : std::string()) + " >/dev/null 2>&1";
        int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << cmd;
        Bitmap img = LoadImageFile(shot);
        EXPECT_EQ(img.width, r.width);
        EXPECT_EQ(img.height, r.height);
        std::remove(shot.c_str());
        std::remove(log.c_str());
    }
}

}  // namespace
}  // namespace fy
