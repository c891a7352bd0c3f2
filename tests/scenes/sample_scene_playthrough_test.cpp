// A new player's first visit, headless with a script through the real
// pointer path: the main menu, Play, the sandbox after one second, the menu
// and every category, each of the eleven things spawned and landing, the
// orientation flipped and everything spawned again (mirrored where it should
// be), the clear, and Home back to the main menu opening again. The state
// dump and the log are checked at each step.
#include <gtest/gtest.h>

#include <map>

#include "support/sandbox_game.h"

namespace fy::sandbox_test {
namespace {

using nlohmann::json;

const json* Object(const json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

// The things in the container: top-level children of "Trash".
std::vector<json> Spawned(const json& dump) {
    std::vector<json> out;
    for (const json& o : SandboxGame::Under(dump, "Trash/"))
        if (o["path"].get<std::string>().find('/', 6) == std::string::npos) out.push_back(o);
    return out;
}

const json& Controller(const json& dump) {
    return (*Object(dump, "UIStuff"))["behaviours"]["UIStuff"];
}

// The gun and the bomb: their bullets and blast fling the pile about.
bool Blasts(const SpawnCase& c) {
    return std::string(c.action) == "GunnoObj" || std::string(c.action) == "Bamb";
}

// Presses the spawn buttons in table order, the blasting two only with
// `blasting`, the others only with `calm`.
std::string SpawnAll(bool calm = true, bool blasting = true) {
    std::string s;
    for (const SpawnCase& c : kSpawnCases)
        if (Blasts(c) ? blasting : calm)
            s += std::string("button ") + c.tab + "\nbutton " + c.action + "\nframes 6\n";
    return s;
}

// The name a clone's object starts with: guns add a random suffix.
bool Named(const json& o, const char* prefix) {
    return o["name"].get<std::string>().rfind(prefix, 0) == 0;
}

TEST(SandboxPlayThrough, FromTheMainMenuAndBack) {
    SandboxGame g("MainMenu", 640, 360);

    // Into the sandbox: the switch comes one second after the press.
    ASSERT_EQ(g.Play("frames 45\nbutton Play\nframes 55\n"), 0);
    EXPECT_EQ(g.Dump()["scene"], "MainMenu");
    ASSERT_EQ(g.Play("frames 8\n"), 0);
    json d = g.Dump();
    ASSERT_EQ(d["scene"], "SampleScene");
    EXPECT_EQ(Controller(d)["amount"], 0);
    EXPECT_EQ(Controller(d)["rescaleobj"], 2);
    EXPECT_EQ((*Object(d, "Res"))["behaviours"]["Animator"]["state"], "Open");

    // The menu and each category.
    ASSERT_EQ(g.Play("frames 45\nbutton MenuPanelOpen\n"), 0);
    EXPECT_TRUE((*Object(g.Dump(), "Canvas/MenuPanel"))["active"].get<bool>());
    const char* panels[] = {"Lives", "Guns", "Knife", "Cloth", "Stuff", "Cars"};
    const char* tabs[] = {"LivesPanelOpen", "GunsPanelOpen",  "KnifePanelOpen",
                          "ClothPanelOpen", "StuffPanelOpen", "CarsPanelOpen"};
    for (int k = 0; k < 6; ++k) {
        ASSERT_EQ(g.Play(std::string("button ") + tabs[k] + "\n"), 0);
        json dk = g.Dump();
        for (int j = 0; j < 6; ++j)
            EXPECT_EQ(
                (*Object(dk, std::string("Canvas/MenuPanel/") + panels[j]))["active"].get<bool>(),
                j == k)
                << tabs[k] << " " << panels[j];
    }

    // Each of the eleven, from the pointer, at the spawn point: first all
    // but the gun and the bomb, which under physics land on the ground
    // between the walls while nothing shoots into them or blows up beside
    // them.
    ASSERT_EQ(g.Play(SpawnAll(true, false)), 0);
    d = g.Dump();
    std::vector<json> calm = Spawned(d);
    ASSERT_EQ(calm.size(), 9u);
    EXPECT_EQ(Controller(d)["amount"], 1);
    ASSERT_EQ(g.Play("frames 100\n"), 0);
    std::vector<json> landed = Spawned(g.Dump());
    ASSERT_EQ(landed.size(), 9u);
    for (const json& o : landed) {
        float y = o["position"][1].get<float>(), x = o["position"][0].get<float>();
        EXPECT_GT(y, 0) << o["name"];
        EXPECT_LT(y, 4) << o["name"];
        EXPECT_LT(std::fabs(x), 10.4f) << o["name"];
    }
    // Then the gun, which fires on, and the bomb, gone three seconds after
    // its press.
    ASSERT_EQ(g.Play(SpawnAll(false, true)), 0);
    std::vector<json> armed = Spawned(g.Dump());
    ASSERT_EQ(armed.size(), 11u);
    ASSERT_EQ(g.Play("frames 176\n"), 0);
    d = g.Dump();
    std::vector<json> later = Spawned(d);
    ASSERT_EQ(later.size(), 10u);
    int bullets = 0;
    for (const json& o : d["objects"]) bullets += o["path"] == "Bullet(Clone)";
    EXPECT_GT(bullets, 0);
    // The eleven in table order, for the other orientation below.
    std::vector<json> first;
    size_t nextCalm = 0, nextArmed = 9;
    for (const SpawnCase& c : kSpawnCases)
        first.push_back(Blasts(c) ? armed[nextArmed++] : calm[nextCalm++]);
    for (size_t k = 0; k < first.size(); ++k)
        EXPECT_TRUE(Named(first[k], kSpawnCases[k].clone2)) << first[k]["name"];
    for (const json& o : later) EXPECT_FALSE(Named(o, "Bombs"));

    // The other orientation: pictures flip, and the things come out the
    // other way round.
    ASSERT_EQ(g.Play("button TakeOutTheTrash\nframes 2\nbutton Rechanger\n"), 0);
    d = g.Dump();
    EXPECT_TRUE(Spawned(d).empty());
    EXPECT_EQ(Controller(d)["amount"], 0);
    EXPECT_EQ(Controller(d)["rescaleobj"], 1);
    const json* gunPicture = Object(d, "Canvas/MenuPanel/Guns/GunnoObj/AGunImage");
    ASSERT_NE(gunPicture, nullptr);
    EXPECT_FLOAT_EQ((*gunPicture)["scale"][0].get<float>(), 0.01684663f);
    ASSERT_EQ(g.Play(SpawnAll()), 0);
    std::vector<json> second = Spawned(g.Dump());
    ASSERT_EQ(second.size(), 11u);
    // Mirrored in exactly one orientation: the members with the controller's
    // scale flip the sign of x; the others keep their template's scale.
    const std::map<std::string, bool> flips = {
        {"BananaHuman", false}, {"GunnoObj", false}, {"Knofe", true},         {"Bamb", true},
        {"Table", false},       {"Woodd", true},     {"BananaRealOne", true}, {"MusicDropp", true},
        {"BasketBalll", true},  {"CarBoi", true},    {"VanBoi", true}};
    for (size_t k = 0; k < second.size(); ++k) {
        const SpawnCase& c = kSpawnCases[k];
        EXPECT_TRUE(Named(second[k], c.clone1)) << second[k]["name"];
        float before = first[k]["scale"][0].get<float>(),
              after = second[k]["scale"][0].get<float>();
        EXPECT_EQ(after == -before, flips.at(c.action)) << c.action;
        EXPECT_EQ(after == before, !flips.at(c.action)) << c.action;
    }

    // Clear, then home: the main menu opens again.
    ASSERT_EQ(g.Play("button TakeOutTheTrash\nframes 1\n"), 0);
    d = g.Dump();
    EXPECT_TRUE(Spawned(d).empty());
    EXPECT_EQ(Controller(d)["amount"], 0);
    ASSERT_EQ(g.Play("button Home\nframes 62\n"), 0);
    d = g.Dump();
    ASSERT_EQ(d["scene"], "MainMenu");
    EXPECT_EQ((*Object(d, "Res"))["behaviours"]["Animator"]["state"], "Open");
    EXPECT_EQ(g.log.CountLevel(LogLevel::Error), 0);
    EXPECT_EQ(g.log.CountLevel(LogLevel::Warning), 0);
}

TEST(SandboxPlayThrough, ANewVisitStartsAtOrientationTwoWithACountOfZero) {
    SandboxGame g("MainMenu", 640, 360);
    ASSERT_EQ(g.Play("frames 45\nbutton Play\nframes 70\nframes 45\nbutton Rechanger\n"
                     "button MenuPanelOpen\nbutton BananaHuman\nbutton BananaHuman\n"
                     "button Home\nframes 65\nframes 45\nbutton Play\nframes 70\n"),
              0);
    json d = g.Dump();
    ASSERT_EQ(d["scene"], "SampleScene");
    EXPECT_EQ(Controller(d)["amount"], 0);
    EXPECT_EQ(Controller(d)["rescaleobj"], 2);
    EXPECT_EQ(Controller(d)["Rechange"], 1);
    EXPECT_TRUE(Spawned(d).empty());
}

}  // namespace
}  // namespace fy::sandbox_test
