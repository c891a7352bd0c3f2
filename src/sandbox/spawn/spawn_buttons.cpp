// The catalogue's spawn buttons and the menu's pages.
#include "sandbox/spawn/spawn_buttons.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"
#include "sandbox/spawn/ui_stuff.h"

namespace fy {

void Spawner::Describe(Describer& d) {
    d.Field("controller", controller);
    d.Field("thing", thing);
    d.Field("mirrorIn", mirrorIn);
    d.Action("Spawn", this, &Spawner::Spawn);
}

// Without a controller the press does nothing. Only 1 and 2 are orientations; any other value,
// such as 0, means a plain spawn.
void Spawner::Spawn() {
    UIStuff* ui = controller.get();
    if (!ui) return;
    if (mirrorIn == 1 || mirrorIn == 2)
        ui->OrientedSpawn(thing, mirrorIn);
    else
        ui->PlainSpawn(thing);
}

// Covers an object that is visible from the start; one that starts hidden is filled by
// OnActiveChanged when it is first shown.
void FillOnShow::Awake() {
    if (gameObject().ActiveInHierarchy()) Fill();
}

void FillOnShow::OnActiveChanged(bool active) {
    if (active) Fill();
}

void FillOnShow::Fill() {
    if (filled || !fill) return;
    // Set before the call, so that a fill which shows the object again cannot run a second time.
    filled = true;
    fill(gameObject());
}

int MenuPager::PageCount() const {
    const int n = static_cast<int>(buttons.size());
    // Rounds up: 13 buttons at 6 a page give 18 / 6 = 3 pages, and 12 give 17 / 6 = 2.
    return perPage > 0 ? (n + perPage - 1) / perPage : 1;
}

void MenuPager::Awake() {
    Show();
}

void MenuPager::Describe(Describer& d) {
    d.Field("page", page);
    d.Field("perPage", perPage);
    d.Field("pageLabel", pageLabel);
    d.Action("NextPage", this, &MenuPager::NextPage);
    d.Action("PreviousPage", this, &MenuPager::PreviousPage);
}

void MenuPager::NextPage() {
    const int n = PageCount();
    if (n > 0) page = (page + 1) % n;
    Show();
}

void MenuPager::PreviousPage() {
    const int n = PageCount();
    // Adding n keeps the remainder from going negative: from page 0 of 3, (0 + 3 - 1) % 3 is 2,
    // the last page.
    if (n > 0) page = (page + n - 1) % n;
    Show();
}

void MenuPager::Show() {
    const int per = perPage > 0 ? perPage : 1;
    for (size_t k = 0; k < buttons.size(); ++k)
        if (GameObject* b = buttons[k].get()) b->SetActive(static_cast<int>(k) / per == page);
    if (Text* label = pageLabel.get())
        label->text = std::to_string(page + 1) + " / " + std::to_string(PageCount());
}

}  // namespace fy
