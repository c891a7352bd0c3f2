// The spawn menu's own behaviours beside the controller's actions.
// Spawner: on the button of a catalogue thing that the controller has no
// action for; its action Spawn clones the thing as the controller's
// actions do (the controller's own procedures, so the thing lands at the
// spawn point beneath the container, honours the orientation as its row
// says, and a clear takes it).
// MenuPager: on the page strip of a category panel whose things are more than one page
// holds; it shows one page of buttons at a time and turns the pages.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/template.h"

namespace fy {

class Text;
class UIStuff;

class Spawner : public Behaviour {
public:
    FY_COMPONENT(Spawner)

    Ref<UIStuff> controller;
    TemplateRef thing;
    int mirrorIn = 0;  // 1 or 2: the orientation whose clone is mirrored; 0: the plain spawn

    void Describe(Describer& d) override;
    void Spawn();
};

// On a category panel: builds what the panel holds besides what it starts
// with, once, the first time the panel is shown (a plain component, so it
// adds nothing to the panel's behaviours).
class FillOnShow : public Component {
public:
    FY_COMPONENT(FillOnShow)

    std::function<void(GameObject&)> fill;
    bool filled = false;

    void Awake() override;
    void OnActiveChanged(bool active) override;

private:
    void Fill();
};

class MenuPager : public Behaviour {
public:
    FY_COMPONENT(MenuPager)

    int page = 0;  // shown, from 0
    int perPage = 3;
    Ref<Text> pageLabel;                   // "2 / 3"
    std::vector<Ref<GameObject>> buttons;  // in menu order

    int PageCount() const;
    void Awake() override;
    void Describe(Describer& d) override;
    // The next page, round to the first after the last; the previous,
    // round to the last before the first.
    void NextPage();
    void PreviousPage();

private:
    void Show();
};

}  // namespace fy
