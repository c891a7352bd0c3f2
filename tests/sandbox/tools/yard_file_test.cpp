// A yard file's text is taken only whole, as JSON, not nested too deep, an
// object with a version this game reads; every other kind of file is
// refused with its fault in a few words. Writing goes through a new file
// renamed over the old one, so a write that fails leaves the last good yard.
#include "sandbox/tools/yard_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fy {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr int kNewest = 3;

const std::string kGood = R"({"version": 2, "things": [{"row": "Crate", "parts": []}], "camera": {"size": 6}})";

TEST(YardFile, ReadsAWholeYardOfAVersionItKnowsAndIgnoresNothingItHolds) {
    Json yard;
    std::string fault;
    ASSERT_TRUE(ParseYardText(kGood, kNewest, yard, fault)) << fault;
    EXPECT_EQ(yard["version"], 2);
    EXPECT_EQ(yard["things"][0]["row"], "Crate");
    // Unknown fields stay for the reader above to ignore.
    ASSERT_TRUE(ParseYardText(R"({"version": 3, "later": [1, {"x": null}]})", kNewest, yard, fault));
    EXPECT_TRUE(yard.contains("later"));
    // Deep, but within the limit.
    const std::string deep = R"({"version": 1, "x": )" + std::string(kMaxYardDepth - 1, '[') +
                             std::string(kMaxYardDepth - 1, ']') + "}";
    EXPECT_TRUE(ParseYardText(deep, kNewest, yard, fault)) << fault;
}

TEST(YardFile, EveryKindOfBadTextIsRefusedWithItsFault) {
    std::string flipped = kGood;
    flipped[20] = '\x01';
    struct Case {
        const char* kind;
        std::string text;
        std::string fault;
    } cases[] = {
        {"empty", "", "it is cut short"},
        {"cut in an object", kGood.substr(0, kGood.size() / 2), "it is cut short"},
        {"cut in a string", kGood.substr(0, 18), "it is cut short"},
        {"cut before its end", kGood.substr(0, kGood.size() - 1), "it is cut short"},
        {"a byte flipped", flipped, "it is not JSON (at byte 21)"},
        {"not JSON", "yard: crate", "it is not JSON (at byte 1)"},
        {"text after the yard", kGood + " {}", "it is not JSON (at byte " +
                                                   std::to_string(kGood.size() + 2) + ")"},
        {"a number past a double", R"({"version": 1, "x": 1e999})", "it holds a number out of range"},
        {"nested too deep", R"({"version": 1, "x": )" + std::string(100000, '[') +
                                std::string(100000, ']') + "}",
         "it is nested deeper than 64 levels"},
        {"an array", "[" + kGood + "]", "it is not a yard (no object)"},
        {"a number", "12", "it is not a yard (no object)"},
        {"no version", R"({"things": []})", "it is not a yard (no version)"},
        {"a version in words", R"({"version": "2"})", "its version is not a whole number"},
        {"a version with a fraction", R"({"version": 1.5})", "its version is not a whole number"},
        {"a newer version", R"({"version": 4})",
         "it was made by a newer version of the game (yard version 4, this one reads up to 3)"},
        {"a version past any", R"({"version": 99999999999999})",
         "it was made by a newer version of the game (yard version 99999999999999, this one "
         "reads up to 3)"},
        {"version 0", R"({"version": 0})", "its version 0 is unknown"},
        {"a version below 0", R"({"version": -5})", "its version -5 is unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Json yard = Json::object({{"left", "over"}});
        std::string fault;
        EXPECT_FALSE(ParseYardText(c.text, kNewest, yard, fault));
        EXPECT_EQ(fault, c.fault);
        EXPECT_TRUE(yard.is_null());
    }
}

std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

struct Folder {
    fs::path dir = fs::temp_directory_path() / ("flopyard_yard_file_" + std::to_string(getpid()));
    Folder() {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Folder() { fs::remove_all(dir); }
};

TEST(YardFile, AYardWrittenReadsBackTheSame) {
    Folder f;
    const std::string path = (f.dir / "yard.json").string();
    Json yard = Json::parse(kGood);
    yard["name"] = std::string("bad \xff byte");  // not UTF-8: replaced, never refused
    std::string reason;
    ASSERT_TRUE(WriteYardFile(path, yard, reason)) << reason;
    Json back;
    ASSERT_TRUE(ReadYardFile(path, kNewest, back, reason)) << reason;
    EXPECT_EQ(back["things"], yard["things"]);
    EXPECT_EQ(back["name"], "bad \xef\xbf\xbd byte");
    EXPECT_EQ(Slurp(path), YardText(back));
}

TEST(YardFile, AFileTooLargeOrNotThereIsRefusedUnread) {
    Folder f;
    const std::string path = (f.dir / "yard.json").string();
    {
        std::ofstream big(path, std::ios::binary);
        big << R"({"version": 1, "pad": ")" << std::string(kMaxYardBytes, ' ') << "\"}";
    }
    Json yard;
    std::string fault;
    EXPECT_FALSE(ReadYardFile(path, kNewest, yard, fault));
    EXPECT_EQ(fault, "it is larger than 16 MiB");
    EXPECT_FALSE(ReadYardFile((f.dir / "none.json").string(), kNewest, yard, fault));
    EXPECT_EQ(fault, "No such file or directory");
    EXPECT_FALSE(ReadYardFile(f.dir.string(), kNewest, yard, fault));
    EXPECT_EQ(fault, "Is a directory");
}

// A save that cannot be written whole (here the process may write no more
// than 4 KiB; a full device fails the same way) leaves the last good yard.
TEST(YardFile, ASaveThatFailsLeavesTheLastGoodYard) {
    Folder f;
    const std::string path = (f.dir / "yard.json").string();
    std::string reason;
    ASSERT_TRUE(WriteYardFile(path, Json::parse(kGood), reason)) << reason;
    const std::string good = Slurp(path);
    Json large = Json::parse(kGood);
    large["pad"] = std::string(100000, 'x');
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 4096;
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool wrote = WriteYardFile(path, large, reason);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(wrote);
    EXPECT_EQ(Slurp(path), good);
    // Nor does a yard too large to read back get written.
    large["pad"] = std::string(kMaxYardBytes, 'x');
    EXPECT_FALSE(WriteYardFile(path, large, reason));
    EXPECT_EQ(reason, "the yard is larger than 16 MiB");
    EXPECT_EQ(Slurp(path), good);
}

}  // namespace
}  // namespace fy
