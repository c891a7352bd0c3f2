// Runs of the flopyard binaries from a test, the way a shell would: each
// test gets a temp folder of its own, writes its scripts there and reads
// back what the run wrote (its standard output and error among it).
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fy::test {

namespace fs = std::filesystem;

// The game's binary, as the test program's environment names it.
inline std::string Bin() {
    const char* b = std::getenv("FLOPYARD_BIN");
    return b ? b : "flopyard";
}

// The test build sits beside the game's binary.
inline std::string Testbed() {
    const char* b = std::getenv("FLOPYARD_BIN");
    return b ? (fs::path(b).parent_path() / "flopyard_testbed").string() : "flopyard_testbed";
}

inline std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// How many times `needle` starts in `text`, overlaps included.
inline int Count(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}

// A shell command's exit code, or -1 when it did not exit by itself.
inline int Shell(const std::string& cmd) {
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct RunResult {
    int code = -1;
    std::string out, err;
};

class CliRun : public ::testing::Test {
protected:
    fs::path dir;
    // The folder is named after the process and the test, so that runs side
    // by side never share one.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("flopyard_e2e_" + std::to_string(getpid()) + "_" +
                                           info->test_suite_name() + "_" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // A fixture that skips before its folder is made leaves `dir` empty.
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }
    fs::path P(const std::string& name) const { return dir / name; }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(P(name), std::ios::binary) << text;
    }
    // `bin` with `args`, its standard output and error kept in the files
    // "stdout" and "stderr" of the folder. `feed`, when given, is a shell
    // command whose output is the binary's standard input; `env`, when
    // given, is more NAME='value' settings for the run.
    RunResult Exec(const std::string& args, const std::string& bin = Testbed(),
                   const std::string& feed = "", const std::string& env = "") const {
        RunResult r;
        r.code = Shell((feed.empty() ? "" : feed + " | ") + "SDL_AUDIODRIVER=dummy " + env + "'" +
                       bin + "' " + args + " >'" + P("stdout").string() + "' 2>'" +
                       P("stderr").string() + "'");
        r.out = Slurp(P("stdout"));
        r.err = Slurp(P("stderr"));
        return r;
    }
};

// Runs of the game's binary alone: a test skips when the environment does
// not name one that is there.
class GameCliRun : public CliRun {
protected:
    std::string bin;
    void SetUp() override {
        const char* b = std::getenv("FLOPYARD_BIN");
        if (!b || !fs::exists(b)) GTEST_SKIP() << "FLOPYARD_BIN does not name the game binary";
        bin = b;
        CliRun::SetUp();
    }
};

}  // namespace fy::test
