// The templates of everything the sandbox spawns, each with its look, bodies,
// colliders and mass, and the menu pictures that show them. The sandbox
// scene hands the templates to its controller; tests and benchmarks build
// them the same way.
#pragma once

#include <string>
#include <vector>

#include "platform/core/template.h"

namespace fy {

class DrawList;
struct PictureFrame;

// Which way a thing looks: +1 right, -1 left.
enum class Facing { Right = 1, Left = -1 };

// The catalogue (sandbox/spawn/catalogue.h) lists every thing the sandbox
// spawns and which of these builds it.

// One template each; the figure and the gun come in two facings.
TemplateRef MakeRagdollTemplate(const std::string& name, Facing facing);
TemplateRef MakeGunTemplate(const std::string& name, Facing facing);
TemplateRef MakeKnifeTemplate();
TemplateRef MakeBombTemplate();
TemplateRef MakeBananaTemplate();
TemplateRef MakeWoodTemplate();
TemplateRef MakeBasketballTemplate();
TemplateRef MakeMusicDropperTemplate();
TemplateRef MakeCarTemplate();
TemplateRef MakeVanTemplate();
TemplateRef MakeTableTemplate();
// A sound object: plays one of `clips` (names in the clip library), picked
// at random, as it starts, and clears itself a few seconds later.
TemplateRef MakeSoundObjectTemplate(const std::string& name, const std::vector<std::string>& clips);
// A ragdoll's death sound: one of three groans.
TemplateRef MakeDeathSoundTemplate();

// Number of parts of a ragdoll (every one a body tagged "Player").
inline constexpr int kRagdollParts = 11;

// Menu pictures, drawn in the unit box of their element. Each is drawn at
// the base size the scene gives its element, so that the absolute scales
// the orientation toggle writes show it at button size.
namespace pictures {
void Ragdoll(DrawList& list, const PictureFrame& f);
void Gun(DrawList& list, const PictureFrame& f);
void Knife(DrawList& list, const PictureFrame& f);
void Bomb(DrawList& list, const PictureFrame& f);
void Banana(DrawList& list, const PictureFrame& f);
void Wood(DrawList& list, const PictureFrame& f);
void Basketball(DrawList& list, const PictureFrame& f);
void MusicDropper(DrawList& list, const PictureFrame& f);
void Car(DrawList& list, const PictureFrame& f);
void Van(DrawList& list, const PictureFrame& f);
void Table(DrawList& list, const PictureFrame& f);
}  // namespace pictures

}  // namespace fy
