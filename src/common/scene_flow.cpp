// The shared scene-entry steps and the scene-leaving sequence.
#include "common/scene_flow.h"

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace fy {

bool BeginSceneEntry(Component& owner, Ref<Animator>& anim) {
    owner.engine().screen().sleepTimeout = ScreenInfo::kNeverSleep;
    GameObject* res = owner.scene().Find(kTransitionObject);
    if (!res) return false;
    anim = res->GetComponent<Animator>();
    return true;
}

bool OpenTransition(const Ref<Animator>& anim) {
    Animator* a = anim.get();
    if (!a) return false;
    a->Play(kOpenState);
    return true;
}

Sequence Starto(Component& owner, Ref<Animator>& anim, std::string sceneName) {
    // Without an animator the sequence ends here, silently: the scene stays.
    Animator* a = anim.get();
    if (!a) co_return;
    a->SetTrigger(kCloseTrigger);
    co_await WaitSeconds{kLeaveDelay};
    owner.engine().LoadScene(sceneName);
}

}  // namespace fy
