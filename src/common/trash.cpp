// Trash: delayed self-removal.
#include "common/trash.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace fy {

// The scene's destroy queue holds the object's id, not a pointer: when the
// object is cleared earlier, the pending removal finds nothing and is dropped.
void Trash::Start() {
    scene().Destroy(&gameObject(), kDelay);
}

}  // namespace fy
