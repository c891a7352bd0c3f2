// End-to-end runs of the flopyard binary: scripts, dumps, logs, recording
// and replay, and the one-line errors of bad input. Runs of the engine's test
// scene "CoreTest" use the test build of the same command line, which
// registers it beside the game's scenes; the game's binary does not know it.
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

class Cli : public CliRun {};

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

// Several events of one pointer within a frame, in the sandbox: the run,
// its recording and the recording's replay reach the same dumps at every
// point, and two moves of a finger in a frame move it as far as one move to
// where the second ended.
TEST_F(Cli, SeveralEventsOfOnePointerInAFrameReplayOnBothPlatforms) {
    struct Case {
        const char* platform;
        const char* script;
        const char* sameAs;  // a script of one event a frame that must end the same
    };
    const Case cases[] = {
        {"android",
         "frames 120\ntouch 1 began 640 300\nframes 1\ntouch 1 moved 600 300\ntouch 1 moved 400 "
         "300\nframes 5\ndump @1\ntouch 1 ended 400 300\ntouch 1 began 500 500\nframes 1\n"
         "touch 1 moved 520 500\ntouch 1 ended 520 500\nframes 3\n",
         "frames 120\ntouch 1 began 640 300\nframes 1\ntouch 1 moved 400 300\nframes 5\ndump @1\n"
         "touch 1 ended 400 300\nframes 1\ntouch 1 began 500 500\nframes 1\ntouch 1 ended 520 "
         "500\nframes 2\n"},
        {"desktop",
         "frames 120\nmouse down left 640 300\nframes 3\nmouse up left 640 300\nmouse down left "
         "640 300\nframes 1\nmouse move 200 200\nframes 30\ndump @1\nmouse up left 200 200\n"
         "mouse down left 300 300\nmouse up left 300 300\nwheel 1\nwheel -3\nframes 5\n",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platform);
        auto withDump = [&](std::string text, const std::string& at) {
            const size_t k = text.find("@1");
            return text.replace(k, 2, P(at).string());
        };
        Write("s.txt", withDump(c.script, "mid.json"));
        const std::string base =
            std::string("--headless --scene SampleScene --platform ") + c.platform;
        ASSERT_EQ(Exec(base + " --script " + P("s.txt").string() + " --record " +
                       P("rec.txt").string() + " --dump " + P("end.json").string())
                      .code,
                  0);
        RunResult replay = Exec(base + " --script " + P("rec.txt").string() + " --dump " +
                                P("end2.json").string());
        ASSERT_EQ(replay.code, 0) << replay.err;
        EXPECT_EQ(Slurp(P("end.json")), Slurp(P("end2.json"))) << Slurp(P("rec.txt"));
        // The recording's frames end where the script's did: the dump of the
        // middle again, from the recording cut there.
        if (c.sameAs) {
            Write("one.txt", withDump(c.sameAs, "mid1.json"));
            ASSERT_EQ(Exec(base + " --script " + P("one.txt").string() + " --dump " +
                           P("end1.json").string())
                          .code,
                      0);
            EXPECT_EQ(Slurp(P("mid.json")), Slurp(P("mid1.json")));
            EXPECT_EQ(Slurp(P("end.json")), Slurp(P("end1.json")));
        }
    }
}

