// A file replaced through ReplaceFileChecked is the old one or the new one,
// never a part of either: a write that fails on the way leaves the old file
// as it was and no stray file beside it.
#include "platform/core/file_io.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fy {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

struct Folder {
    fs::path dir;
    Folder() {
        dir = fs::temp_directory_path() /
              ("flopyard_file_io_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Folder() {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    // Every name in the folder, in order.
    std::string Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        std::string out;
        for (const auto& n : names) out += n + " ";
        return out;
    }
};

TEST(ReplaceFile, MakesAndReplacesAFileKeepingItsModeAndLeavesNothingBeside) {
    Folder f;
    const std::string path = (f.dir / "kept.json").string();
    std::string reason;
    ASSERT_TRUE(ReplaceFileChecked(path, "first", reason)) << reason;
    EXPECT_EQ(Slurp(path), "first");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(ReplaceFileChecked(path, "second, longer", reason)) << reason;
    EXPECT_EQ(Slurp(path), "second, longer");
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(ReplaceFileChecked(path, "", reason)) << reason;
    EXPECT_EQ(Slurp(path), "");
    EXPECT_EQ(f.Names(), "kept.json ");
}

// A link is followed: the file it names is replaced and the link stays a
// link, as a plain write through it would have it; a dangling one makes
// the file it names.
TEST(ReplaceFile, FollowsLinksToTheFileTheyName) {
    Folder f;
    fs::create_directories(f.dir / "real");
    std::ofstream(f.dir / "real/kept.json") << "old";
    fs::create_symlink("real/kept.json", f.dir / "link");
    fs::create_symlink("real/new.json", f.dir / "dangling");
    std::string reason;
    ASSERT_TRUE(ReplaceFileChecked((f.dir / "link").string(), "new", reason)) << reason;
    EXPECT_TRUE(fs::is_symlink(f.dir / "link"));
    EXPECT_EQ(Slurp(f.dir / "real/kept.json"), "new");
    ASSERT_TRUE(ReplaceFileChecked((f.dir / "dangling").string(), "made", reason)) << reason;
    EXPECT_TRUE(fs::is_symlink(f.dir / "dangling"));
    EXPECT_EQ(Slurp(f.dir / "real/new.json"), "made");
    EXPECT_EQ(f.Names(), "dangling link real ");
}

// Nothing but a regular file is replaced: a rename would put a file where
// a folder, a pipe or a device was.
TEST(ReplaceFile, RefusesWhatIsNotARegularFile) {
    Folder f;
    fs::create_directories(f.dir / "folder");
    ASSERT_EQ(::mkfifo((f.dir / "pipe").c_str(), 0600), 0);
    struct Case {
        const char* name;
        const char* reason;
    } cases[] = {{"folder", "Is a directory"},
                 {"pipe", "not a regular file"},
                 {"missing/kept.json", "No such file or directory"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string reason;
        EXPECT_FALSE(ReplaceFileChecked((f.dir / c.name).string(), "x", reason));
        EXPECT_EQ(reason, c.reason);
    }
    EXPECT_TRUE(fs::is_directory(f.dir / "folder"));
    EXPECT_TRUE(fs::is_fifo(f.dir / "pipe"));
    EXPECT_EQ(f.Names(), "folder pipe ");
}

// A write that stops part of the way (the process may write no more: a
// device that fills up does the same) leaves the last good file whole and
// takes its half-written new file away.
TEST(ReplaceFile, AWriteThatFailsLeavesTheLastGoodFile) {
    Folder f;
    const std::string path = (f.dir / "kept.json").string();
    std::string reason;
    const std::string good(3000, 'g');
    ASSERT_TRUE(ReplaceFileChecked(path, good, reason)) << reason;
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 4096;
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool wrote = ReplaceFileChecked(path, std::string(100000, 'n'), reason);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(wrote);
    EXPECT_EQ(reason, "File too large");
    EXPECT_EQ(Slurp(path), good);
    EXPECT_EQ(f.Names(), "kept.json ");
}

// A folder that may not be written: the new file cannot be made, and the
// old one stays. (The superuser may write anywhere.)
TEST(ReplaceFile, AFolderThatMayNotBeWrittenLeavesTheLastGoodFile) {
    if (geteuid() == 0) GTEST_SKIP() << "the superuser writes into any folder";
    Folder f;
    const std::string path = (f.dir / "kept.json").string();
    std::string reason;
    ASSERT_TRUE(ReplaceFileChecked(path, "good", reason)) << reason;
    fs::permissions(f.dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(ReplaceFileChecked(path, "new", reason));
    EXPECT_EQ(reason, "Permission denied");
    fs::permissions(f.dir, fs::perms::owner_all);
    EXPECT_EQ(Slurp(path), "good");
    EXPECT_EQ(f.Names(), "kept.json ");
}

}  // namespace
}  // namespace fy
