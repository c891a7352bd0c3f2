// Shorthands for building interfaces in scene code: a canvas with its
// scaler, panels, texts and buttons, each an object with a RectTransform
// placed by anchor, position and size in reference units.
#pragma once

#include <string>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace fy {

class Scene;

// A top-level object with Canvas, CanvasScaler and a RectTransform.
GameObject& CreateCanvas(Scene& scene, const std::string& name = "Canvas",
                         Vec2 referenceResolution = {800, 600}, float match = 0.5f);

// An empty element beneath `parent`, anchored (anchors and pivot) at `anchor`.
GameObject& CreateElement(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                          Vec2 size);

// An image element (a panel when it has children).
Image& CreateImage(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                   Vec2 size, Color color, float cornerRadius = 0);

Text& CreateText(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                 const std::string& text, float fontSize = 24, Color color = Color::Hex(0x323232));

struct ButtonLook {
    Color color = Color::Hex(0xf4f4f4);
    Color textColor = Color::Hex(0x2b2b2b);
    float cornerRadius = 12;
    float fontSize = 24;
};

// A button element: an Image with the Button, and, when `label` is not
// empty, a child Text "Text" filling it.
Button& CreateButton(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                     Vec2 size, const std::string& label, const ButtonLook& look = {});

}  // namespace fy
