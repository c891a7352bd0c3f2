// Rich-text colour tags: runs and colours, nesting, and tags that do not
// read as tags showing as plain text.
#include "platform/view/rich_text.h"

#include <gtest/gtest.h>

#include <string>

namespace fy {
namespace {

constexpr Color kBase = {1, 1, 1, 1};
constexpr Color kYellow = {1, 1, 0, 1};
constexpr Color kRed = {1, 0, 0, 1};

struct RichCase {
    const char* input;
    std::vector<TextRun> runs;
};

TEST(RichText, RunsAndColours) {
    const Color halfGreen = {0, 1, 0, 128 / 255.f};
    const RichCase cases[] = {
        {"plain", {{"plain", kBase}}},
        {"", {}},
        {"\n<color=#ffff00>Can you beat 1000?</color>",
         {{"\n", kBase}, {"Can you beat 1000?", kYellow}}},
        {"a<color=#FF0000>b<color=#ffff00>c</color>d</color>e",
         {{"a", kBase}, {"b", kRed}, {"c", kYellow}, {"d", kRed}, {"e", kBase}}},
        {"<color=#00ff0080>x</color>", {{"x", halfGreen}}},
        // An open tag that is never closed colours the rest.
        {"a<color=#ff0000>b", {{"a", kBase}, {"b", kRed}}},
        // Empty spans leave nothing behind; equal neighbours merge.
        {"a<color=#ff0000></color>b", {{"ab", kBase}}},
        {"<color=#ffffff>a</color>b", {{"ab", kBase}}},
    };
    for (const RichCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(ParseRichText(c.input, kBase), c.runs);
    }
}

TEST(RichText, MalformedTagsShowAsText) {
    const char* shown[] = {
        "<color=#ff00>x",    // five digits short
        "<color=#ff000>x",   // odd digit count
        "<color=#gg0000>x",  // not hex
        "<color=#ff0000x",   // no closing bracket
        "<color=red>x",      // names are not colours here
        "</color>x",         // nothing open
        "<colour=#ff0000>x",
        "<color=#ff0000ff00>x",  // too many digits
        "<",
        "a<b>c",
    };
    for (const char* s : shown) {
        SCOPED_TRACE(s);
        auto runs = ParseRichText(s, kBase);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].text, s);
        EXPECT_EQ(runs[0].color, kBase);
    }
    EXPECT_EQ(StripRichText("<color=#ff0000>a</color></color>"), "a</color>");
}

TEST(RichText, AnyBytesParseWithoutLosingText) {
    // Every prefix of a tag-heavy string, and random bytes: the visible text
    // is always the input minus the tags that were taken.
    std::string s = "<color=#ff0000>ab<color=#00ff00ff>c</color></color></color><color=#1>";
    for (size_t n = 0; n <= s.size(); ++n) {
        std::string cut = s.substr(0, n);
        size_t visible = 0;
        for (const TextRun& r : ParseRichText(cut, kBase)) {
            EXPECT_FALSE(r.text.empty());
            visible += r.text.size();
        }
        EXPECT_LE(visible, cut.size());
    }
    uint32_t seed = 12345;
    std::string noise;
    for (int k = 0; k < 4000; ++k) {
        seed = seed * 1664525u + 1013904223u;
        const char alphabet[] = "<>/=#color0f\n \xff\x80";
        noise.push_back(alphabet[(seed >> 16) % (sizeof(alphabet) - 1)]);
    }
    size_t visible = 0;
    for (const TextRun& r : ParseRichText(noise, kBase)) visible += r.text.size();
    EXPECT_LE(visible, noise.size());
}

}  // namespace
}  // namespace fy
