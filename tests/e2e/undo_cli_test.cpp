// End-to-end runs of the sandbox's Undo button: a script spawns two figures
// and presses Undo, and the dumps show the second one gone and the count
// back, the same in a replay of the run's recording.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Bin() {
    const char* b = std::getenv("FLOPYARD_BIN");
    return b ? b : "flopyard";
}

// The test build sits beside the game's binary.
std::string Testbed() {
    const char* b = std::getenv("FLOPYARD_BIN");
    return b ? (fs::path(b).parent_path() / "flopyard_testbed").string() : "flopyard_testbed";
}

struct RunResult {
    int code = -1;
    std::string out, err;
};

std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

class UndoCli : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("flopyard_e2e_" + std::to_string(getpid()) + "_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path P(const std::string& n) const { return dir / n; }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(P(name)) << text;
    }
    // `feed`, when given, is a shell command whose output is the binary's
    // standard input.
    RunResult Exec(const std::string& args, const std::string& bin = Testbed(),
                   const std::string& feed = "") const {
        RunResult r;
        std::string cmd = (feed.empty() ? "" : feed + " | ") + "SDL_AUDIODRIVER=dummy '" + bin +
                          "' " + args + " >'" + P("stdout").string() + "' 2>'" +
                          P("stderr").string() + "'";
        int status = std::system(cmd.c_str());
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = Slurp(P("stdout"));
        r.err = Slurp(P("stderr"));
        return r;
    }
};

// Figures in the yard of a dump, and the controller's count.
int Figures(const nlohmann::json& dump) {
    int n = 0;
    for (const auto& o : dump["objects"]) {
        const std::string path = o["path"];
        if (path.rfind("Trash/", 0) == 0 && path.find('/', 6) == std::string::npos &&
            o["behaviours"].contains("Balance"))
            ++n;
    }
    return n;
}
int Amount(const nlohmann::json& dump) {
    for (const auto& o : dump["objects"])
        if (o["path"] == "UIStuff") return o["behaviours"]["UIStuff"]["amount"].get<int>();
    return -1;
}

TEST_F(UndoCli, PressingUndoTakesBackTheLastSpawnAndReplaysTheSame) {
    Write("s.txt", "frames 40\nbutton MenuPanelOpen\nbutton BananaHuman\nframes 20\n"
                   "button BananaHuman\nframes 30\ndump " + P("spawned.json").string() +
                   "\nbutton Undo\nframes 30\ndump " + P("undone.json").string() +
                   "\nbutton Undo\nbutton Undo\nframes 10\n");
    RunResult r = Exec("--headless --scene SampleScene --script " + P("s.txt").string() +
                           " --dump " + P("end.json").string() + " --record " +
                           P("rec.txt").string(),
                       Bin());
    ASSERT_EQ(r.code, 0) << r.err;
    const auto spawned = nlohmann::json::parse(Slurp(P("spawned.json")));
    const auto undone = nlohmann::json::parse(Slurp(P("undone.json")));
    const auto end = nlohmann::json::parse(Slurp(P("end.json")));
    EXPECT_EQ(Figures(spawned), 2);
    EXPECT_EQ(Amount(spawned), 2);
    EXPECT_EQ(Figures(undone), 1);
    EXPECT_EQ(Amount(undone), 1);
    // Two more presses: the first spawn goes too, and the third finds
    // nothing left to take back.
    EXPECT_EQ(Figures(end), 0);
    EXPECT_EQ(Amount(end), 0);
    RunResult replay = Exec("--headless --scene SampleScene --script " + P("rec.txt").string() +
                                " --dump " + P("replay.json").string(),
                            Bin());
    ASSERT_EQ(replay.code, 0) << replay.err;
    EXPECT_EQ(Slurp(P("end.json")), Slurp(P("replay.json")));
}

}  // namespace
