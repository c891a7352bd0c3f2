// Texts through the real renderer: they show, in their colours, where their
// box and alignment put them; their pictures are cached, not re-rendered
// each frame; a missing font leaves the game running without text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/core/engine_all.h"
#include "platform/view/bitmap.h"
#include "platform/view/renderer.h"

namespace fy {
namespace {

// Submits one text item per frame from its fields.
class TextBox : public DrawComponent {
public:
    FY_COMPONENT(TextBox)
    TextDraw text;
    void Draw(DrawList& list, const RenderView&) override {
        // The fields are read again at each draw, so a test can change box->text between two ticks
        // and the next frame shows it.
        list.Text(text, DrawList::kInterfaceSortBase);
    }
};

struct Ink {
    // With no ink the minima stay at 2^30 and the maxima at -1, so every max is below its min.
    // Check count before trusting the bounds.
    int count = 0;
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    float r = 0, g = 0, b = 0;  // sums of the inked pixels
};

// Pixels brighter than the black background.
Ink InkIn(const Bitmap& img) {
    Ink ink;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            Color c = img.At(x, y);
            // The brightest channel decides, so pure yellow or red counts as ink as much as white
            // does, while faint edge pixels are dropped.
            if (std::max({c.r, c.g, c.b}) < 0.3f) continue;
            ++ink.count;
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y);
            ink.maxY = std::max(ink.maxY, y);
            ink.r += c.r;
            ink.g += c.g;
            ink.b += c.b;
        }
    return ink;
}

struct Text : ::testing::Test {
    static EngineConfig Config() {
        EngineConfig c;
        c.width = 400;
        c.height = 200;
        return c;
    }
    // Must stay above renderer: members initialise in declaration order, and InstallRenderer needs
    // a built engine.
    Engine engine{Config()};
    Renderer* renderer = &InstallRenderer(engine);
    // Points into the scene of the latest Load, which sets it anew each time.
    TextBox* box = nullptr;

    // Takes its own copy and moves that into the component, so callers can alter their TextDraw
    // and load it again.
    void Load(TextDraw t) {
        engine.LoadSceneNow("text", [&](Scene& s) {
            GameObject& cam = s.CreateObject("cam");
            cam.transform().SetLocalPosition({0, 0, -10});
            cam.AddComponent<Camera>().backgroundColor = Color::Black();
            box = &s.CreateObject("label").AddComponent<TextBox>();
            box->text = std::move(t);
        });
        // One frame has to run before Capture or the stats have anything of the new scene to show.
        engine.Tick();
    }
};

// The box covers the whole 400 x 200 screen, so hugging a box edge means hugging a screen edge.
TextDraw Label(std::string s) {
    TextDraw t;
    t.text = std::move(s);
    t.fontSize = 32;
    t.boxMin = {0, 0};
    t.boxMax = {400, 200};
    return t;
}

TEST_F(Text, AlignmentPlacesTheInkInTheBox) {
    struct Case {
        TextAlign x, y;
        bool left, right, top, bottom;  // which edges of the screen the ink hugs
    };
    // Screen y grows upwards here: End in y is the top edge, where maxY passes 160, and Start is
    // the bottom.
    const Case cases[] = {
        {TextAlign::Start, TextAlign::End, true, false, true, false},
        {TextAlign::End, TextAlign::Start, false, true, false, true},
        {TextAlign::Center, TextAlign::Center, false, false, false, false},
    };
    for (const Case& c : cases) {
        TextDraw t = Label("Hello");
        t.alignX = c.x;
        t.alignY = c.y;
        Load(t);
        Ink ink = InkIn(renderer->Capture());
        // Stops an empty picture from passing: without ink all four edge tests below would be
        // false, just what the centred case expects.
        ASSERT_GT(ink.count, 100);
        EXPECT_EQ(ink.minX < 20, c.left);
        EXPECT_EQ(ink.maxX > 380, c.right);
        EXPECT_EQ(ink.maxY > 160, c.top);
        EXPECT_EQ(ink.minY < 30, c.bottom);
        if (c.x == TextAlign::Center) {
            EXPECT_NEAR((ink.minX + ink.maxX) / 2, 200, 6);
        }
        if (c.y == TextAlign::Center) {
            EXPECT_NEAR((ink.minY + ink.maxY) / 2, 100, 8);
        }
    }
}

