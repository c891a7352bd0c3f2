// The engine's modules, wired in the order the frame needs them: the
// advertising client before the interface (a full-screen advertisement sees
// the pointer first), the window, drawing, sound, the console and physics.
#pragma once

#include <memory>

namespace fy {

class Engine;
class WindowBackend;
struct Options;

// Adds physics, drawing, interface, sound and the other engine modules. With
// a window (not headless) it returns the window backend, or null with an
// error line when no window can be opened.
std::unique_ptr<WindowBackend> InstallModules(Engine& engine, const Options& options);

}  // namespace fy
