// The sandbox's interface: the menu button, the spawn menu with its six
// category tabs and panels of spawn buttons, the clear, orientation and home
// buttons, the element ButtonActivate and the aiming joystick (hidden).
// Every button's object is named after the action it calls on the sandbox
// controller.
#pragma once

#include <map>
#include <string>

#include "platform/core/template.h"

namespace fy {

class GameObject;
class Scene;
class UIStuff;
struct ButtonLook;

// Reference units: the layout is designed for 1280 by 720 and scales with
// the screen (landscape or portrait).
inline constexpr float kSandboxReferenceWidth = 1280;
inline constexpr float kSandboxReferenceHeight = 720;
// The strip along the bottom that the banner advertisement covers (50
// density-independent pixels come to about 90 reference units); no button
// goes there.
inline constexpr float kBannerReserve = 110;

// The on-screen joystick's object, a direct child of the canvas, hidden at
// the start (the drag controller shows it while a gun is held).
inline constexpr const char* kSandboxJoystickName = "Joystick";

// The look of the sandbox's square icon buttons (the menu button, those top
// right and the time buttons): pale, with round corners.
ButtonLook IconLook();

// Builds the canvas and every control, binds the buttons to `ui` and fills
// its panel and picture references: a spawn button for each row of the
// catalogue on its tab's panel, three to a page, with a page turner below
// the panel for a tab that has more. The buttons of the controller's own
// things call its actions; the others spawn `templates` (the catalogue's,
// by name) through the controller's procedures. The menu starts closed with
// the first category shown, each tab at its first page, and the pictures
// at their orientation-2 scales.
GameObject& BuildSandboxMenu(Scene& scene, UIStuff& ui,
                             const std::map<std::string, TemplateRef>& templates);

}  // namespace fy