TEST_F(Text, ColourTagsColourAndNeverShow) {
    Load(Label("<color=#ffff00>Can you beat 1000?</color>"));
    Ink tagged = InkIn(renderer->Capture());
    Load(Label("Can you beat 1000?"));
    Ink plain = InkIn(renderer->Capture());
    // The same glyphs in the same place: the tags took no room.
    EXPECT_NEAR(tagged.count, plain.count, plain.count / 20);
    EXPECT_EQ(tagged.maxX, plain.maxX);
    EXPECT_GT(tagged.r, 0);
    // The sums run over all inked pixels, so this bounds the blue of the whole text rather than of
    // one sample.
    EXPECT_LT(tagged.b, tagged.r * 0.05f);  // yellow: no blue
    EXPECT_NEAR(plain.b, plain.r, plain.r * 0.01f);
}

TEST_F(Text, LinesBreakAndWrapInsideTheBox) {
    TextDraw one = Label("alpha beta gamma delta");
    Load(one);
    Ink single = InkIn(renderer->Capture());
    TextDraw broken = Label("alpha beta\ngamma delta");
    Load(broken);
    Ink two = InkIn(renderer->Capture());
    EXPECT_GT(two.maxY - two.minY, (single.maxY - single.minY) * 3 / 2);
    TextDraw narrow = Label("alpha beta gamma delta");
    narrow.boxMax.x = 120;
    Load(narrow);
    Ink wrapped = InkIn(renderer->Capture());
    // Leaves five pixels beyond the 120 wide box for glyph edges.
    EXPECT_LE(wrapped.maxX, 125);
    EXPECT_GT(wrapped.maxY - wrapped.minY, (single.maxY - single.minY) * 3);
}

TEST_F(Text, MirroringFlipsAboutTheBoxCentre) {
    TextDraw t = Label("Flop");
    Load(t);
    Ink plain = InkIn(renderer->Capture());
    t.mirrorX = true;
    Load(t);
    Ink mirrored = InkIn(renderer->Capture());
    EXPECT_EQ(mirrored.count, plain.count);
    // Pixel columns run from 0 to 399, so column x lands on 399 - x: ink starting at 5 must end at
    // 394, give or take one.
    EXPECT_NEAR(mirrored.maxX, 399 - plain.minX, 1);
}

TEST_F(Text, PicturesAreCachedUntilTheTextChanges) {
    Load(Label("Score: 0"));
    // The counter runs on across frames rather than restarting with each, so later checks compare
    // against this value.
    uint64_t first = renderer->stats().textRenders;
    EXPECT_EQ(first, 1u);
    for (int k = 0; k < 30; ++k) {
        // Moving the box keeps the picture.
        box->text.boxMin.x = static_cast<float>(k);
        // Both edges shift by k, which keeps the width at 400; only the position differs from
        // frame to frame.
        box->text.boxMax.x = static_cast<float>(k + 400);
        engine.Tick();
    }
    EXPECT_EQ(renderer->stats().textRenders, first);
    EXPECT_EQ(renderer->stats().texts, 1);
    box->text.text = "Score: 20";
    engine.Tick();
    EXPECT_EQ(renderer->stats().textRenders, first + 1);
    // The old picture goes once it has been unused for a while.
    for (int k = 0; k < 200; ++k) engine.Tick();
    // The one left is "Score: 20", still drawn in each of those frames.
    EXPECT_EQ(renderer->stats().cachedTexts, 1u);
}

