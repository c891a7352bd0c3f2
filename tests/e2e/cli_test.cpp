// End-to-end runs of the flopyard binary: scripts, dumps, logs, recording
// and replay, and the one-line errors of bad input. Runs of the engine's test
// scene "CoreTest" use the test build of the same command line, which
// registers it beside the game's scenes; the game's binary does not know it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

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

class Cli : public ::testing::Test {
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
    RunResult Exec(const std::string& args, const std::string& bin = Testbed()) const {
        RunResult r;
        std::string cmd = "SDL_AUDIODRIVER=dummy '" + bin + "' " + args + " >'" +
                          P("stdout").string() + "' 2>'" + P("stderr").string() + "'";
        int status = std::system(cmd.c_str());
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = Slurp(P("stdout"));
        r.err = Slurp(P("stderr"));
        return r;
    }
};

TEST_F(Cli, ScriptedRunWritesDumpAndLogAndIsRepeatable) {
    Write("s.txt",
          "# a short walk\n"
          "frames 100\n"
          "dump " +
              P("mid.json").string() +
              "\n"
              "mouse down left 100 100\n"
              "frames 1\n"
              "mouse up left 100 100\n"
              "frames 499\n");
    std::string common = "--headless --scene CoreTest --seed 5 --script " + P("s.txt").string();
    for (int k = 0; k < 2; ++k) {
        RunResult r = Exec(common + " --dump " + P("out" + std::to_string(k) + ".json").string() +
                           " --log " + P("out" + std::to_string(k) + ".log").string());
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_TRUE(r.err.empty()) << r.err;
    }
    EXPECT_EQ(Slurp(P("out0.json")), Slurp(P("out1.json")));
    EXPECT_EQ(Slurp(P("out0.log")), Slurp(P("out1.log")));

    auto dump = nlohmann::json::parse(Slurp(P("out0.json")));
    EXPECT_EQ(dump["scene"], "CoreTest");
    EXPECT_EQ(dump["frame"], 600);
    EXPECT_NEAR(dump["time"].get<double>(), 10.0, 1e-4);
    bool sawSpinner = false;
    for (auto& o : dump["objects"]) {
        if (o["path"] == "Spinner") {
            sawSpinner = true;
            EXPECT_EQ(o["behaviours"]["Spinner"]["frames"], 600);
            EXPECT_EQ(o["behaviours"]["Spinner"]["fixedSteps"], 500);
        }
        if (o["path"] == "Spinner/Arm") {
            EXPECT_EQ(o["scale"][0], -1.0);
        }
    }
    EXPECT_TRUE(sawSpinner);
    std::string log = Slurp(P("out0.log"));
    EXPECT_NE(log.find("Walker leg 6 at 9.1\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Spawned Pebble(Clone)5 at "), std::string::npos);
    // The script's own dump command wrote the state at frame 100.
    EXPECT_EQ(nlohmann::json::parse(Slurp(P("mid.json")))["frame"], 100);
}

TEST_F(Cli, FramesFlagRunIsRepeatable) {
    std::string a = "--headless --scene CoreTest --frames 600 --dump " + P("a.json").string() +
                    " --log " + P("a.log").string();
    std::string b = "--headless --scene CoreTest --frames 600 --dump " + P("b.json").string() +
                    " --log " + P("b.log").string();
    ASSERT_EQ(Exec(a).code, 0);
    ASSERT_EQ(Exec(b).code, 0);
    EXPECT_EQ(Slurp(P("a.json")), Slurp(P("b.json")));
    EXPECT_EQ(Slurp(P("a.log")), Slurp(P("b.log")));
}

TEST_F(Cli, RecordingReplaysToTheSameFinalDump) {
    Write("s.txt",
          "dt 0.02\nframes 10\nmouse move 50 60\nframes 3\nmouse down left 50 60\nframes 2\n"
          "mouse move 80 60\nwheel -1\nframes 1\nmouse up left 80 60\ndt 0.0166667\nframes 20\n"
          "resize 600 900\nframes 5\n");
    for (const char* platform : {"desktop", "android"}) {
        Write("touch.txt",
              "touch 1 began 10 10\nframes 2\ntouch 1 moved 30 10\nframes 1\ntouch 2 began 90 90\n"
              "frames 4\ntouch 1 ended 30 10\ntouch 2 cancelled 90 90\nframes 3\n");
        for (const char* script : {"s.txt", "touch.txt"}) {
            std::string base = std::string("--headless --scene CoreTest --platform ") + platform;
            ASSERT_EQ(Exec(base + " --script " + P(script).string() + " --record " +
                           P("rec.txt").string() + " --dump " + P("orig.json").string())
                          .code,
                      0);
            RunResult replay = Exec(base + " --script " + P("rec.txt").string() + " --dump " +
                                    P("again.json").string());
            ASSERT_EQ(replay.code, 0) << replay.err << Slurp(P("rec.txt"));
            EXPECT_EQ(Slurp(P("orig.json")), Slurp(P("again.json")))
                << platform << " " << script << "\n"
                << Slurp(P("rec.txt"));
        }
    }
}

TEST_F(Cli, BadInputIsOneLineAndExitCodeTwo) {
    Write("bad.txt", "frames 2\nmouse down sideways 1 2\n");
    Write("nobutton.txt", "frames 2\nbutton NoSuchButton\nframes 5\n");
    Write("nan.txt", "frames 2\nmouse down left 10 10\nmouse move nan 0\n");
    struct Case {
        std::string args;
        std::string line;
        std::string bin = Bin();
    } cases[] = {
        {"--bogus", "flopyard: unknown option '--bogus'"},
        {"--headless --scene Nope", "flopyard: unknown scene 'Nope'"},
        {"--headless --frames", "flopyard: option --frames needs a value"},
        {"--headless --frames ten", "flopyard: --frames needs a whole number of frames, not 'ten'"},
        {"--headless --dt -1", "flopyard: --dt needs a positive number of seconds, not '-1'"},
        {"--headless --size 100", "flopyard: --size needs WIDTHxHEIGHT in pixels, not '100'"},
        {"--headless --size 0x5", "flopyard: --size needs WIDTHxHEIGHT in pixels, not '0x5'"},
        {"--headless --seed x", "flopyard: --seed needs a whole number, not 'x'"},
        {"--headless --platform ios", "flopyard: --platform is desktop or android, not 'ios'"},
        {"--headless --script " + P("missing.txt").string(),
         P("missing.txt").string() + ":0: cannot open the script"},
        {"--headless --script " + P("bad.txt").string(),
         P("bad.txt").string() + ":2: mouse down needs left|right X Y"},
        {"--headless --scene SampleScene --script " + P("nan.txt").string(),
         P("nan.txt").string() + ":3: mouse move needs X Y"},
        {"--headless --scene CoreTest --script " + P("nobutton.txt").string(),
         P("nobutton.txt").string() + ":2: no button NoSuchButton", Testbed()},
        {"--headless --scene CoreTest --frames 1 --log " + (dir / "no" / "dir" / "x.log").string(),
         "flopyard: cannot write the log file '" + (dir / "no" / "dir" / "x.log").string() + "'",
         Testbed()},
        // The engine's test scene stays out of the game.
        {"--headless --scene CoreTest --frames 1", "flopyard: unknown scene 'CoreTest'"},
    };
    for (auto& c : cases) {
        RunResult r = Exec(c.args, c.bin);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_EQ(r.err, c.line + "\n") << c.args;
    }
}

}  // namespace
