// The menu on a thing as the player sees it: a dark rounded panel with a
// tail toward the thing, and three light square items, each an icon over
// its label (a snowflake to freeze, a sun to thaw, two sheets to
// duplicate, a bin on red to delete). Every item clicks as the interface's
// buttons do.
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_build.h"
#include "sandbox/handling/thing_menu.h"
#include "sandbox/spawn/spawn_menu_ui.h"

namespace fy {
namespace {

using PictureFn = void (*)(DrawList&, const PictureFrame&);

const Color kPanel = Color::Hex(0x1b2330, 0.9f);
const Color kInk = Color::Hex(0x22262e);
const Color kPaper = Color::Hex(0xf7f7f2);
const Color kIce = Color::Hex(0x2f80c7);
const Color kSun = Color::Hex(0xf4a261);
const Color kSheet = Color::Hex(0x4361ee);
const Color kRed = Color::Hex(0xe63946);
constexpr float kPanelCorner = 22;
// Above every canvas of the sandbox (the spawn menu's is at 0).
constexpr int kMenuSortingOrder = 10;

// Degrees run counterclockwise from the right with y up, so Arm(90, 0.42) is (0, 0.42). Icon
// coordinates are measured from the picture's centre.
Vec2 Arm(float degrees, float length) {
    const float r = degrees * mathf::Deg2Rad;
    return {std::cos(r) * length, std::sin(r) * length};
}

void SnowflakeIcon(DrawList& l, const PictureFrame& f) {
    // Three lines through the centre make six arms: 90, 30 and 150 degrees, each with its
    // opposite.
    for (float a : {90.f, 30.f, 150.f}) f.Line(l, Arm(a, 0.42f), Arm(a + 180, 0.42f), 0.075f, kIce);
    // A little V near the end of each of the six arms.
    for (int k = 0; k < 6; ++k) {
        const float a = 90.f + 60.f * static_cast<float>(k);
        const Vec2 at = Arm(a, 0.26f);
        // For the upright arm the V starts at (0, 0.26) and its tips reach a height of about 0.37,
        // short of the arm's end at 0.42.
        for (float side : {-40.f, 40.f}) f.Line(l, at, at + Arm(a + side, 0.14f), 0.06f, kIce);
    }
    f.Circle(l, {0, 0}, 0.07f, kIce);
}

void SunIcon(DrawList& l, const PictureFrame& f) {
    f.Circle(l, {0, 0}, 0.2f, kSun);
    for (int k = 0; k < 8; ++k) {
        const float a = 45.f * static_cast<float>(k);
        // The rays start at 0.29, clear of the disc, so a gap shows between them.
        f.Line(l, Arm(a, 0.29f), Arm(a, 0.42f), 0.07f, kSun);
    }
}

void DuplicateIcon(DrawList& l, const PictureFrame& f) {
    // Draw order makes the overlap: the back sheet is an ink box with a smaller paper box on it,
    // which leaves a rim, and the front sheet then covers its lower right corner.
    f.Box(l, {-0.09f, 0.09f}, {0.46f, 0.46f}, kInk);
    f.Box(l, {-0.09f, 0.09f}, {0.33f, 0.33f}, kPaper);
    f.Box(l, {0.1f, -0.1f}, {0.46f, 0.46f}, kSheet);
    // Two crossed bars make a plus on the front sheet.
    f.Box(l, {0.1f, -0.1f}, {0.06f, 0.24f}, kPaper);
    f.Box(l, {0.1f, -0.1f}, {0.24f, 0.06f}, kPaper);
}

void BinIcon(DrawList& l, const PictureFrame& f) {
    const Color white = Color::White();
    // The body narrows from 0.4 at the top to 0.32 at the bottom; the lid sits just above it with
    // a thin gap.
    f.Polygon(l, {{-0.2f, 0.14f}, {0.2f, 0.14f}, {0.16f, -0.32f}, {-0.16f, -0.32f}}, white);
    f.Box(l, {0, 0.21f}, {0.52f, 0.07f}, white);
    f.Box(l, {0, 0.28f}, {0.16f, 0.06f}, white);
    // The slots use the delete button's own red, so they look cut through the white body; they
    // must be drawn after it.
    for (float x : {-0.08f, 0.0f, 0.08f}) f.Box(l, {x, -0.09f}, {0.035f, 0.3f}, kRed);
}

Button& Item(GameObject& panel, ThingMenu& menu, const char* name, const char* label,
             PictureFn icon, bool danger) {
    ButtonLook look;
    look.color = danger ? kRed : kPaper.WithAlpha(0.97f);
    look.cornerRadius = 16;
    const float side = ThingMenu::kItemUnits;
    // The button's own label stays empty because the icon and text are added below as its
    // children.
    Button& b = CreateButton(panel, name, {0, 1}, {0, 0}, {side, side}, "", look);
    // The object's name is also the name of the action run on the menu, so the two change
    // together.
    b.onClick.AddAction(&menu, name);
    GameObject& g = b.gameObject();
    Image& pic = CreateImage(g, "Icon", {0.5f, 1}, {0, -8}, {52, 52}, Color::White());
    pic.drawBackground = false;
    // The icon and the label take no raycasts, so a press on either reaches the button beneath.
    pic.raycastTarget = false;
    pic.picture = icon;
    Text& text =
        CreateText(g, "Label", {0.5f, 0}, {0, 6}, {side - 6, 24}, label, 16, danger ? Color::White() : kInk);
    text.raycastTarget = false;
    text.wrap = false;
    return b;
}

}  // namespace

ThingMenu& BuildThingMenu(Scene& scene) {
    GameObject& canvas = CreateCanvas(scene, "ThingMenu",
                                      {kSandboxReferenceWidth, kSandboxReferenceHeight}, 0.5f);
    canvas.GetComponent<Canvas>()->sortingOrder = kMenuSortingOrder;
    ThingMenu& menu = canvas.AddComponent<ThingMenu>();
    Image& panel = CreateImage(canvas, ThingMenu::kPanelName, {0, 0}, {0, 0}, {100, 300}, kPanel,
                               kPanelCorner);
    // The tail: a wedge from the edge that faces the thing, toward it.
    Ref<ThingMenu> owner = &menu;
    // The picture runs whenever the panel is drawn, so it holds a Ref and draws no tail once the
    // menu is gone.
    panel.picture = [owner](DrawList& l, const PictureFrame& f) {
        const ThingMenu* m = owner.get();
        if (!m || m->tailLength() <= 0) return;
        const Vec2 size = f.rect.Size();
        if (size.x <= 0 || size.y <= 0) return;
        const float t = m->tailAlong();
        const float halfWidth = 0.6f;  // of the tail's length
        using Side = ThingMenu::Side;
        switch (m->side()) {
            case Side::Right:
            case Side::Left: {
                // A panel to the right of the thing has its tail on the left edge, at x = -0.5.
                const float dir = m->side() == Side::Right ? -1.f : 1.f;
                // Picture coordinates are fractions of the panel, so length and half width are
                // divided by different sides. A tail of 20 on a 100 by 300 panel gives len 0.2 and
                // w 0.04, with its tip at x = -0.7 for Right.
                const float len = m->tailLength() / size.x, w = halfWidth * m->tailLength() / size.y;
                f.Triangle(l, {0.5f * dir, t - w}, {0.5f * dir, t + w}, {(0.5f + len) * dir, t},
                           kPanel);
                break;
            }
            case Side::Above:
            case Side::Below: {
                const float dir = m->side() == Side::Above ? -1.f : 1.f;
                // The same with the axes swapped: here a tail of 20 gives len 0.067 and w 0.12.
                const float len = m->tailLength() / size.y, w = halfWidth * m->tailLength() / size.x;
                f.Triangle(l, {t - w, 0.5f * dir}, {t + w, 0.5f * dir}, {t, (0.5f + len) * dir},
                           kPanel);
                break;
            }
        }
    };
    GameObject& p = panel.gameObject();
    menu.panel = &p;
    menu.freezeItem = &Item(p, menu, ThingMenu::kFreezeName, "Freeze", SnowflakeIcon, false).gameObject();
    menu.unfreezeItem =
        &Item(p, menu, ThingMenu::kUnfreezeName, "Unfreeze", SunIcon, false).gameObject();
    menu.duplicateItem =
        &Item(p, menu, ThingMenu::kDuplicateName, "Duplicate", DuplicateIcon, false).gameObject();
    menu.deleteItem = &Item(p, menu, ThingMenu::kDeleteName, "Delete", BinIcon, true).gameObject();
    // Only the panel is hidden; the menu component sits on the canvas, which stays active.
    p.SetActive(false);
    return menu;
}

}  // namespace fy
