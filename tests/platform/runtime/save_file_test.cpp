// Where a run keeps the game's file: the one --yard names; in a window
// without it, the game's file in the user's data folder (made if it is not
// there); headless without it, none, so that no test or tool touches the
// player's data.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/backends/sdl/sdl_window.h"
#include "platform/runtime/app.h"
#include "platform/runtime/options.h"

namespace fy {
namespace {

namespace fs = std::filesystem;

TEST(SaveFile, TheFlagsFileElseTheUsersDataFolderInAWindowElseNone) {
    const fs::path home = fs::temp_directory_path() / ("flopyard_save_file_" + std::to_string(getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    SetProduct({"Kept", "kept", "org.example.kept"});
    AppDescription app;
    app.saveFileName = "state.json";
    struct Case {
        const char* what;
        bool headless;
        std::string flag, fileName, want;
    } cases[] = {
        {"headless, no flag", true, "", "state.json", ""},
        {"headless, the flag", true, "here.json", "state.json", "here.json"},
        {"a window, the flag", false, "/x/here.json", "state.json", "/x/here.json"},
        {"a window, no flag", false, "", "state.json", (home / "data/Kept/state.json").string()},
        {"a window, a game that keeps nothing", false, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Options o;
        o.headless = c.headless;
        o.yard = c.flag;
        app.saveFileName = c.fileName;
        EXPECT_EQ(SaveFileFor(o, app), c.want);
        // The user's data folder is made for the window's file, and only then.
        if (c.headless) {
            EXPECT_FALSE(fs::exists(home / "data"));
        }
    }
    EXPECT_TRUE(fs::is_directory(home / "data/Kept"));
    EXPECT_TRUE(fs::is_empty(home / "data/Kept"));
    fs::remove_all(home);
}

}  // namespace
}  // namespace fy
