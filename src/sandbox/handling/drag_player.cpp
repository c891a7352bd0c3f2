// Temporary stand-in: the drag controller's class-wide slot.
#include "sandbox/handling/drag_player.h"

namespace fy {

Ref<DragPlayer> DragPlayer::instance;

}  // namespace fy
