// What the weapons templates carry besides their bodies and art: the bullet,
// the muzzle flash, the bomb's explosion effect, the sound
// objects, and the behaviours wired to them. The gun, knife and bomb
// templates call the Arm functions as they are built.
#pragma once

#include "platform/core/template.h"

namespace fy {

class GameObject;
class ParticleSystem;
class Transform;

// A bullet leaves at kKick / kBulletMass = 100 units/s: across the yard in
// about a fifth of a second, a streak of a couple of units on screen, and
// slow enough that its sub-steps stay few.
inline constexpr float kBulletMass = 0.1f;     // kg
inline constexpr float kBulletRadius = 0.06f;  // units

// A bullet's blast reaches 10 units round and pushes by distance, so its
// power decides whether a yard under fire stays a yard: at 15 a gun shooting
// the figure beside it is thrown a hundred units up by its own bullets
// within seconds, and light props leave over the walls; at 1 it still
// leaves the view. At 0.5 a 1 kg body at the rim leaves at 5 units/s, the
// gun beside its target hops and turns, and the figure struck is knocked by
// the bullet itself (0.1 kg at 100 units/s) more than by the blast.
inline constexpr float kBulletPower = 0.5;  // impulse per unit of distance

// The bomb's blast. The push grows with distance, so the rim sets the feel:
// a 1 kg body at the rim leaves at power x radius = 22.5 units/s, which
// throws a prop about the height of the view and a ragdoll (held to 20 by
// its own speed cap) off its feet, while the walls still keep the yard's
// things in the yard; a body at the bomb's side is only nudged.
inline constexpr float kBombPower = 4.5f;   // impulse per unit of distance
inline constexpr float kBombRadius = 5.0f;  // units

TemplateRef MakeBulletTemplate();
TemplateRef MakeExplosionTemplate();

// The flash at a gun's muzzle, thrown along +x (dir 1) or -x (dir -1) of
// the fire point.
ParticleSystem& AddMuzzleFlash(GameObject& firePos, float dir);

// The firing behaviour (Gun for dir 1, Gunl for dir -1) with its bullet,
// fire point, flash and shot sound.
void ArmGun(GameObject& gun, Transform& firePos, float dir);
// The stab behaviour with its blood mark and sound.
void ArmKnife(GameObject& knife);
// The fuse with its effect, sound and blast.
void ArmBomb(GameObject& bomb);
// The burst gun's firing behaviour with the pistol's bullet, flash and shot
// sound (it faces right at a positive scale).
void ArmBurstGun(GameObject& gun, Transform& firePos);
// The spike's stab with the knife's blood mark and sound.
void ArmSpike(GameObject& spike);
// A blast on a hard strike, with the bomb's effect, sound, power and radius.
void ArmStrikeBlast(GameObject& keg);

}  // namespace fy
