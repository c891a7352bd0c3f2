// The yard kept in a file through the spawn menu's SaveYard and LoadYard
// buttons: a round trip, an undo of a load, the load as the sandbox starts,
// every bad file refused with a line on the screen and the yard and the
// undo history as they were, and a save that fails leaving the last good
// file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ui/button.h"
#include "sandbox/tools/yard_file.h"
#include "sandbox/tools/yard_files.h"
#include "tools_rig.h"

namespace fy::tools_test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Clicks the button object `name`, shown or not, as a press would.
void Click(sandbox_test::SandboxGame& g, const std::string& name) {
    for (GameObject* o : g.scene().AllObjects())
        if (o->name == name)
            if (Button* b = o->GetComponent<Button>()) {
                b->Click();
                return;
            }
    ADD_FAILURE() << "no button " << name;
}

std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

struct Folder {
    fs::path dir = fs::temp_directory_path() /
                   ("flopyard_yard_files_" + std::to_string(getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Folder() {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Folder() { fs::remove_all(dir); }
    std::string yard() const { return (dir / "yard.json").string(); }
};

YardFiles& Files(sandbox_test::SandboxGame& g) {
    GameObject* o = g.scene().Find("YardFiles");
    EXPECT_NE(o, nullptr);
    return *o->GetComponent<YardFiles>();
}

std::vector<std::string> Names(ToolsGame& g) {
    std::vector<std::string> out;
    for (GameObject* t : g.Things()) out.push_back(t->name);
    return out;
}

// An armed yard: a figure, a gun, a crate and a bomb, played a little.
void Arm(ToolsGame& g) {
    g.Spawn("RagdollBananaleft");
    g.Spawn("RealGunR");
    g.Spawn("Crate");
    g.Spawn("Bombs");
    g.Seconds(0.6f);
}

TEST(YardFiles, AYardKeptInItsFileComesBackAsItWas) {
    Folder f;
    ToolsGame g;
    g.e->app().saveFile = f.yard();
    Arm(g);
    const Json before = g.YardDump();
    const std::vector<std::string> names = Names(g);
    Click(g, "SaveYard");
    EXPECT_EQ(Files(g).Shown(), "Yard saved");
    Json kept;
    std::string fault;
    ASSERT_TRUE(ReadYardFile(f.yard(), kYardFormatVersion, kept, fault)) << fault;
    EXPECT_EQ(kept["version"], kYardFormatVersion);
    EXPECT_EQ(kept["things"].size(), names.size());

    Click(g, "TakeOutTheTrash");
    g.e->Tick();
    ASSERT_TRUE(g.Things().empty());
    Click(g, "LoadYard");
    EXPECT_EQ(Files(g).Shown(), "Yard loaded");
    EXPECT_EQ(Names(g), names);
    EXPECT_EQ(g.YardDump(), before);
    // The line goes after its time.
    g.Seconds(Files(g).messageSeconds + 0.1f);
    EXPECT_EQ(Files(g).Shown(), "");
    EXPECT_EQ(g.log.CountLevel(LogLevel::Error), 0);
}

TEST(YardFiles, UndoTakesALoadBack) {
    Folder f;
    ToolsGame g;
    g.e->app().saveFile = f.yard();
    g.Spawn("Crate");
    g.Seconds(0.2f);
    Click(g, "SaveYard");
    Click(g, "TakeOutTheTrash");
    g.e->Tick();
    g.Spawn("RealBanana");
    g.Seconds(0.2f);
    const int steps = g.tools().UndoSteps();
    Click(g, "LoadYard");
    EXPECT_EQ(Names(g), std::vector<std::string>{"Crate(Clone)"});
    EXPECT_EQ(g.tools().UndoSteps(), steps + 1);
    Click(g, "Undo");
    EXPECT_EQ(Names(g), std::vector<std::string>{"RealBanana(Clone)"});
}

// The sandbox loads the kept yard as it starts, quietly; one it cannot
// load leaves the yard empty and says so.
TEST(YardFiles, TheKeptYardIsLoadedAsTheSandboxStarts) {
    Folder f;
    std::vector<std::string> names;
    {
        ToolsGame g;
        g.e->app().saveFile = f.yard();
        Arm(g);
        names = Names(g);
        Click(g, "SaveYard");
    }
    {
        sandbox_test::SandboxGame g;
        g.e->app().saveFile = f.yard();
        g.e->Tick();
        std::vector<std::string> now;
        for (Transform* t : g.ui().Trash->Children()) now.push_back(t->gameObject().name);
        EXPECT_EQ(now, names);
        EXPECT_EQ(Files(g).Shown(), "");
        EXPECT_EQ(g.log.CountLevel(LogLevel::Error), 0);
        // It plays on: the figure stands, the gun fires.
        g.Seconds(2);
        EXPECT_EQ(g.log.CountLevel(LogLevel::Error), 0);
    }
    std::ofstream(f.yard(), std::ios::binary) << "{\"version\": 1, \"things\": [";
    sandbox_test::SandboxGame g;
    g.e->app().saveFile = f.yard();
    g.e->Tick();
    EXPECT_TRUE(g.ui().Trash->Children().empty());
    EXPECT_EQ(Files(g).Shown(), "Cannot load the yard: it is cut short");
}

// Every kind of file the game cannot load: a line on the screen names the
// fault, and the yard, the undo history and the file stay as they were.
TEST(YardFiles, ABadFileLeavesTheYardAsItWasAndSaysWhy) {
    Folder f;
    std::string good;
    {
        ToolsGame g;
        g.e->app().saveFile = f.yard();
        Arm(g);
        Click(g, "SaveYard");
        good = Slurp(f.yard());
    }
    const Json yard = Json::parse(good);
    auto with = [&](const char* key, Json value) {
        Json copy = yard;
        copy[key] = std::move(value);
        return copy.dump();
    };
    Json thingOfWrongType = yard;
    thingOfWrongType["things"][1]["parts"] = "wheels";
    Json partOfWrongType = yard;
    partOfWrongType["things"][0]["parts"][0]["position"] = Json::array({"x", 1});
    // A key's colon past the middle made something else.
    std::string flipped = good;
    flipped[good.find("\":", good.size() / 2) + 1] = '#';
    struct Case {
        const char* kind;
        std::string text;  // empty: no file
        std::string fault;
        bool exists = true;
    } cases[] = {
        {"no file", "", "none has been saved", false},
        {"empty", "", "it is cut short"},
        {"cut short", good.substr(0, good.size() * 2 / 3), "it is cut short"},
        {"a byte flipped", flipped, "it is not JSON (at byte "},
        {"nested too deep", "{\"version\":1,\"x\":" + std::string(200, '[') + std::string(200, ']') + "}",
         "it is nested deeper than 64 levels"},
        {"too large", "{\"version\":1,\"x\":\"" + std::string(kMaxYardBytes, ' ') + "\"}",
         "it is larger than 16 MiB"},
        {"newer", with("version", kYardFormatVersion + 1),
         "it was made by a newer version of the game"},
        {"no version", Json::object({{"things", yard["things"]}}).dump(),
         "it is not a yard (no version)"},
        {"things not a list", with("things", Json::object()), "its things are not a list"},
        {"a thing of the wrong type", thingOfWrongType.dump(), "thing 2: "},
        {"a part of the wrong type", partOfWrongType.dump(), "thing 1: "},
        {"no list of things", Json::object({{"version", 1}}).dump(),
         "it is not a yard (no list of things)"},
        {"a number past a float", with("camera", Json::object({{"orthographicSize", 1e300}})),
         "it holds a number out of range (1e+300)"},
        {"a camera's size in words", with("camera", Json::object({{"orthographicSize", "big"}})),
         "the camera's size is not a number"},
    };
    ToolsGame g;
    g.e->app().saveFile = f.yard();
    g.Spawn("Crate");
    g.Spawn("RealBanana");
    g.Seconds(0.3f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        fs::remove(f.yard());
        if (c.exists) std::ofstream(f.yard(), std::ios::binary) << c.text;
        const Json before = g.YardDump();
        const int steps = g.tools().UndoSteps();
        Click(g, "LoadYard");
        const std::string head = "Cannot load the yard: ";
        const std::string shown = Files(g).Shown();
        EXPECT_EQ(shown.substr(0, head.size() + c.fault.size()), head + c.fault);
        EXPECT_GT(shown.size(), head.size());
        EXPECT_EQ(g.YardDump(), before);
        EXPECT_EQ(g.tools().UndoSteps(), steps);
        if (c.exists) {
            EXPECT_EQ(Slurp(f.yard()), c.text);
        }
        g.e->Tick();
    }
    EXPECT_EQ(g.log.CountLevel(LogLevel::Error), 0);
}

// Fields a reader does not know are passed over, and a thing whose row is
// gone is left out with one warning; the rest loads.
TEST(YardFiles, UnknownFieldsAreIgnoredAndAGoneRowIsSkipped) {
    Folder f;
    ToolsGame g;
    g.e->app().saveFile = f.yard();
    g.Spawn("Crate");
    g.Spawn("RealBanana");
    g.Seconds(0.3f);
    Click(g, "SaveYard");
    Json yard = Json::parse(Slurp(f.yard()));
    yard["later"] = Json::array({1, {{"x", 2}}});
    yard["things"][0]["colour"] = "mauve";
    yard["things"][1]["row"] = "Unicorn";
    yard["things"][1]["template"] = "Unicorn";
    std::ofstream(f.yard(), std::ios::binary) << yard.dump();
    Click(g, "TakeOutTheTrash");
    g.e->Tick();
    const int warnings = g.log.CountLevel(LogLevel::Warning);
    Click(g, "LoadYard");
    EXPECT_EQ(Files(g).Shown(), "Yard loaded");
    EXPECT_EQ(Names(g), std::vector<std::string>{"Crate(Clone)"});
    EXPECT_EQ(g.log.CountLevel(LogLevel::Warning), warnings + 1);
}

// A save that cannot be written whole (the process may write no more than
// 4 KiB here; a full device fails the same way) says so and leaves the
// last good file; so does a run that keeps no file.
TEST(YardFiles, ASaveThatFailsLeavesTheLastGoodFileAndSaysWhy) {
    Folder f;
    ToolsGame g;
    g.e->app().saveFile = f.yard();
    Click(g, "SaveYard");
    const std::string good = Slurp(f.yard());
    ASSERT_LT(good.size(), 4096u);
    Arm(g);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 4096;
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    Click(g, "SaveYard");
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(Files(g).Shown(), "Cannot save the yard: File too large");
    EXPECT_EQ(Slurp(f.yard()), good);
    int others = 0;
    for (const auto& e : fs::directory_iterator(f.dir)) others += e.path() != f.yard();
    EXPECT_EQ(others, 0);

    g.e->app().saveFile.clear();
    Click(g, "SaveYard");
    EXPECT_EQ(Files(g).Shown(), "Cannot save the yard: this game keeps no files");
    Click(g, "LoadYard");
    EXPECT_EQ(Files(g).Shown(), "Cannot load the yard: this game keeps no files");
}

}  // namespace
}  // namespace fy::tools_test
