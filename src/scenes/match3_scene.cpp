// The scene "Match3": the board controller with its six piece templates (each
// variety its own colour and its own shape, so the board reads without
// colour too), the shrink curve and the poof, the board's backdrop, the
// score, moves and score-table panels, Hint, Reset and Home, the game-over
// card, the layout that follows the screen's shape, and the transition.
#include <cmath>
#include <vector>

#include "common/sounds.h"
#include "match3/match3.h"
#include "match3/puzzle_feedback.h"
#include "match3/puzzle_home.h"
#include "match3/puzzle_layout.h"
#include "platform/anim/animation_curve.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine_all.h"
#include "platform/ui/ui_build.h"
#include "platform/view/particles.h"
#include "platform/view/shape_renderer.h"
#include "scenes/register.h"
#include "shell/transition_curtain.h"

namespace fy {
namespace {

constexpr Color kNight = Color::Hex(0x1f2544);  // the sky behind the board
constexpr Color kFrame = Color::Hex(0x8c7ae6);  // the board's frame
constexpr Color kTileA = Color::Hex(0x2c3360);
constexpr Color kTileB = Color::Hex(0x353d6e);
constexpr Color kPanel = Color::Hex(0x11152b, 0.86f);
constexpr Color kLabel = Color::Hex(0xa9b4e8);
constexpr Color kPaper = Color::Hex(0xfffdf7);

// The shortest side of a button, in reference units: 45 points on a phone of
// 390 points across (0.65 pixels a unit there, held either way).
constexpr float kThumb = PuzzleLayout::kButtonHeight;

// World sorting orders: backdrop under tiles under pieces under poofs.
constexpr int kSortBackdrop = -40;
constexpr int kSortFrame = -20;
constexpr int kSortTile = -19;
// A piece takes this order and the two above it: body at 5, facet at 6, gloss at 7. Anything
// sorted between pieces and poofs has to start at 8, and a poof's 30 must stay above them all.
constexpr int kSortPiece = 5;

// Corners run anticlockwise around the origin in equal steps, the first at turnDegrees from the x
// axis. With 6 corners, radius 0.41 and a turn of 90, the first lands at (0, 0.41), so the hexagon
// stands on a point. Zero corners gives an empty list, as the division sits inside the loop.
std::vector<Vec2> RegularPolygon(int corners, float radius, float turnDegrees) {
    std::vector<Vec2> p;
    for (int k = 0; k < corners; ++k) {
        float a = (turnDegrees + 360.f * static_cast<float>(k) / static_cast<float>(corners)) *
                  mathf::Deg2Rad;
        p.push_back({std::cos(a) * radius, std::sin(a) * radius});
    }
    return p;
}

// Ten corners, 36 degrees apart from straight up, alternate between the outer and the inner
// radius, which makes five points. The whole star is lowered by 0.02: with radii 0.46 and 0.2 the
// tip is at (0, 0.44) and the next corner, at 126 degrees, at about (-0.12, 0.14).
std::vector<Vec2> Star(float outer, float inner) {
    std::vector<Vec2> p;
    for (int k = 0; k < 10; ++k) {
        float a = (90.f + 36.f * static_cast<float>(k)) * mathf::Deg2Rad;
        float r = k % 2 ? inner : outer;
        p.push_back({std::cos(a) * r, std::sin(a) * r - 0.02f});
    }
    return p;
}

// Scales about the origin first and shifts afterwards, so the shift is in final units and is not
// scaled by k. The input is left as it was.
std::vector<Vec2> Scaled(const std::vector<Vec2>& points, float k, Vec2 shift) {
    std::vector<Vec2> out;
    for (Vec2 p : points) out.push_back(p * k + shift);
    return out;
}

// What tells one variety from another. The base colour fills the body, dark draws its rim and
// light its facet. The outline stays empty for the circle and the rounded box, whose measures
// PieceTemplate sets itself.
struct PieceLook {
    const char* name;
    Color base, dark, light;
    ShapeRenderer::Shape shape;
    std::vector<Vec2> outline;  // for polygons
};

// The order here becomes the order of the templates in the pack, so moving a row changes which
// index stands for which variety. Before the rim is added, each body keeps within 0.45 of its
// centre on both axes, inside the 0.475 half width of a board tile.
std::vector<PieceLook> PieceLooks() {
    using S = ShapeRenderer::Shape;
    return {
        {"Ruby", Color::Hex(0xe63946), Color::Hex(0x8d1b26), Color::Hex(0xff8a93), S::Circle, {}},
        {"Amber",
         Color::Hex(0xf49a2c),
         Color::Hex(0x9a5200),
         Color::Hex(0xffd08a),
         S::Polygon,
         {{0, 0.45f}, {0.4f, 0}, {0, -0.45f}, {-0.4f, 0}}},
        {"Jade",
         Color::Hex(0x2fbf71),
         Color::Hex(0x146b3d),
         Color::Hex(0x9cf0c0),
         S::Polygon,
         {{0, 0.43f}, {0.43f, -0.33f}, {-0.43f, -0.33f}}},
        {"Sapphire",
         Color::Hex(0x3a86ff),
         Color::Hex(0x143f8f),
         Color::Hex(0xa6c8ff),
         S::RoundedBox,
         {}},
        {"Amethyst", Color::Hex(0xa259e6), Color::Hex(0x55208a), Color::Hex(0xdcb8ff), S::Polygon,
         RegularPolygon(6, 0.41f, 90)},
        {"Topaz", Color::Hex(0xffd60a), Color::Hex(0x9c7a00), Color::Hex(0xfff3a6), S::Polygon,
         Star(0.46f, 0.2f)},
    };
}

// A piece: the body with a dark rim, a lighter facet inside it and a gloss
// spot, so each variety reads by its shape as well as by its colour.
TemplateRef PieceTemplate(const PieceLook& look) {
    // The look is captured by copy, because the list it comes from is a temporary that is gone
    // once the loop in BuildMatch3Scene ends. A captured reference would dangle if the template
    // were built after that.
    return MakeTemplate(std::string("Piece") + look.name, [look](GameObject& g) {
        using S = ShapeRenderer::Shape;
        ShapeRenderer& body = AddShape(g, look.shape, look.base, kSortPiece);
        body.outlineColor = look.dark;
        body.outlineWidth = 0.05f;
        ShapeRenderer& facet = AddShape(g, look.shape, look.light.WithAlpha(0.55f), kSortPiece + 1);
        // Each kind of shape reads its own fields: a radius, a size with a corner radius, or a
        // list of points. A look with a new kind of shape needs a case here, or it falls into the
        // default and is given its outline as points.
        switch (look.shape) {
            case S::Circle:
                body.radius = 0.39f;
                facet.radius = 0.22f;
                facet.offset = {-0.05f, 0.06f};
                break;
            case S::RoundedBox:
                body.size = {0.72f, 0.72f};
                body.cornerRadius = 0.13f;
                facet.size = {0.38f, 0.38f};
                facet.cornerRadius = 0.08f;
                facet.offset = {-0.05f, 0.06f};
                break;
            default:
                body.points = look.outline;
                // Half size, nudged up and to the left, towards the gloss spot. Amber's top corner
                // (0, 0.45) becomes (-0.03, 0.265).
                facet.points = Scaled(look.outline, 0.5f, {-0.03f, 0.04f});
                break;
        }
        ShapeRenderer& gloss =
            AddShape(g, S::Circle, Color::White().WithAlpha(0.7f), kSortPiece + 2);
        gloss.radius = 0.065f;
        gloss.offset = {-0.14f, 0.15f};
    });
}

// Sparks where a cleared piece vanishes, with its pop.
TemplateRef PoofTemplate() {
    return MakeTemplate("Poof", [](GameObject& g) {
        ParticleSystem& p = g.AddComponent<ParticleSystem>();
        p.count = 16;
        p.lifetime = 0.55f;
        p.lifetimeJitter = 0.35f;
        p.speedMin = 3.5f;
        p.speedMax = 8.f;
        // A full circle, so the sparks leave in every direction; the gravity and damping below
        // then bend and slow them.
        p.spread = 360;
        p.emitRadius = 0.15f;
        p.gravity = {0, -4};
        p.damping = 4.f;
        p.sizeStart = 0.3f;
        p.sizeEnd = 0.04f;
        p.colorStart = Color::Hex(0xfff7b8);
        // The sparks end faint rather than fully clear; by then they have also shrunk from 0.3 to
        // 0.04, so little is left to see when they go.
        p.colorEnd = Color::Hex(0xffb703, 0.15f);
        p.sortingOrder = 30;
        // The sound sits on the same object as the sparks, so an instance of the template brings
        // its own source and its pop needs no call from the board.
        g.AddComponent<AudioSource>().volume = 0.7f;
        g.AddComponent<OneShotOnStart>().clip = "pop";
    });
}

// Pops up a little, then shrinks to nothing; sampled from 0 to 1.
std::shared_ptr<const AnimationCurve> KablooieCurve() {
    // Keys are time, value, and the slopes into and out of the key. The scale leaves 1 rising,
    // levels off at 1.22 at time 0.3, then falls to 0 at time 1. The flat slopes at the middle key
    // make it the peak; the steep -2.4 at the end makes the piece vanish at speed instead of
    // easing out.
    AnimationCurve c;
    c.AddKey(0.f, 1.f, 0.f, 1.6f);
    c.AddKey(0.3f, 1.22f, 0.f, 0.f);
    c.AddKey(1.f, 0.f, -2.4f, -2.4f);
    return std::make_shared<const AnimationCurve>(std::move(c));
}

void BuildBackdrop(Scene& s) {
    GameObject& cam = s.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetLocalPosition({0, 0, -10});
    Camera& camera = cam.AddComponent<Camera>();
    camera.orthographicSize = Match3::CamOrthoLandscapeSize;
    camera.backgroundColor = kNight;

    // Soft glows in two corners, mostly off screen: large fills are what
    // the software renderer of screenshots pays for.
    GameObject& glow = s.CreateObject("Glow");
    // The circles stay clear of the board: the left one spans x from -18 to -7, while the frame's
    // outer edge is at -5.16.
    const struct {
        Vec2 at;
        float r;
        Color c;
    } glows[] = {{{-12.5f, 7}, 5.5f, Color::Hex(0x2e3a78, 0.6f)},
                 {{12.5f, -7}, 5.5f, Color::Hex(0x3b2a6e, 0.6f)}};
    for (auto gl : glows) {
        ShapeRenderer& c = AddShape(glow, ShapeRenderer::Shape::Circle, gl.c, kSortBackdrop);
        c.radius = gl.r;
        c.offset = gl.at;
    }

    // The board: tiles with the sky showing between them as grid lines, in
    // a thin frame.
    GameObject& board = s.CreateObject("BoardBackdrop");
    // The edge is the middle line of a bar, so the frame runs from 5.08 to 5.16 out from the
    // centre. Bars are 2 * 5.12 + 0.08 = 10.32 long, one thickness more than the distance between
    // middle lines, so that they overlap at the corners and leave no notch.
    const float edge = 5.12f, thick = 0.08f;
    const struct {
        Vec2 at, size;
    } sides[] = {{{0, edge}, {2 * edge + thick, thick}},
                 {{0, -edge}, {2 * edge + thick, thick}},
                 {{edge, 0}, {thick, 2 * edge + thick}},
                 {{-edge, 0}, {thick, 2 * edge + thick}}};
    for (auto side : sides) {
        ShapeRenderer& f = AddShape(board, ShapeRenderer::Shape::Box, kFrame, kSortFrame);
        f.size = side.size;
        f.offset = side.at;
    }
    // All tiles are shapes on one object, placed by offset. The offsets come from Match3::POS and
    // equal world positions only while this object stays at the origin unscaled; moving it would
    // shift the tiles off their cells. An even i + j takes kTileA and an odd one kTileB, which
    // gives the chequered pattern.
    for (int j = 0; j < Match3::Down; ++j)
        for (int i = 0; i < Match3::Across; ++i) {
            ShapeRenderer& tile = AddShape(board, ShapeRenderer::Shape::RoundedBox,
                                           (i + j) % 2 ? kTileB : kTileA, kSortTile);
            tile.size = {0.95f, 0.95f};
            tile.cornerRadius = 0.12f;
            tile.offset = Match3::POS(i, j).xy();
        }
}

// Text that lets taps through to whatever lies under it. The reference returned is what
// BuildInterface keeps for texts that change during play.
Text& Label(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 at, Vec2 size,
            const std::string& text, float fontSize, Color colour) {
    Text& t = CreateText(parent, name, anchor, at, size, text, fontSize, colour);
    t.raycastTarget = false;
    return t;
}

// A panel of a fixed nominal size; PuzzleLayout moves it around the board.
GameObject& Group(GameObject& canvas, const std::string& name, Vec2 size) {
    // Every group starts at the centre of the canvas, on top of the others; the places come from
    // the layout, which gets their rectangles at the end of BuildInterface.
    return CreateImage(canvas, name, {0.5f, 0.5f}, {}, size, kPanel, 18).gameObject();
}

// Drawn in the button's unit box with the origin at its centre. The walls are 0.32 tall about y =
// -0.14, so their top meets the roof at 0.02, and the door shares their bottom at -0.3. The door
// has the Home button's own colour and looks like an opening. The button is square, so x needs no
// squeeze.
void HouseIcon(DrawList& l, const PictureFrame& f) {
    f.Triangle(l, {-0.3f, 0.02f}, {0.3f, 0.02f}, {0, 0.3f}, kPaper);
    f.Box(l, {0, -0.14f}, {0.4f, 0.32f}, kPaper);
    f.Box(l, {0, -0.2f}, {0.12f, 0.2f}, Color::Hex(0x5f6c7b));
}

// Builds the canvas and hands its parts to the components that work with them, as plain pointers
// into the canvas's objects. The board, feedback and home components must therefore exist before
// this runs, and a text or button replaced later has to be set again in its holder.
void BuildInterface(Scene& s, Match3& m, PuzzleFeedback& feedback, PuzzleHome& home) {
    GameObject& canvas = CreateCanvas(s, "Canvas", {800, 600}, 0.5f);
    m.Canvas_Scaler = canvas.GetComponent<CanvasScaler>();
    PuzzleLayout& layout = canvas.AddComponent<PuzzleLayout>();

    GameObject& score =
        Group(canvas, "ScorePanel", {PuzzleLayout::kScoreWidth, PuzzleLayout::kScoreHeight});
    Label(score, "ScoreLabel", {0.5f, 1}, {0, -12}, {180, 26}, "SCORE", 18, kLabel);
    m.TextPlayerScore =
        &Label(score, "TextPlayerScore", {0.5f, 0}, {0, 10}, {190, 60}, "0", 44, Color::White());

    GameObject& moves =
        Group(canvas, "MovesPanel", {PuzzleLayout::kScoreWidth, PuzzleLayout::kScoreHeight});
    Label(moves, "MovesLabel", {0.5f, 1}, {0, -12}, {180, 26}, "MOVES LEFT", 18, kLabel);
    m.TextMoves =
        &Label(moves, "TextMoves", {0.5f, 0}, {0, 10}, {190, 60}, "25", 44, Color::White());

    GameObject& table =
        Group(canvas, "TablePanel", {PuzzleLayout::kTableWidth, PuzzleLayout::kTableHeight});
    Text& advance =
        Label(table, "TextScoreAdvanceTable", {0.5f, 0.5f}, {0, 0}, {206, 170}, "", 17, kPaper);
    advance.alignX = TextAlign::Start;
    m.TextScoreAdvanceTable = &advance;

    // Hint hangs from the top of this element and Reset stands on its bottom, so the gap between
    // them is kButtonsHeight less two kThumb. A height below twice kThumb would make them overlap.
    GameObject& buttons =
        CreateElement(canvas, "ButtonsPanel", {0.5f, 0.5f}, {},
                      {PuzzleLayout::kButtonsWidth, PuzzleLayout::kButtonsHeight});
    ButtonLook hintLook;
    hintLook.color = Color::Hex(0xffb703);
    hintLook.textColor = Color::Hex(0x2b2100);
    hintLook.cornerRadius = 16;
    hintLook.fontSize = 26;
    Button& hint =
        CreateButton(buttons, "ButtonHint", {0.5f, 1}, {0, 0}, {200, kThumb}, "HINT", hintLook);
    // Copied after the corner radius and font size are set, so Reset shares them and changes just
    // its colours. The Play Again look is copied from this one in turn, so a change here reaches
    // the game-over card too.
    ButtonLook resetLook = hintLook;
    resetLook.color = Color::Hex(0xfb5f5f);
    resetLook.textColor = Color::White();
    Button& reset =
        CreateButton(buttons, "ButtonReset", {0.5f, 0}, {0, 0}, {200, kThumb}, "RESET", resetLook);
    for (Button* b : {&hint, &reset}) b->clickSound = ClipLibrary::Shared().Later("click");
    // Match3 is given these two buttons themselves, unlike Home and Play Again, which are bound
    // here to an action by name.
    m.ButtonHint = &hint;
    m.ButtonReset = &reset;

    ButtonLook homeLook;
    homeLook.color = Color::Hex(0x5f6c7b);
    homeLook.cornerRadius = 16;
    // Fixed to the canvas's top left corner, 14 units in from both edges, and not among the
    // rectangles handed to the layout.
    Button& homeButton =
        CreateButton(canvas, "Home", {0, 1}, {14, -14}, {kThumb, kThumb}, "", homeLook);
    homeButton.gameObject().GetComponent<Image>()->picture = HouseIcon;
    homeButton.clickSound = ClipLibrary::Shared().Later("click");
    // The action is found by its text, which the compiler does not check: renaming it in the
    // component means changing it here as well. The same goes for "InitGame" below.
    homeButton.onClick.AddAction(&home, "Home");

    // The game-over card covers the middle of the board.
    Image& panel = CreateImage(canvas, "GameOverPanel", {0.5f, 0.5f}, {},
                               {PuzzleLayout::kPanelWidth, PuzzleLayout::kPanelHeight},
                               Color::Hex(0x0b0e1f, 0.93f), 26);
    GameObject& card = panel.gameObject();
    Label(card, "GameOverTitle", {0.5f, 1}, {0, -22}, {360, 60}, "GAME OVER", 44,
          Color::Hex(0xffd60a));
    feedback.finalScore =
        &Label(card, "FinalScore", {0.5f, 0.5f}, {0, 10}, {360, 44}, "", 30, Color::White());
    ButtonLook againLook = resetLook;
    againLook.fontSize = 24;
    Button& again = CreateButton(card, "ButtonPlayAgain", {0.5f, 0}, {0, 26}, {220, kThumb},
                                 "PLAY AGAIN", againLook);
    again.clickSound = ClipLibrary::Shared().Later("click");
    again.onClick.AddAction(&m, "InitGame");
    // The title, final score and button are children of the card, so this one object stands for
    // all of them.
    m.GameOverPanel = &card;

    // The groups were created with sizes from PuzzleLayout's own constants, so the layout's sums
    // and the real panels agree. Change a size there rather than at the creation of a panel.
    layout.scoreGroup = score.GetComponent<RectTransform>();
    layout.movesGroup = moves.GetComponent<RectTransform>();
    layout.tableGroup = table.GetComponent<RectTransform>();
    layout.buttonsGroup = buttons.GetComponent<RectTransform>();
    layout.gameOverPanel = card.GetComponent<RectTransform>();
}

// The controller and its components come before the interface, because BuildInterface writes texts
// and buttons into them and binds clicks to them.
void BuildMatch3Scene(Scene& s) {
    BuildBackdrop(s);

    GameObject& controller = s.CreateObject("Match3");
    Match3& m = controller.AddComponent<Match3>();
    auto pack = std::make_shared<CellPack>();
    // One template per look, in the order of PieceLooks, so the pack's size follows the list.
    for (const PieceLook& look : PieceLooks()) pack->Cells.push_back(PieceTemplate(look));
    m.Pack = pack;
    m.KablooieCurve = KablooieCurve();
    m.PoofTemplate = PoofTemplate();
    controller.AddComponent<AudioSource>();
    PuzzleFeedback& feedback = controller.AddComponent<PuzzleFeedback>();
    // Feedback sits on the same object as the board and reaches it through this pointer;
    // BuildInterface adds the text for the final score.
    feedback.board = &m;
    PuzzleHome& home = controller.AddComponent<PuzzleHome>();

    BuildInterface(s, m, feedback, home);
    BuildTransitionCurtain(s.CreateObject("Res"));
}

}  // namespace

// The builder is handed over, not called, and is private to this file, so the name "Match3" is the
// way to reach the scene. This has to run before anything asks for the scene by that name.
void RegisterMatch3Scene() {
    SceneRegistry::Register("Match3", BuildMatch3Scene);
}

}  // namespace fy
