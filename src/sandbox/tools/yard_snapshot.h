// Snapshots of the yard: everything the player has put into the sandbox
// (the things beneath the container "Trash"), with the state the game plays
// on from (poses, velocities, health, fuses, guns' timers, frozen bodies),
// the camera's view and the controller's count and spawn orientation, as
// one plain JSON object. Restoring clones each thing again from its
// catalogue row's template, as a spawn would (without the spawn's sound and
// without counting a ragdoll request), and gives it the captured state.
//
// The format: {"version", "time", "controller", "camera", "random",
// "stepPhase", "things": [thing...], "loose": [thing...], "touching":
// [[side, side]...]} (loose: bullets in flight, outside the container;
// touching: the contacts that touched, which go on after a restore rather
// than begin again); a thing is {"row", "template", "parts": [part...],
// "destroyIn"?, "frozen"?}; a part is one object of the thing in hierarchy
// order, {"path", "at", "name", "tag", "layer", "active", "position",
// "rotation", "scale", "components": [{"class", "fields", "state"?,
// "timers"?}]}. Fields unknown to a reader are ignored.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace fy {

class GameObject;
class Scene;
class Transform;
class UIStuff;

// The format's version; a reader takes this one and older ones.
inline constexpr int kYardFormatVersion = 1;

// The sandbox controller of `scene`, or null.
UIStuff* YardController(Scene& scene);
// The container the yard's things are kept in, or null.
Transform* YardContainer(Scene& scene);
// The child of the container that holds `object` (the object itself when
// it is one), or null for anything not beneath the container: the ground,
// the walls, the interface, a bullet in flight.
GameObject* ThingOf(GameObject* object);

nlohmann::json CaptureYard(Scene& scene);
// Replaces the yard with the one captured: every thing beneath the
// container goes at once, the captured ones come back, and the camera,
// the controller's count and orientation and the random numbers' stream
// are set as captured. A thing whose row no longer exists is skipped with
// one warning line. A value that is not a yard (wrong types, a newer
// version) is an error, said in `error`, that leaves the yard as it was.
bool RestoreYard(Scene& scene, const nlohmann::json& yard, std::string& error);

// Captures the yard and puts the capture back in place of the yard, so
// that from here the yard plays on exactly as the capture does wherever it
// is restored (the way to save a yard to a file). CaptureYard alone changes
// nothing.
nlohmann::json SaveYard(Scene& scene);

nlohmann::json CaptureThing(GameObject& thing);
// Clones the thing captured into the container with its captured state.
// Null, with `error` set, for a malformed value, and null with `error`
// empty (and one warning line) for a row that no longer exists.
GameObject* RestoreThing(Scene& scene, const nlohmann::json& thing, std::string& error);

// True when `value` has the form of a captured thing (what RestoreThing
// checks before it changes anything); `error` says what is wrong.
bool CheckThing(const nlohmann::json& value, std::string& error);
// True when the yard's parts beside its things have the forms RestoreYard
// takes (the loose bodies, the controller's and the camera's sections, the
// step phase), as far as they can be told without a scene.
bool CheckYardSections(const nlohmann::json& yard, std::string& error);

}  // namespace fy
