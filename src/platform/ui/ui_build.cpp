// Interface building shorthands.
#include "platform/ui/ui_build.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace fy {

// Layout gives a root canvas the whole screen whatever its anchors say, so Stretch only makes the
// stored fields describe that same rectangle.
GameObject& CreateCanvas(Scene& scene, const std::string& name, Vec2 referenceResolution,
                         float match) {
    GameObject& g = scene.CreateObject(name);
    g.AddComponent<Canvas>();
    CanvasScaler& s = g.AddComponent<CanvasScaler>();
    s.referenceResolution = referenceResolution;
    s.matchWidthOrHeight = match;
    g.AddComponent<RectTransform>().Stretch();
    return g;
}

GameObject& CreateElement(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                          Vec2 size) {
    // The parent is set at creation because layout walks up through it. Under a parent without a
    // RectTransform, the element is measured against the whole screen.
    GameObject& g = parent.scene().CreateObject(name, &parent.transform());
    // Anchor {1, 0} with position {-10, 10} puts the lower right corner 10 units left of and 10
    // above the parent's own.
    g.AddComponent<RectTransform>().Place(anchor, position, size);
    return g;
}

Image& CreateImage(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                   Vec2 size, Color color, float cornerRadius) {
    Image& img = CreateElement(parent, name, anchor, position, size).AddComponent<Image>();
    img.color = color;
    img.cornerRadius = cornerRadius;
    return img;
}

Text& CreateText(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                 const std::string& text, float fontSize, Color color) {
    Text& t = CreateElement(parent, name, anchor, position, size).AddComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    return t;
}

Button& CreateButton(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                     Vec2 size, const std::string& label, const ButtonLook& look) {
    // Image and Button share one object, so a press on the picture finds the control there.
    Image& img = CreateImage(parent, name, anchor, position, size, look.color, look.cornerRadius);
    GameObject& g = img.gameObject();
    Button& b = g.AddComponent<Button>();
    if (!label.empty()) {
        GameObject& tg = g.scene().CreateObject("Text", &g.transform());
        // Four units come off each side: a 100 by 40 button leaves its label 92 by 32.
        tg.AddComponent<RectTransform>().Stretch(4);
        Text& t = tg.AddComponent<Text>();
        t.text = label;
        t.fontSize = look.fontSize;
        t.color = look.textColor;
        // The label stays out of pointer hits, leaving the image as the front element.
        t.raycastTarget = false;
    }
    return b;
}

}  // namespace fy
