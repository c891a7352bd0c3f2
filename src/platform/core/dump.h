// The JSON state dump: {"scene", "frame", "time", "objects": [...]}, objects in
// hierarchy order with their placement and every component's fields;
// interface elements also carry "screenRect" [x, y, width, height] in screen
// pixels from the lower left, so a script can aim at any control.
#pragma once

#include <functional>
#include <string>

namespace fy {

class Engine;
class GameObject;

std::string DumpState(Engine& engine);
// The same dump with only the objects `keep` takes (each written as the
// whole dump writes it); a non-finite number is named among those only.
std::string DumpState(Engine& engine, const std::function<bool(const GameObject&)>& keep);
// False with the system's reason (a missing folder, a full device) in
// `reason`; the failure is also an error line in the debug log.
bool WriteDump(Engine& engine, const std::string& path, std::string& reason);
bool WriteDump(Engine& engine, const std::string& path);

}  // namespace fy
