// The sandbox's time controls through the flopyard binary, as a player's
// script drives them: the buttons by name, the keys P and Period, a plank
// carried while paused; then the run's recording replays to the same dump.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/cli_run.h"

namespace {

using namespace fy::test;

class TimeCli : public GameCliRun {
protected:
    int Run(const std::string& args) const {
        return Exec("--headless --scene SampleScene --seed 3 " + args, bin).code;
    }
    static const nlohmann::json* Object(const nlohmann::json& dump, const std::string& path) {
        for (const auto& o : dump["objects"])
            if (o["path"] == path) return &o;
        return nullptr;
    }
};

// A plank spawned from the Build tab, settled.
const char* kSpawn =
    "dt 0.0166667\nframes 40\nbutton MenuPanelOpen\nbutton ClothPanelOpen\nbutton Woodd\n"
    "button UnMenuPanel\nframes 90\n";

TEST_F(TimeCli, APausedSlowedSteppedSessionWithADragReplaysFromItsRecording) {
    Write("spawn.txt", std::string(kSpawn));
    ASSERT_EQ(Run("--script " + P("spawn.txt").string() + " --dump " + P("spawn.json").string()),
              0)
        << Slurp(P("stderr"));
    const nlohmann::json spawned = nlohmann::json::parse(Slurp(P("spawn.json")));
    const nlohmann::json* plank = Object(spawned, "Trash/Wood(Clone)");
    ASSERT_NE(plank, nullptr);
    const nlohmann::json* camera = nullptr;
    for (const auto& o : spawned["objects"])
        if (o["behaviours"].contains("Camera") && !camera) camera = &o;
    ASSERT_NE(camera, nullptr);
    // The screen's 720 pixels show twice the orthographic size.
    const double ppu = 720 / (2 * (*camera)["behaviours"]["Camera"]["orthographicSize"].get<double>());
    const double px = 640 + ((*plank)["position"][0].get<double>() -
                             (*camera)["position"][0].get<double>()) * ppu;
    const double py = 360 + ((*plank)["position"][1].get<double>() -
                             (*camera)["position"][1].get<double>()) * ppu;
    const std::string at = std::to_string(px) + " " + std::to_string(py);
    const std::string to = std::to_string(px - 150) + " " + std::to_string(py + 200);

    Write("session.txt",
          std::string(kSpawn) +
              "button SlowMotion\nframes 20\nbutton Pause\nframes 5\n"
              "button StepFrame\nframes 3\nkey down Period\nframes 1\nkey up Period\nframes 2\n"
              "mouse move " + at + "\nframes 1\nmouse down left " + at + "\nframes 1\n"
              "mouse move " + to + "\nframes 2\nmouse up left " + to + "\nframes 2\n"
              "dump " + P("paused.json").string() + "\n"
              "key down P\nframes 1\nkey up P\nframes 30\n");
    ASSERT_EQ(Run("--script " + P("session.txt").string() + " --record " +
                  P("rec.txt").string() + " --dump " + P("run.json").string()),
              0)
        << Slurp(P("stderr"));
    ASSERT_EQ(Run("--script " + P("rec.txt").string() + " --dump " + P("replay.json").string()),
              0)
        << Slurp(P("stderr"));
    const std::string run = Slurp(P("run.json"));
    EXPECT_EQ(run, Slurp(P("replay.json")));
    // The recording carries the keys as they were pressed.
    const std::string rec = Slurp(P("rec.txt"));
    EXPECT_NE(rec.find("key down P\n"), std::string::npos);
    EXPECT_NE(rec.find("key down Period\n"), std::string::npos);

    // While paused the plank was carried by the pointer's 150 left and 200
    // up, and there it stood.
    const nlohmann::json paused = nlohmann::json::parse(Slurp(P("paused.json")));
    const nlohmann::json* control = Object(paused, "TimeControl");
    ASSERT_NE(control, nullptr);
    EXPECT_EQ((*control)["behaviours"]["TimeControl"]["paused"], true);
    EXPECT_EQ((*control)["behaviours"]["TimeControl"]["timeScale"], 0.5);
    const nlohmann::json* carried = Object(paused, "Trash/Wood(Clone)");
    ASSERT_NE(carried, nullptr);
    EXPECT_NEAR((*carried)["position"][0].get<double>(),
                (*plank)["position"][0].get<double>() - 150 / ppu, 0.1);
    EXPECT_GT((*carried)["position"][1].get<double>(),
              (*plank)["position"][1].get<double>() + 200 / ppu - 0.2);
    // Running again, at half speed, it falls from there.
    const nlohmann::json end = nlohmann::json::parse(run);
    control = Object(end, "TimeControl");
    EXPECT_EQ((*control)["behaviours"]["TimeControl"]["paused"], false);
    EXPECT_LT(Object(end, "Trash/Wood(Clone)")->at("position")[1].get<double>(),
              (*carried)["position"][1].get<double>());
}

}  // namespace
