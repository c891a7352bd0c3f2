// End-to-end runs of the menu on a thing: a script spawns a plank and a
// ball, opens the plank's menu (a right click on the desktop, a long press
// on android) and presses one item by its name; the dumps show what the
// item did to the plank alone and the menu closed, and a replay of the
// run's recording ends on the same dump. Where the plank lies is read from
// a first run's dump: the runs are the same up to there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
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

using Json = nlohmann::json;

// The things of a dump (the container's children), by path.
std::vector<Json> Things(const Json& dump) {
    std::vector<Json> out;
    for (const auto& o : dump["objects"]) {
        const std::string path = o["path"];
        if (path.rfind("Trash/", 0) == 0 && path.find('/', 6) == std::string::npos)
            out.push_back(o);
    }
    return out;
}
const Json* Named(const Json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

class ThingMenuCli : public CliRun {
protected:
    int Run(const std::string& script, const std::string& args) {
        Write("s.txt", script);
        return Exec("--headless --scene SampleScene " + args + " --script '" + P("s.txt").string() +
                        "'",
                    Bin())
            .code;
    }
    Json Dump(const std::string& name) { return Json::parse(Slurp(P(name))); }

    // A plank and a ball spawned a little apart and settled: the script
    // up to there, and the plank's middle on the screen (read from a run
    // of just that), as "X Y".
    std::string yard, plank, plankPath;
    void Settle(const std::string& args) {
        yard = "frames 40\nbutton MenuPanelOpen\nbutton ClothPanelOpen\nbutton Woodd\nframes 50\n"
               "button StuffPanelOpen\nbutton BasketBalll\nbutton UnMenuPanel\nframes 150\n";
        ASSERT_EQ(Run(yard + "dump " + P("yard.json").string() + "\n", args), 0)
            << Slurp(P("stderr"));
        const Json d = Dump("yard.json");
        const Json* cam = Named(d, "Main Camera");
        ASSERT_NE(cam, nullptr);
        const float size = cam->at("behaviours").at("Camera").at("orthographicSize");
        const float cx = cam->at("position")[0], cy = cam->at("position")[1];
        const Json* canvas = Named(d, "ThingMenu");
        ASSERT_NE(canvas, nullptr);
        const float w = canvas->at("screenRect")[2], h = canvas->at("screenRect")[3];
        for (const Json& t : Things(d))
            if (t["name"].get<std::string>().rfind("Wood", 0) == 0) {
                plankPath = t["path"];
                const float px = h / (2 * size);  // pixels a unit
                const float x = w / 2 + (t["position"][0].get<float>() - cx) * px;
                const float y = h / 2 + (t["position"][1].get<float>() - cy) * px;
                plank = std::to_string(x) + " " + std::to_string(y);
            }
        ASSERT_FALSE(plank.empty());
    }
    std::string RightClick() {
        return "mouse move " + plank + "\nframes 1\nmouse down right " + plank +
               "\nframes 1\nmouse up right " + plank + "\nframes 1\n";
    }
    std::string LongPress() {
        return "touch 0 began " + plank + "\nframes 40\ntouch 0 ended " + plank + "\nframes 1\n";
    }
    // Plays `script` with a recording and a dump at the end, checks that
    // the menu is closed, and replays the recording to the same dump.
    Json PlayAndReplay(const std::string& script, const std::string& args) {
        EXPECT_EQ(Run(script, args + " --dump " + P("end.json").string() + " --record " +
                                  P("rec.txt").string()),
                  0)
            << Slurp(P("stderr"));
        const std::string rec = Slurp(P("rec.txt"));
        Write("rec2.txt", rec);
        EXPECT_EQ(Exec("--headless --scene SampleScene " + args + " --script '" +
                           P("rec2.txt").string() + "' --dump '" + P("replay.json").string() + "'",
                       Bin())
                      .code,
                  0);
        EXPECT_EQ(Slurp(P("end.json")), Slurp(P("replay.json")));
        const Json end = Dump("end.json");
        const Json* menu = Named(end, "ThingMenu");
        EXPECT_TRUE(menu && !menu->at("behaviours").at("ThingMenu").at("open").get<bool>());
        return end;
    }
    bool Frozen(const Json& dump, const std::string& path) {
        const Json* o = Named(dump, path);
        return o && o->at("behaviours").contains("Frozen");
    }
};

TEST_F(ThingMenuCli, FreezeHoldsThePlankAndOnlyThePlank) {
    Settle("");
    const Json end = PlayAndReplay(yard + RightClick() + "button Freeze\nframes 30\n", "");
    EXPECT_TRUE(Frozen(end, plankPath));
    for (const Json& t : Things(end))
        if (t["path"] != plankPath) {
            EXPECT_FALSE(t["behaviours"].contains("Frozen")) << t["path"];
        }
    EXPECT_EQ(Things(end).size(), 2u);
}

TEST_F(ThingMenuCli, UnfreezeLetsTheFrozenPlankGoOnAndroid) {
    Settle("--platform android");
    const Json end = PlayAndReplay(yard + LongPress() + "button Freeze\nframes 10\n" + LongPress() +
                                       "frames 2\ndump " + P("menu.json").string() +
                                       "\nbutton Unfreeze\nframes 30\n",
                                   "--platform android");
    // The frozen plank's menu offers Unfreeze, not Freeze.
    const Json menu = Dump("menu.json");
    EXPECT_TRUE(Frozen(menu, plankPath));
    EXPECT_TRUE(Named(menu, "ThingMenu/ThingMenuPanel/Unfreeze")->at("active").get<bool>());
    EXPECT_FALSE(Named(menu, "ThingMenu/ThingMenuPanel/Freeze")->at("active").get<bool>());
    EXPECT_FALSE(Frozen(end, plankPath));
}

TEST_F(ThingMenuCli, DuplicateMakesASecondPlankBesideTheFirst) {
    Settle("");
    const Json end = PlayAndReplay(yard + RightClick() + "button Duplicate\nframes 30\n", "");
    int planks = 0, balls = 0;
    for (const Json& t : Things(end)) {
        const std::string name = t["name"];
        planks += name.rfind("Wood", 0) == 0;
        balls += name.rfind("BasketBall", 0) == 0;
    }
    EXPECT_EQ(planks, 2);
    EXPECT_EQ(balls, 1);
}

TEST_F(ThingMenuCli, DeleteRemovesThePlankAndLeavesTheBall) {
    Settle("");
    const Json end = PlayAndReplay(yard + RightClick() + "button Delete\nframes 30\n", "");
    const std::vector<Json> left = Things(end);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]["name"].get<std::string>().rfind("BasketBall", 0), 0u);
}

}  // namespace
