// The sandbox's interface, laid out in 1280 by 720 reference units: the
// menu button top left, clear, flip and home top right, and the spawn menu
// (six tabs over one panel of spawn buttons) beneath the menu button. All of
// it stays above the banner strip at the bottom.
#include "sandbox/spawn/spawn_menu_ui.h"

#include <map>
#include <string>

#include "platform/core/scene.h"
#include "platform/joystick/joystick.h"
#include "platform/ui/ui_build.h"
#include "sandbox/props/look.h"
#include "sandbox/props/templates.h"
#include "sandbox/spawn/catalogue.h"
#include "sandbox/spawn/spawn_buttons.h"
#include "sandbox/spawn/ui_stuff.h"
#include "sandbox/tools/time_buttons.h"
#include "sandbox/tools/yard_files.h"
#include "sandbox/tools/yard_tools.h"

namespace fy {
namespace {

using PictureFn = void (*)(DrawList&, const PictureFrame&);

constexpr Vec2 kTopLeft{0, 1}, kTopRight{1, 1}, kCentre{0.5f, 0.5f};
constexpr float kMargin = 16;
constexpr float kIconButton = 84;
// The shortest side of any control: 76 reference units are 45 points on a
// phone of 844 by 390 points held either way (0.6 pixels a unit there), so
// a thumb hits each of them.
constexpr float kThumb = 76;
constexpr Vec2 kTab{78, kThumb};
constexpr float kTabStep = kTab.x + 4;
constexpr float kTabsTop = 12;  // from the panel's top edge
constexpr float kPageTop = kTabsTop + kTab.y + 12;
constexpr Vec2 kPageSize{536, 176};
// Six tabs and the close over one row of spawn buttons, and the yard's row
// (keep and load) along the bottom.
constexpr Vec2 kPanelSize{12 + 6 * kTabStep + kThumb + 12,
                          kPageTop + kPageSize.y + 12 + kYardRowHeight};
constexpr Vec2 kSpawnButton{160, 160};

const Color kPanelColour = Color::Hex(0x1b2330, 0.86f);
const Color kInk = Color::Hex(0x22262e);

Button& Bind(Button& b, UIStuff& ui, const char* action) {
    b.onClick.AddAction(&ui, action);
    return b;
}

// The icons of the four buttons outside the menu, in their unit boxes.
void MenuIcon(DrawList& l, const PictureFrame& f) {
    for (float x : {-0.14f, 0.14f})
        for (float y : {-0.14f, 0.14f})
            f.Box(l, {x, y}, {0.2f, 0.2f}, y > 0 && x > 0 ? look::kShirt : kInk);
}

void TrashIcon(DrawList& l, const PictureFrame& f) {
    f.Polygon(l, {{-0.2f, 0.14f}, {0.2f, 0.14f}, {0.16f, -0.3f}, {-0.16f, -0.3f}}, kInk);
    f.Box(l, {0, 0.2f}, {0.5f, 0.06f}, kInk);
    f.Box(l, {0, 0.26f}, {0.14f, 0.05f}, kInk);
    for (float x : {-0.08f, 0.0f, 0.08f})
        f.Box(l, {x, -0.08f}, {0.03f, 0.3f}, Color::Hex(0xf7f7f2));
}

void FlipIcon(DrawList& l, const PictureFrame& f) {
    f.Box(l, {0, 0.1f}, {0.4f, 0.07f}, kInk);
    f.Triangle(l, {0.2f, 0.2f}, {0.34f, 0.1f}, {0.2f, 0.0f}, kInk);
    f.Box(l, {0, -0.12f}, {0.4f, 0.07f}, look::kShirt);
    f.Triangle(l, {-0.2f, -0.02f}, {-0.34f, -0.12f}, {-0.2f, -0.22f}, look::kShirt);
}

void HomeIcon(DrawList& l, const PictureFrame& f) {
    f.Triangle(l, {-0.3f, 0.02f}, {0.3f, 0.02f}, {0, 0.3f}, kInk);
    f.Box(l, {0, -0.14f}, {0.4f, 0.32f}, kInk);
    f.Box(l, {0, -0.2f}, {0.1f, 0.2f}, Color::Hex(0xf7f7f2));
}

void CloseIcon(DrawList& l, const PictureFrame& f) {
    f.Line(l, {-0.15f, -0.15f}, {0.15f, 0.15f}, 0.075f, Color::White());
    f.Line(l, {-0.15f, 0.15f}, {0.15f, -0.15f}, 0.075f, Color::White());
}

Button& IconButton(GameObject& canvas, UIStuff& ui, const char* action, Vec2 anchor, Vec2 position,
                   PictureFn icon) {
    Button& b = Bind(
        CreateButton(canvas, action, anchor, position, {kIconButton, kIconButton}, "", IconLook()),
        ui, action);
    b.GetComponent<Image>()->picture = icon;
    return b;
}

// Spawn buttons a page holds, side by side.
constexpr int kPerPage = 3;
constexpr float kSlotStep = 178;
// The page turner: a strip of its own just below the panel, shown for a
// tab whose things are more than a page holds.
constexpr float kPagerGap = 6;
constexpr Vec2 kPagerSize{kPanelSize.x, kThumb + 20};

void SpawnButton(GameObject& panel, UIStuff& ui, const Thing& t, Vec2 position, Button*& out) {
    ButtonLook look = IconLook();
    const std::string name = ButtonName(t);
    Button& b = CreateButton(panel, name, kTopLeft, position, kSpawnButton, "", look);
    if (t.action) {
        Bind(b, ui, t.action);
    } else {
        Spawner& spawner = b.gameObject().AddComponent<Spawner>();
        spawner.controller = &ui;
        b.onClick.AddAction(&spawner, "Spawn");
    }
    out = &b;
    GameObject& bo = b.gameObject();
    // The picture's base size is its display size over the magnitude of its
    // table scale, so the absolute scales the toggle writes show it whole.
    Vec3 start = t.pictureField ? UIStuff::PictureScale(t.pictureField, 2) : Vec3{1, 1, 1};
    Vec2 base{t.display.x / std::fabs(start.x), t.display.y / std::fabs(start.y)};
    Image& pic = CreateImage(bo, PictureName(t), kCentre, {0, 14}, base, Color::White());
    pic.drawBackground = false;
    pic.raycastTarget = false;
    pic.picture = ThingPicture(t);
    pic.transform().SetLocalScale(start);
    if (t.pictureField) ui.*t.pictureField = &pic.transform();
    Text& label = CreateText(bo, "Label", {0.5f, 0}, {0, 8}, {150, 30}, t.label, 21, kInk);
    label.raycastTarget = false;
}

Vec2 SlotAt(size_t index) {
    return {8 + kSlotStep * static_cast<float>(index % kPerPage), -8};
}

int MirrorOf(Orientation o) {
    return o == Orientation::MirroredIn1 ? 1 : o == Orientation::MirroredIn2 ? 2 : 0;
}

// The strip carries the pager, which shows one page of `buttons` at a time.
void PageTurner(GameObject& page, const TabInfo& tab, const std::vector<Ref<GameObject>>& buttons) {
    // Below the panel: the page's bottom is 12 and the yard's row above the
    // panel's.
    Image& strip =
        CreateImage(page, std::string(tab.panelName) + "Pages", {0, 0},
                    {-12, -12 - kYardRowHeight - kPagerGap - kPagerSize.y}, kPagerSize,
                    kPanelColour, 22);
    MenuPager& pager = strip.gameObject().AddComponent<MenuPager>();
    pager.perPage = kPerPage;
    pager.buttons = buttons;
    ButtonLook turn;
    turn.color = Color::Hex(0xdde6ee);
    turn.fontSize = 34;
    turn.cornerRadius = 12;
    Button& prev = CreateButton(strip.gameObject(), std::string(tab.panelName) + "PreviousPage",
                                {0, 0.5f}, {12, 0}, {kThumb, kThumb}, "<", turn);
    prev.onClick.AddAction(&pager, "PreviousPage");
    Button& next = CreateButton(strip.gameObject(), std::string(tab.panelName) + "NextPage",
                                {1, 0.5f}, {-12, 0}, {kThumb, kThumb}, ">", turn);
    next.onClick.AddAction(&pager, "NextPage");
    Text& label = CreateText(strip.gameObject(), "PageNumber", kCentre, {0, 0}, {200, 40}, "", 26,
                             Color::Hex(0xf7f7f2));
    label.raycastTarget = false;
    pager.pageLabel = &label;
}

}  // namespace

ButtonLook IconLook() {
    ButtonLook l;
    l.color = Color::Hex(0xf7f7f2, 0.94f);
    l.cornerRadius = 18;
    return l;
}

GameObject& BuildSandboxMenu(Scene& scene, UIStuff& ui,
                             const std::map<std::string, TemplateRef>& templates) {
    GameObject& canvas =
        CreateCanvas(scene, "Canvas", {kSandboxReferenceWidth, kSandboxReferenceHeight}, 0.5f);

    IconButton(canvas, ui, "MenuPanelOpen", kTopLeft, {kMargin, -kMargin}, MenuIcon);
    const float step = kIconButton + 12;
    IconButton(canvas, ui, "Home", kTopRight, {-kMargin, -kMargin}, HomeIcon);
    IconButton(canvas, ui, "Rechanger", kTopRight, {-kMargin - step, -kMargin}, FlipIcon);
    IconButton(canvas, ui, "TakeOutTheTrash", kTopRight, {-kMargin - 2 * step, -kMargin},
               TrashIcon);

    // Shown by nothing in the sandbox and hidden by every release of a drag;
    // it waits, hidden, above the banner strip.
    ButtonLook wide = IconLook();
    wide.fontSize = 24;
    Button& activate = Bind(CreateButton(canvas, "ButtonActivate", {1, 0},
                                         {-kMargin, kBannerReserve}, {180, kThumb}, "Let go", wide),
                            ui, "ActivateButton");
    activate.gameObject().SetActive(false);

    // The aiming stick for a held gun, bottom left above the banner: shown
    // by the drag controller while a gun is held, hidden until then.
    JoystickLook stickLook;
    stickLook.name = kSandboxJoystickName;
    stickLook.position = {kMargin + 150, kBannerReserve + 130};
    BuildJoystick(canvas, stickLook).gameObject().SetActive(false);

    Image& panel =
        CreateImage(canvas, "MenuPanel", kTopLeft, {kMargin, -(kMargin + kIconButton + 12)},
                    kPanelSize, kPanelColour, 22);
    ui.MenuPanel = &panel.gameObject();

    ButtonLook tabLook;
    tabLook.color = Color::Hex(0xdde6ee);
    tabLook.fontSize = 19;
    tabLook.cornerRadius = 12;
    const std::vector<TabInfo>& tabs = Tabs();
    for (size_t k = 0; k < tabs.size(); ++k) {
        const TabInfo& c = tabs[k];
        Bind(CreateButton(panel.gameObject(), c.action, kTopLeft,
                          {12 + kTabStep * static_cast<float>(k), -kTabsTop}, kTab, c.label,
                          tabLook),
             ui, c.action);
        GameObject& page =
            CreateElement(panel.gameObject(), c.panelName, kTopLeft, {12, -kPageTop}, kPageSize);
        ui.*c.panel = &page;
        const std::vector<const Thing*> things = ThingsOf(c.tab);
        // The controller's own things are there from the start (its
        // pictures are the toggle's); the catalogue's others, and the page
        // turner, are built the first time the tab is shown, so a tab never
        // opened costs nothing.
        std::vector<Ref<GameObject>> buttons(things.size());  // in tab order
        std::vector<size_t> later;                            // indices built on first show
        for (size_t j = 0; j < things.size(); ++j) {
            if (!things[j]->action) {
                later.push_back(j);
                continue;
            }
            Button* b = nullptr;
            SpawnButton(page, ui, *things[j], SlotAt(j), b);
            buttons[j] = &b->gameObject();
        }
        if (!later.empty()) {
            Ref<UIStuff> controller = &ui;
            std::vector<TemplateRef> made;
            for (size_t j : later) made.push_back(templates.at(things[j]->name));
            page.AddComponent<FillOnShow>().fill = [controller, buttons, later, made, things,
                                                    tab = c](GameObject& into) mutable {
                UIStuff* owner = controller.get();
                if (!owner) return;
                for (size_t n = 0; n < later.size(); ++n) {
                    const Thing& t = *things[later[n]];
                    Button* b = nullptr;
                    SpawnButton(into, *owner, t, SlotAt(later[n]), b);
                    Spawner& spawner = *b->GetComponent<Spawner>();
                    spawner.thing = made[n];
                    spawner.mirrorIn = MirrorOf(t.orientation);
                    buttons[later[n]] = &b->gameObject();
                }
                if (buttons.size() > static_cast<size_t>(kPerPage)) PageTurner(into, tab, buttons);
            };
        }
        page.SetActive(k == 0);
    }
    // Keeping the yard in a file and loading it back, along the panel's bottom.
    BuildYardFiles(scene, canvas, panel.gameObject());

    ButtonLook closeLook;
    closeLook.color = Color::Hex(0xe63946);
    closeLook.cornerRadius = 12;
    Bind(CreateButton(panel.gameObject(), "UnMenuPanel", kTopRight, {-12, -kTabsTop},
                      {kThumb, kThumb}, "", closeLook),
         ui, "UnMenuPanel")
        .GetComponent<Image>()
        ->picture = CloseIcon;
    panel.gameObject().SetActive(false);

    // The time buttons, beside the menu button.
    BuildTimeButtons(canvas, &panel.gameObject());
    // The undo button, fourth on the top right row, and the tools it calls.
    BuildYardTools(scene, canvas, kTopRight, {-kMargin - 3 * step, -kMargin}, kIconButton);
    return canvas;
}

}  // namespace fy
