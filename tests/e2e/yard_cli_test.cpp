// The yard file on the command line: --yard names it, the sandbox loads it
// as it starts and its SaveYard button writes it. It is checked before the
// first frame as the outputs are (its folder, never another output or the
// script) and read as the script is: a file the game cannot load is one
// line naming it and exit code 2. A headless run without --yard never
// touches the user's data folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/cli_run.h"

namespace {

using namespace fy::test;
using Json = nlohmann::json;

class YardCli : public CliRun {
protected:
    // The folder's files by name as text, to build command lines with.
    std::string P(const std::string& n) const { return CliRun::P(n).string(); }
    // The game's binary with `args`, its home and data folders in `home`
    // when given.
    RunResult Exec(const std::string& args, const std::string& home = "") const {
        const std::string env =
            home.empty() ? "" : "HOME='" + home + "' XDG_DATA_HOME='" + home + "/data' ";
        return CliRun::Exec(args, Bin(), "", env);
    }
    // The things of the yard in a dump: the objects right beneath Trash.
    static int Things(const Json& dump) {
        int n = 0;
        for (const Json& o : dump["objects"]) {
            const std::string path = o["path"];
            n += path.rfind("Trash/", 0) == 0 && path.find('/', 6) == std::string::npos;
        }
        return n;
    }
};

const std::string kSandbox = "--headless --scene SampleScene ";

// Spawns a figure and a crate, keeps the yard, clears it, loads it back.
const std::string kKeepAndLoad =
    "frames 40\n"
    "button MenuPanelOpen\n"
    "button BananaHuman\n"
    "button ClothPanelOpen\n"
    "button Crate\n"
    "frames 60\n"
    "button SaveYard\n"
    "dump @saved\n"
    "button TakeOutTheTrash\n"
    "frames 10\n"
    "dump @cleared\n"
    "button LoadYard\n"
    "dump @loaded\n"
    "frames 30\n";

std::string WithDumps(std::string text, const std::string& folder) {
    for (size_t at; (at = text.find('@')) != std::string::npos;) {
        const size_t end = text.find('\n', at);
        const std::string name = text.substr(at + 1, end - at - 1);
        text.replace(at, end - at, folder + "/" + name + ".json");
    }
    return text;
}

// A script keeps the yard in the file --yard names, clears it and loads it
// back; the next run starts with it.
TEST_F(YardCli, AScriptKeepsTheYardAndTheNextRunStartsWithIt) {
    Write("s.txt", WithDumps(kKeepAndLoad, dir.string()));
    RunResult r = Exec(kSandbox + "--script " + P("s.txt") + " --yard " + P("yard.json"));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const Json saved = Json::parse(Slurp(P("saved.json")));
    EXPECT_EQ(Things(saved), 2);
    EXPECT_EQ(Things(Json::parse(Slurp(P("cleared.json")))), 0);
    const Json loaded = Json::parse(Slurp(P("loaded.json")));
    EXPECT_EQ(Things(loaded), 2);
    const Json yard = Json::parse(Slurp(P("yard.json")));
    EXPECT_EQ(yard["version"], 1);
    ASSERT_TRUE(yard["things"].is_array());
    EXPECT_EQ(yard["things"].size(), 2u);
    // Nothing but the yard is left in its folder: no half-written file.
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir)) files += e.path().filename().string()[0] == '.';
    EXPECT_EQ(files, 0);

    // The next run loads it as the sandbox starts.
    RunResult next = Exec(kSandbox + "--frames 3 --yard " + P("yard.json") + " --dump " +
                          P("start.json"));
    ASSERT_EQ(next.code, 0) << next.err;
    EXPECT_EQ(Things(Json::parse(Slurp(P("start.json")))), 2);
    // Loading changed nothing in the file.
    EXPECT_EQ(Json::parse(Slurp(P("yard.json"))), yard);
}

// A yard file that is not there yet is no fault: the run starts with an
// empty yard and makes no file unless the yard is kept.
TEST_F(YardCli, AYardFileNotThereYetStartsAnEmptyYardAndMakesNothing) {
    RunResult r =
        Exec(kSandbox + "--frames 3 --yard " + P("new.json") + " --dump " + P("start.json"));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Things(Json::parse(Slurp(P("start.json")))), 0);
    EXPECT_FALSE(fs::exists(P("new.json")));
}