TEST_F(Cli, BadInputIsOneLineAndExitCodeTwo) {
    Write("bad.txt", "frames 2\nmouse down sideways 1 2\n");
    Write("nobutton.txt", "frames 2\nbutton NoSuchButton\nframes 5\n");
    Write("nan.txt", "frames 2\nmouse down left 10 10\nmouse move nan 0\n");
    std::string crowd;
    for (int k = 0; k < 21; ++k) crowd += "touch " + std::to_string(k) + " began 5 5\n";
    Write("crowd.txt", "frames 1\n" + crowd + "frames 1\n");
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
         P("missing.txt").string() + ":0: cannot read the script: No such file or directory"},
        {"--headless --script " + P("bad.txt").string(),
         P("bad.txt").string() + ":2: mouse down needs left|right X Y"},
        {"--headless --scene SampleScene --script " + P("nan.txt").string(),
         P("nan.txt").string() + ":3: mouse move needs X Y"},
        // A phone has twenty fingers.
        {"--headless --platform android --script " + P("crowd.txt").string(),
         P("crowd.txt").string() + ":22: more than 20 touches down at once"},
        {"--headless --scene CoreTest --script " + P("nobutton.txt").string(),
         P("nobutton.txt").string() + ":2: no button NoSuchButton", Testbed()},
        {"--headless --scene CoreTest --frames 1 --log " + (dir / "no" / "dir" / "x.log").string(),
         "flopyard: cannot write the log file '" + (dir / "no" / "dir" / "x.log").string() +
             "': No such file or directory",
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

// Every output that cannot be written and every input that cannot be taken
// is one line per fault on stderr, naming the file and the reason, and the
// exit code says so: 2 when it is known before the first frame, 1 when the
// write itself failed (a full device).
TEST_F(Cli, FailedOutputsAndRefusedInputsAreALineEachAndTheirExitCode) {
    const std::string missing = (dir / "no" / "such").string();
    const std::string full = "/dev/full";
    Write("dumpfull.txt", "frames 2\ndump /dev/full\nframes 1\n");
    Write("shotfull.txt", "frames 2\nscreenshot /dev/full\nframes 1\n");
    Write("dumpmissing.txt", "frames 2\ndump " + missing + "/d.json\n");
    Write("wheelhuge.txt", "wheel 3.5e38\nwheel 3.5e38\nframes 1\n");
    Write("wheelinf.txt", "frames 1\nwheel 1e39\nframes 1\n");
    Write("nul.txt", std::string("frames 1\nfr\0mes 2\n", 19));
    Write("ok.txt", "frames 3\n");
    Write("huge.txt", "");
    fs::resize_file(P("huge.txt"), (std::uintmax_t{16} << 20) + 1);  // sparse: costs no disk
    // Links into a folder that is not there: the write would follow them.
    fs::create_symlink(missing + "/d.json", P("dangling"));
    fs::create_symlink("no/such/r.txt", P("dangling-here"));
    const std::string dangling = P("dangling").string(), danglingHere = P("dangling-here").string();
    Write("dumpdangling.txt", "frames 2\ndump " + danglingHere + "\nframes 1\n");
    const std::string d = " --headless --scene CoreTest ";
    const std::string shot = (dir / "shot.png").string();
    struct Case {
        std::string args;
        int code;
        std::vector<std::string> lines;  // the start of each stderr line, in order
        std::string feed = "";           // a command piped into standard input
    } cases[] = {
        // Known before the first frame: the folder is missing, or is a file.
        {d + "--frames 1 --dump " + missing + "/d.json",
         2,
         {"flopyard: cannot write the state dump '" + missing +
          "/d.json': No such file or directory"}},
        {d + "--frames 1 --screenshot " + missing + "/s.png",
         2,
         {"flopyard: cannot write the screenshot '" + missing +
          "/s.png': No such file or directory"}},
        {d + "--frames 1 --record " + missing + "/r.txt",
         2,
         {"flopyard: cannot write the recording '" + missing +
          "/r.txt': No such file or directory"}},
        {d + "--frames 1 --log " + missing + "/l.log",
         2,
         {"flopyard: cannot write the log file '" + missing +
          "/l.log': No such file or directory"}},
        {d + "--frames 1 --dump " + P("ok.txt").string() + "/d.json",
         2,
         {"flopyard: cannot write the state dump '" + P("ok.txt").string() +
          "/d.json': Not a directory"}},
        {d + "--frames 1 --dump " + dir.string(),
         2,
         {"flopyard: cannot write the state dump '" + dir.string() + "': Is a directory"}},
        {d + "--script " + P("dumpmissing.txt").string(),
         2,
         {P("dumpmissing.txt").string() + ":2: cannot write the state dump '" + missing +
          "/d.json': No such file or directory"}},
        {d + "--frames 1 --dump " + dangling,
         2,
         {"flopyard: cannot write the state dump '" + dangling + "': No such file or directory"}},
        {d + "--frames 1 --screenshot " + danglingHere,
         2,
         {"flopyard: cannot write the screenshot '" + danglingHere +
          "': No such file or directory"}},
        {d + "--frames 1 --record " + dangling,
         2,
         {"flopyard: cannot write the recording '" + dangling + "': No such file or directory"}},
        {d + "--frames 1 --log " + danglingHere,
         2,
         {"flopyard: cannot write the log file '" + danglingHere + "': No such file or directory"}},
        {d + "--script " + P("dumpdangling.txt").string(),
         2,
         {P("dumpdangling.txt").string() + ":2: cannot write the state dump '" + danglingHere +
          "': No such file or directory"}},
        // Only the write can tell: the device is full.
        {d + "--frames 1 --dump " + full,
         1,
         {"flopyard: cannot write the state dump '/dev/full': No space left on device"}},
        {d + "--frames 1 --screenshot " + full,
         1,
         {"flopyard: cannot write the screenshot '/dev/full': No space left on device"}},
        {d + "--frames 1 --record " + full,
         1,
         {"flopyard: cannot write the recording '/dev/full': No space left on device"}},
        {d + "--frames 200 --log " + full,
         1,
         {"flopyard: cannot write the log file '/dev/full': No space left on device"}},
        {d + "--script " + P("dumpfull.txt").string(),
         1,
         {P("dumpfull.txt").string() +
          ":2: cannot write the state dump '/dev/full': No space left on device"}},
        {d + "--script " + P("shotfull.txt").string() + " --dump " + full,
         1,
         {P("shotfull.txt").string() +
              ":2: cannot write the screenshot '/dev/full': No space left on device",
          "flopyard: cannot write the state dump '/dev/full': No space left on device"}},
        // The good outputs of a run are still written beside a failed one.
        {d + "--frames 1 --record " + full + " --screenshot " + shot,
         1,
         {"flopyard: cannot write the recording '/dev/full': No space left on device"}},
        // A script is a regular file or a pipe of at most 16 MiB.
        {d + "--script " + dir.string(),
         2,
         {dir.string() + ":0: cannot read the script: Is a directory"}},
        {d + "--script /dev/zero",
         2,
         {"/dev/zero:0: cannot read the script: not a regular file or a pipe"}},
        {d + "--script " + P("huge.txt").string(),
         2,
         {P("huge.txt").string() + ":0: cannot read the script: larger than 16777216 bytes"}},
        {d + "--script /dev/stdin",
         2,
         {"/dev/stdin:0: cannot read the script: larger than 16777216 bytes"},
         "yes 'frames 0'"},
        {d + "--script /dev/stdin", 0, {}, "printf 'frames 3\\n'"},
        // Numbers that would overflow are refused where they are read.
        {d + "--script " + P("wheelhuge.txt").string(),
         2,
         {P("wheelhuge.txt").string() + ":1: wheel needs one number from -10000 to 10000"}},
        {d + "--script " + P("wheelinf.txt").string(),
         2,
         {P("wheelinf.txt").string() + ":2: wheel needs one number from -10000 to 10000"}},
        // What cannot be read is quoted with its control bytes escaped.
        {d + "--script " + P("nul.txt").string(),
         2,
         {P("nul.txt").string() + ":2: unknown command 'fr\\x00mes'"}},
        {d + "--frames 1 '--bo\ngus'", 2, {"flopyard: unknown option '--bo\\x0agus'"}},
        {"--headless --frames 1 --scene \"$(printf '\\033[31mRed')\"",
         2,
         {"flopyard: unknown scene '\\x1b[31mRed'"}},
        // Headless, nothing would ever end the run.
        {"--headless --scene CoreTest",
         2,
         {"flopyard: --headless needs --frames N or --script FILE"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.feed + " | " + c.args);
        fs::remove(shot);
        RunResult r = Exec(c.args, Testbed(), c.feed);
        EXPECT_EQ(r.code, c.code) << r.err;
        std::vector<std::string> lines;
        std::istringstream err(r.err);
        for (std::string l; std::getline(err, l);) lines.push_back(l);
        EXPECT_TRUE(r.err.empty() || r.err.back() == '\n') << r.err;
        ASSERT_EQ(lines.size(), c.lines.size()) << r.err;
        for (size_t k = 0; k < lines.size(); ++k) {
            EXPECT_EQ(lines[k].substr(0, c.lines[k].size()), c.lines[k]) << r.err;
        }
        if (c.args.find("--screenshot " + shot) != std::string::npos) {
            EXPECT_TRUE(fs::exists(shot));
        }
    }
    // A folder that may not be written is known up front too; the superuser
    // may write anywhere, so the check means nothing there.
    if (geteuid() != 0) {
        fs::create_directories(P("locked"));
        fs::permissions(P("locked"), fs::perms::owner_read | fs::perms::owner_exec);
        RunResult r = Exec(d + "--frames 1 --dump " + P("locked").string() + "/d.json");
        fs::permissions(P("locked"), fs::perms::owner_all);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, "flopyard: cannot write the state dump '" + P("locked").string() +
                             "/d.json': Permission denied\n");
    }
}

// An output never lands on the script, whatever name or link reaches it,
// nor on another output the flags name; a script's own `dump` and
// `screenshot` lines may name one file again and again, and the file of a
// flag written after them at the end, but never the log, which is written
// all through the run. Each clash is one line naming both, before the first
// frame, and nothing is written.
TEST_F(Cli, AnOutputNeverLandsOnTheScriptOrOnAnotherOutput) {
    const std::string script = P("s.txt").string();
    Write("s.txt", "frames 2\n");
    Write("old.json", "old");
    fs::create_directories(P("sub"));
    fs::create_symlink("s.txt", P("link.txt"));       // to the script
    fs::create_hard_link(P("s.txt"), P("hard.txt"));  // the script under another name
    fs::create_directory_symlink(dir, P("here"));     // the folder again
    fs::create_symlink("later.json", P("later"));     // dangling: the write makes later.json
    fs::create_symlink("l.log", P("tolog"));          // dangling: the log's file
    fs::create_hard_link(P("old.json"), P("old-hard.json"));
    fs::create_symlink("selfdump.txt", P("self"));     // to a script that dumps into it
    fs::create_symlink("s.txt", P("sub/beside"));      // dangling: sub/s.txt
    fs::create_symlink("../chain2", P("sub/chain1"));  // dangling twice: chained.json
    fs::create_symlink("sub/../chained.json", P("chain2"));
    const std::string link = P("link.txt").string(), hard = P("hard.txt").string(),
                      up = P("sub/../s.txt").string(), later = P("later").string(),
                      log = P("l.log").string(), self = P("self").string();
    Write("selfdump.txt", "frames 1\ndump " + self + "\nframes 1\n");
    Write("selfshot.txt", "frames 1\nscreenshot " + P("here/sub/../selfshot.txt").string() + "\n");
    Write("intolog.txt", "frames 1\ndump " + P("d.json").string() + "\nscreenshot " +
                             P("tolog").string() + "\nframes 1\n");
    const std::string d = "--headless --scene CoreTest ";
    const std::string is = "' is the same file as ";
    struct Case {
        std::string args, line;
    } cases[] = {
        {d + "--script " + script + " --record " + script,
         "flopyard: the recording '" + script + is + "the script '" + script + "'"},
        {d + "--script " + script + " --dump " + link,
         "flopyard: the state dump '" + link + is + "the script '" + script + "'"},
        {d + "--script " + script + " --log " + hard,
         "flopyard: the log file '" + hard + is + "the script '" + script + "'"},
        {d + "--script " + script + " --screenshot " + up,
         "flopyard: the screenshot '" + up + is + "the script '" + script + "'"},
        {d + "--script " + link + " --dump " + P("here/hard.txt").string(),
         "flopyard: the state dump '" + P("here/hard.txt").string() + is + "the script '" + link +
             "'"},
        {d + "--script " + P("selfdump.txt").string(),
         P("selfdump.txt").string() + ":2: the state dump '" + self + is + "the script '" +
             P("selfdump.txt").string() + "'"},
        {d + "--script " + P("selfshot.txt").string(),
         P("selfshot.txt").string() + ":2: the screenshot '" +
             P("here/sub/../selfshot.txt").string() + is + "the script '" +
             P("selfshot.txt").string() + "'"},
        // Two flags on one file, there or not yet there.
        {d + "--frames 1 --dump " + later + " --record " + P("later.json").string(),
         "flopyard: the state dump '" + later + is + "the recording '" + P("later.json").string() +
             "'"},
        {d + "--frames 1 --screenshot " + P("old.json").string() + " --log " +
             P("old-hard.json").string(),
         "flopyard: the screenshot '" + P("old.json").string() + is + "the log file '" +
             P("old-hard.json").string() + "'"},
        {d + "--frames 1 --dump " + P("x.json").string() + " --screenshot " +
             P("sub/../x.json").string(),
         "flopyard: the state dump '" + P("x.json").string() + is + "the screenshot '" +
             P("sub/../x.json").string() + "'"},
        {d + "--frames 1 --screenshot " + P("chained.json").string() + " --record " +
             P("sub/chain1").string(),
         "flopyard: the screenshot '" + P("chained.json").string() + is + "the recording '" +
             P("sub/chain1").string() + "'"},
        // A script's line on the log's file.
        {d + "--script " + P("intolog.txt").string() + " --log " + log,
         P("intolog.txt").string() + ":3: the screenshot '" + P("tolog").string() + is +
             "the log file '" + log + "'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        RunResult r = Exec(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, c.line + "\n");
        EXPECT_EQ(Slurp(P("s.txt")), "frames 2\n");
        EXPECT_EQ(Slurp(P("old.json")), "old");
        EXPECT_EQ(Slurp(P("selfdump.txt")).rfind("frames 1\ndump ", 0), 0u);
        EXPECT_EQ(Slurp(P("selfshot.txt")).rfind("frames 1\nscreenshot ", 0), 0u);
        for (const char* made : {"later.json", "x.json", "l.log", "d.json", "chained.json"})
            EXPECT_FALSE(fs::exists(P(made))) << made;
    }

    // Outputs that may share a file: a script's lines again and again, the
    // flag of the same file written after them, and devices.
    const std::string dump = P("d.json").string(), shot = P("shot.png").string(),
                      rec = P("rec.txt").string();
    Write("again.txt", "frames 1\ndump " + dump + "\nframes 1\ndump " +
                           P("sub/../d.json").string() + "\nscreenshot " + shot + "\nscreenshot " +
                           rec + "\nframes 1\n");
    struct Shared {
        std::string args;
    } shared[] = {
        {d + "--script " + P("again.txt").string() + " --dump " + P("here/d.json").string() +
         " --screenshot " + shot + " --record " + rec + " --log " + P("l.log").string()},
        {d + "--frames 3 --dump /dev/null --screenshot /dev/null --record /dev/null --log "
             "/dev/null"},
        // A link's target is read from the link's own folder: this one makes
        // sub/s.txt, beside the script's name but not the script.
        {d + "--script " + script + " --dump " + P("sub/beside").string()},
    };
    for (const Shared& c : shared) {
        SCOPED_TRACE(c.args);
        RunResult r = Exec(c.args);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "");
    }
    EXPECT_EQ(Slurp(P("s.txt")), "frames 2\n");
    EXPECT_EQ(nlohmann::json::parse(Slurp(P("sub/s.txt")))["frame"], 2);
    // Each shared file holds what was written last: the flags' outputs.
    EXPECT_EQ(nlohmann::json::parse(Slurp(P("d.json")))["frame"], 3);
    EXPECT_EQ(Slurp(P("rec.txt")).rfind("# recorded by flopyard --record\n", 0), 0u);
    EXPECT_EQ(Slurp(P("shot.png")).substr(1, 3), "PNG");
    EXPECT_TRUE(fs::exists(P("l.log")));
}

// The recorder's round trip at the edges of what a script accepts: the
// largest wheel (twice in one frame, so the frame's sum is held at the
// limit), the farthest coordinates, the highest finger, the longest and a
// nearly zero frame time, the largest and smallest screen. The recording reads back, replays to
// the same dump, and every summed value stays finite.
TEST_F(Cli, RecordingOfExtremeValuesReplaysToTheSameDump) {
    Write("edge.txt",
          "dt 10\nframes 1\ndt 1e-9\nframes 1\ndt 0.0166667\n"
          "wheel 10000\nwheel 10000\nframes 1\nwheel -10000\nframes 1\nwheel 1e-30\nframes 1\n"
          "mouse move 10000000 -10000000\nframes 1\n"
          "mouse down left -1e7 1e7\nmouse up left -1e7 1e7\nmouse down right 0.1 -0.1\nframes 1\n"
          "mouse up right 9999999 0\nframes 2\n"
          "touch 1000000 began -1e7 -1e7\nframes 1\ntouch 1000000 moved 1e7 1e7\n"
          "touch 0 began 3.4e-5 1e7\nframes 1\ntouch 1000000 ended 1e7 1e7\n"
          "touch 0 cancelled 0 0\nframes 1\n"
          "resize 16384 16384\nframes 1\nresize 1 1\nframes 1\n"
          "wheel 10000\nframes 100\n");
    for (const char* platform : {"desktop", "android"}) {
        SCOPED_TRACE(platform);
        std::string base = std::string("--headless --scene CoreTest --platform ") + platform;
        RunResult first = Exec(base + " --script " + P("edge.txt").string() + " --record " +
                               P("rec.txt").string() + " --dump " + P("orig.json").string());
        ASSERT_EQ(first.code, 0) << first.err;
        RunResult replay = Exec(base + " --script " + P("rec.txt").string() + " --record " +
                                P("rec2.txt").string() + " --dump " + P("again.json").string());
        ASSERT_EQ(replay.code, 0) << replay.err << Slurp(P("rec.txt"));
        EXPECT_EQ(Slurp(P("orig.json")), Slurp(P("again.json"))) << Slurp(P("rec.txt"));
        // A recording of a replay is the recording.
        EXPECT_EQ(Slurp(P("rec.txt")), Slurp(P("rec2.txt")));
        auto dump = nlohmann::json::parse(Slurp(P("orig.json")));
        for (auto& o : dump["objects"]) {
            if (o["path"] != "Input") continue;
            auto& tally = o["behaviours"]["InputTally"];
            // 10000 held at the limit, -10000, a speck, and 10000 again.
            EXPECT_EQ(tally["wheel"].get<double>(), 10000.0) << tally;
            EXPECT_EQ(tally["wheelFrames"], 4);
            EXPECT_EQ(tally["frameTime"].is_number(), true) << tally;
            EXPECT_EQ(tally["presses"], std::string(platform) == "desktop" ? 3 : 2) << tally;
            if (std::string(platform) == "android") {
                EXPECT_EQ(tally["touchesBegan"], 2) << tally;
            }
        }
    }
}

// With no sound device the game says so once and shows none of the sound
// libraries' own lines. The sound system is pointed at a configuration that
// names no device, so the run is the same on a machine with a sound card.
TEST_F(Cli, NoSoundDeviceIsOneLine) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is missing";
    Write("empty.conf", "");
    std::string display = std::to_string(100 + (getpid() + 400) % 800);
    std::string cmd = "timeout 120 xvfb-run -a -n " + display +
                      " -s '-screen 0 1280x1024x24' env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=alsa "
                      "ALSA_CONFIG_PATH='" +
                      P("empty.conf").string() + "' ASAN_OPTIONS=detect_leaks=0 '" + Bin() +
                      "' --frames 30 --size 320x200 >/dev/null 2>'" + P("stderr").string() + "'";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string err = Slurp(P("stderr"));
    EXPECT_EQ(err.rfind("flopyard: no sound device (", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("): playing silent\n"), std::string::npos) << err;
}

}  // namespace