TEST_F(Text, TextsChangingEveryFrameDoNotPileUp) {
    Load(Label("x"));
    std::vector<TextBox*> boxes{box};
    for (int k = 0; k < 9; ++k)
        boxes.push_back(&engine.scene()->CreateObject("more").AddComponent<TextBox>());
    // Read after Load has drawn "x" and before the nine new boxes see a frame, so only the loop's
    // renders are counted.
    uint64_t before = renderer->stats().textRenders;
    for (int f = 0; f < 100; ++f) {
        // b stays below 100, so no string ever repeats (frame 3, box 7 gives 307) and the cache
        // can never answer: 100 frames of 10 boxes make 1000 renders.
        for (size_t b = 0; b < boxes.size(); ++b)
            boxes[b]->text = Label(std::to_string(f * 100 + static_cast<int>(b)));
        engine.Tick();
    }
    // Each is drawn anew every frame, yet the cache stays bounded.
    EXPECT_EQ(renderer->stats().textRenders - before, 1000u);
    EXPECT_EQ(renderer->stats().texts, 10);
    // Far fewer than the 1000 pictures rendered, so this holds only if old ones are dropped along
    // the way.
    EXPECT_LE(renderer->stats().cachedTexts, 512u + 10u);
}

TEST_F(Text, OddTextsAndBoxesDrawWithoutHarm) {
    struct Odd {
        const char* text;
        float size;
        Vec2 min, max;
    };
    const float nan = std::nanf("");
    const Odd odd[] = {
        {"\xff\xfe\xc3 broken utf-8 \xe2\x82", 24, {0, 0}, {400, 200}},
        {"<color=#ff0000></color>", 24, {0, 0}, {400, 200}},
        {"   ", 24, {0, 0}, {400, 200}},
        {"\n\n\n", 24, {0, 0}, {400, 200}},
        {"text", nan, {nan, nan}, {nan, nan}},
        {"text", -5, {300, 150}, {10, 10}},
        {"text", 1e9f, {0, 0}, {400, 200}},
        {"averyveryverylongwordthatcannotwrap", 24, {0, 0}, {5, 200}},
        {"<color=#ffff00>a<color=#00ff00>b", 24, {0, 0}, {1, 1}},
    };
    for (const Odd& o : odd) {
        SCOPED_TRACE(o.text);
        TextDraw t = Label(o.text);
        t.fontSize = o.size;
        t.boxMin = o.min;
        t.boxMax = o.max;
        Load(t);
        // A second frame meets the same odd text again, after the first has already handled it
        // once.
        engine.Tick();
        // Zero is fine too, as blank or tag-only texts may have nothing to draw.
        EXPECT_LE(renderer->stats().texts, 1);
    }
}

TEST(TextFont, AMissingFontIsOneErrorAndNoCrash) {
    // Set before the renderer exists, and the final 1 replaces any value already in the
    // environment.
    setenv("FLOPYARD_FONT", "/nonexistent/font.ttf", 1);
    // Outlives the engine in the inner block, so messages logged during its teardown are counted
    // as well.
    MemoryLogSink log;
    {
        Engine engine;
        Renderer& r = InstallRenderer(engine);
        engine.LoadSceneNow("t", [](Scene& s) {
            TextDraw t;
            t.text = "hello";
            t.boxMax = {200, 100};
            s.CreateObject("a").AddComponent<TextBox>().text = t;
            s.CreateObject("b").AddComponent<TextBox>().text = t;
        });
        // Two labels over five frames give ten chances to complain, yet a single error is expected
        // below.
        for (int k = 0; k < 5; ++k) engine.Tick();
        EXPECT_FALSE(r.textAvailable());
        EXPECT_EQ(r.stats().texts, 0);
    }
    // The environment belongs to the whole process, so later tests would otherwise run without a
    // font.
    unsetenv("FLOPYARD_FONT");
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

}  // namespace
}  // namespace fy
