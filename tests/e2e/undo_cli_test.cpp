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

#include "support/cli_run.h"

namespace {

using namespace fy::test;

class UndoCli : public CliRun {};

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
