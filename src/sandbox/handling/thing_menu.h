// ThingMenu: a small menu on one spawned thing. A long press of the first
// finger (phones: half a second without straying past the slop) or a right
// click (desktops) on a thing opens it beside the thing's box on the
// screen, with the items Freeze (Unfreeze on a frozen thing), Duplicate and
// Delete, which act on the whole thing: the child of the spawned things'
// container that holds the body pressed. The ground, the walls and the
// background open nothing. A press anywhere but on the menu closes it, and
// so does every item once it has acted; while open it keeps beside the
// thing as the thing moves, on the side it opened on while that side has
// room. The press that opened it picks and holds the body as every press
// does until the menu opens; then the hand lets go of it where it is and
// the rest of that press neither drags nor pans.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace fy {

class Camera;
class Scene;

class ThingMenu : public Behaviour {
public:
    FY_COMPONENT(ThingMenu)

    // The menu that started last; never cleared.
    static Ref<ThingMenu> instance;

    // The scene objects of its items (the names scripts press them by).
    static constexpr const char* kPanelName = "ThingMenuPanel";
    static constexpr const char* kFreezeName = "Freeze";
    static constexpr const char* kUnfreezeName = "Unfreeze";
    static constexpr const char* kDuplicateName = "Duplicate";
    static constexpr const char* kDeleteName = "Delete";

    // A long press: this long (seconds) without the finger straying more
    // than the slop (points; a point is AdClient::Density pixels) from
    // where it came down.
    static constexpr float kLongPressSeconds = 0.5f;
    static constexpr float kSlopPoints = 10;
    // The menu's distance from the thing's box, and the least distance
    // from the edges of its room, in points.
    static constexpr float kGapPoints = 10;
    static constexpr float kEdgePoints = 8;
    // Each item is a square of this many reference units of the sandbox's
    // interface, and never under kItemPoints on a side; the panel holds
    // them a step apart inside a margin.
    static constexpr float kItemUnits = 92;
    static constexpr float kItemPoints = 48;
    static constexpr float kItemStepUnits = 8;
    static constexpr float kPanelMarginUnits = 10;
    // The tail that points from the panel at the thing, points.
    static constexpr float kTailPoints = 7;

    // Set by the scene: the panel and its four items.
    Ref<GameObject> panel;
    Ref<GameObject> freezeItem, unfreezeItem, duplicateItem, deleteItem;

    bool IsOpen() const { return open_; }
    // The thing the menu is on while open.
    GameObject* Target() const { return open_ ? target_.get() : nullptr; }
    // Opens on `thing` (a child of the container), closing it on any other.
    void Open(GameObject& thing);
    void Close();

    // The actions of the items: each acts on the thing the menu is on,
    // through the yard's tools, and closes the menu.
    void Freeze();
    void Unfreeze();
    void Duplicate();
    void Delete();

    // Where the menu goes. `thing` is the thing's box on the screen and
    // `room` the part of the screen the menu may use (pixels from the lower
    // left); `column` and `row` the menu's size laid out upright (beside the
    // thing) and across (above or below it). It goes to the right of the
    // thing, else to its left, else above, else below: the first side with
    // room for it whole, taking `prefer` first when it has room. Along the
    // thing's side it is centred on the thing and kept inside the room. When
    // no side has room (a thing as large as the screen) it takes the side
    // with most and is kept inside the room, over the thing.
    enum class Side { Right, Left, Above, Below };
    struct Box {
        Vec2 min, max;
    };
    struct Placement {
        Side side = Side::Right;
        Box box;           // the menu's, pixels
        bool fits = true;  // clear of the thing
    };
    static Placement Place(Box thing, Box room, Vec2 column, Vec2 row, float gap,
                           const Side* prefer = nullptr);

    // The box on the screen that `thing`'s shapes cover as drawn (bodies
    // at their drawing poses); false when it draws nothing.
    bool ScreenBounds(const GameObject& thing, Box& out) const;
    // The menu's own box on the screen while open.
    Box MenuBox() const;
    Side side() const { return side_; }
    // Where the tail meets the panel's edge facing the thing, from -0.5 to
    // 0.5 along it (the panel's own unit box), and its length in pixels.
    float tailAlong() const { return tailAlong_; }
    float tailLength() const { return tailLength_; }

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void Describe(Describer& d) override;

private:
    // The thing whose body the pointer at `screen` is on, or null.
    GameObject* ThingAt(Vec2 screen) const;
    bool OverMenu(Vec2 screen) const;
    bool OverInterface(Vec2 screen) const;
    float PixelsPerPoint() const;
    // Closes the menu on a press that begins anywhere but on it.
    void ClosingPresses();
    void WatchFinger();
    void WatchRightClick();
    // The hand lets go of the press that opened the menu.
    void TakeThePress();
    void Layout();
    void ShowItems();

    bool open_ = false;
    Ref<GameObject> target_;
    Side side_ = Side::Right;
    bool fresh_ = false;  // just opened: no side kept yet
    // The first finger's press that may become a long press.
    bool pressing_ = false;
    int finger_ = 0;
    Vec2 pressAt_{};
    double pressTime_ = 0;
    Ref<GameObject> pressThing_;
    float tailAlong_ = 0, tailLength_ = 0;
};

// Builds the menu's own canvas "ThingMenu" over the sandbox's interface
// (under the advertisements, which draw above every canvas): the hidden
// panel with its items and the ThingMenu behaviour, wired.
ThingMenu& BuildThingMenu(Scene& scene);

}  // namespace fy