// Every file the game cannot load stops the run before its first frame
// with one line naming the file and its fault, and is left as it was.
TEST_F(YardCli, AYardFileTheGameCannotLoadIsOneLineAndExitCodeTwo) {
    Write("s.txt", WithDumps(kKeepAndLoad, dir.string()));
    ASSERT_EQ(Exec(kSandbox + "--script " + P("s.txt") + " --yard " + P("good.json")).code, 0);
    const std::string good = Slurp(P("good.json"));
    Json newer = Json::parse(good);
    newer["version"] = 2;
    Json wrongThing = Json::parse(good);
    wrongThing["things"][0] = "Crate";
    // A key's colon past the first third made something else.
    std::string flipped = good;
    const size_t colon = good.find("\":", good.size() / 3) + 1;
    flipped[colon] = '\x7f';
    struct Case {
        const char* kind;
        std::string text;
        std::string fault;
    } cases[] = {
        {"empty", "", "it is cut short"},
        {"cut short", good.substr(0, good.size() / 2), "it is cut short"},
        {"a byte flipped", flipped, "it is not JSON (at byte " + std::to_string(colon + 1) + ")"},
        {"not JSON", "a yard", "it is not JSON (at byte 1)"},
        {"too deep", "{\"version\": 1, \"x\": " + std::string(5000, '[') + std::string(5000, ']') + "}",
         "it is nested deeper than 64 levels"},
        {"no yard", "[1, 2]", "it is not a yard (no object)"},
        {"no version", "{\"things\": []}", "it is not a yard (no version)"},
        {"newer", newer.dump(),
         "it was made by a newer version of the game (yard version 2, this one reads up to 1)"},
        {"things not a list", "{\"version\": 1, \"things\": 5}", "its things are not a list"},
        {"a thing of the wrong type", wrongThing.dump(), "thing 1: "},
        {"a number out of range", "{\"version\": 1, \"camera\": 1e999}",
         "it holds a number out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Write("bad.json", c.text);
        RunResult r = Exec(kSandbox + "--frames 3 --yard " + P("bad.json") + " --dump " +
                           P("never.json"));
        EXPECT_EQ(r.code, 2);
        const std::string head = "flopyard: cannot load the yard '" + P("bad.json") + "': ";
        EXPECT_EQ(r.err.substr(0, head.size() + c.fault.size()), head + c.fault) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(fs::exists(P("never.json")));
        EXPECT_EQ(Slurp(P("bad.json")), c.text);
    }
    // Too large: refused unread.
    {
        std::ofstream big(P("big.json"), std::ios::binary);
        big << "{\"version\": 1, \"pad\": \"" << std::string(16 << 20, ' ') << "\"}";
    }
    RunResult r = Exec(kSandbox + "--frames 3 --yard " + P("big.json"));
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err,
              "flopyard: cannot load the yard '" + P("big.json") + "': it is larger than 16 MiB\n");
}

// The yard file is written as the outputs are, so it is checked as they
// are before the first frame: its folder must be there and be a folder, it
// must be a regular file if it is there, and it may be no other output
// nor the script, by any name or link.
TEST_F(YardCli, TheYardFileIsCheckedAsTheOutputsAre) {
    Write("s.txt", "frames 2\n");
    Write("dumps.txt", "frames 1\ndump " + P("link") + "\nframes 1\n");
    fs::create_directories(P("folder"));
    fs::create_symlink("y.json", P("link"));
    ASSERT_EQ(::mkfifo(P("pipe").c_str(), 0600), 0);
    const std::string is = "' is the same file as ";
    struct Case {
        std::string args, line;
    } cases[] = {
        {"--frames 1 --yard " + P("no/such/yard.json"),
         "flopyard: cannot write the yard file '" + P("no/such/yard.json") +
             "': No such file or directory"},
        {"--frames 1 --yard " + P("s.txt/yard.json"),
         "flopyard: cannot write the yard file '" + P("s.txt/yard.json") + "': Not a directory"},
        {"--frames 1 --yard " + P("folder"),
         "flopyard: cannot write the yard file '" + P("folder") + "': Is a directory"},
        {"--frames 1 --yard " + P("pipe"),
         "flopyard: cannot write the yard file '" + P("pipe") + "': not a regular file"},
        {"--script " + P("s.txt") + " --yard " + P("s.txt"),
         "flopyard: the yard file '" + P("s.txt") + is + "the script '" + P("s.txt") + "'"},
        {"--frames 1 --dump " + P("y.json") + " --yard " + P("link"),
         "flopyard: the state dump '" + P("y.json") + is + "the yard file '" + P("link") + "'"},
        {"--frames 1 --log " + P("folder/../y.json") + " --yard " + P("y.json"),
         "flopyard: the log file '" + P("folder/../y.json") + is + "the yard file '" + P("y.json") +
             "'"},
        {"--frames 1 --yard " + P("y.json") + " --record " + P("y.json"),
         "flopyard: the recording '" + P("y.json") + is + "the yard file '" + P("y.json") + "'"},
        {"--script " + P("dumps.txt") + " --yard " + P("y.json"),
         P("dumps.txt") + ":2: the state dump '" + P("link") + is + "the yard file '" +
             P("y.json") + "'"},
        {"--frames 1 --yard", "flopyard: option --yard needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        RunResult r = Exec(kSandbox + c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, c.line + "\n");
        EXPECT_FALSE(fs::exists(P("y.json")));
    }
}

// Headless, with no --yard, the game neither reads nor writes the user's
// data folder: a kept yard there is not loaded, and a save keeps nothing.
TEST_F(YardCli, AHeadlessRunWithoutTheFlagNeverTouchesTheUsersData) {
    const std::string home = P("home");
    fs::create_directories(home + "/data/Flopyard");
    Write("s.txt", WithDumps(kKeepAndLoad, dir.string()));
    ASSERT_EQ(Exec(kSandbox + "--script " + P("s.txt") + " --yard " + P("yard.json")).code, 0);
    fs::copy_file(P("yard.json"), home + "/data/Flopyard/yard.json");
    const auto before = fs::last_write_time(home + "/data/Flopyard/yard.json");
    RunResult r = Exec(kSandbox + "--script " + P("s.txt"), home);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Things(Json::parse(Slurp(P("saved.json")))), 2);
    // Loading found nothing to load: the yard stayed cleared.
    EXPECT_EQ(Things(Json::parse(Slurp(P("loaded.json")))), 0);
    EXPECT_EQ(fs::last_write_time(home + "/data/Flopyard/yard.json"), before);
    int entries = 0;
    for (const auto& e : fs::recursive_directory_iterator(home)) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 3);  // data, data/Flopyard and its yard
}

}  // namespace
