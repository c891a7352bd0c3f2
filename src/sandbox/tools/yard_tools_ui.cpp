// The tools' scene object and the Undo button beside the sandbox's other
// icon buttons; the spawn buttons and the clear button take an undo step
// before they act.
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_build.h"
#include "sandbox/spawn/catalogue.h"
#include "sandbox/spawn/spawn_buttons.h"
#include "sandbox/tools/yard_tools.h"

namespace fy {
namespace {

const Color kInk = Color::Hex(0x22262e);

// A hooked arrow turning back to the left.
void UndoIcon(DrawList& l, const PictureFrame& f) {
    f.Line(l, {-0.1f, 0.1f}, {0.12f, 0.1f}, 0.07f, kInk);
    f.Line(l, {0.12f, 0.1f}, {0.22f, 0.0f}, 0.07f, kInk);
    f.Line(l, {0.22f, 0.0f}, {0.22f, -0.1f}, 0.07f, kInk);
    f.Line(l, {0.22f, -0.1f}, {0.12f, -0.2f}, 0.07f, kInk);
    f.Line(l, {0.12f, -0.2f}, {-0.12f, -0.2f}, 0.07f, kInk);
    f.Triangle(l, {-0.1f, 0.24f}, {-0.1f, -0.04f}, {-0.3f, 0.1f}, kInk);
}

// Every object beneath `root` named `name`, shown or not.
void Named(GameObject& root, const std::string& name, std::vector<GameObject*>& out) {
    if (root.name == name) out.push_back(&root);
    for (Transform* c : root.transform().Children()) Named(c->gameObject(), name, out);
}

}  // namespace

YardTools& BuildYardTools(Scene& scene, GameObject& canvas, Vec2 anchor, Vec2 position,
                          float size) {
    YardTools& tools = scene.CreateObject("YardTools").AddComponent<YardTools>();

    ButtonLook look;
    look.color = Color::Hex(0xf7f7f2, 0.94f);
    look.cornerRadius = 18;
    Button& undo = CreateButton(canvas, "Undo", anchor, position, {size, size}, "", look);
    undo.onClick.AddAction(&tools, "Undo");
    undo.GetComponent<Image>()->picture = UndoIcon;

    std::vector<std::string> names{"TakeOutTheTrash"};
    for (const Thing& t : Catalogue()) names.push_back(ButtonName(t));
    for (const std::string& name : names) {
        std::vector<GameObject*> found;
        Named(canvas, name, found);
        for (GameObject* g : found)
            if (Button* b = g->GetComponent<Button>()) tools.RecordBefore(*b);
    }
    // The pages whose buttons are made the first time they are shown: their
    // buttons take the step as they are made.
    Ref<YardTools> self(&tools);
    for (FillOnShow* page : canvas.GetComponentsInChildren<FillOnShow>()) {
        if (!page->fill) continue;
        page->fill = [self, fill = std::move(page->fill)](GameObject& into) {
            fill(into);
            YardTools* t = self.get();
            if (!t) return;
            for (Spawner* s : into.GetComponentsInChildren<Spawner>())
                if (Button* b = s->GetComponent<Button>()) t->RecordBefore(*b);
        };
    }
    return tools;
}

}  // namespace fy
