// The sandbox scene with the catalogue's things put where a test wants
// them, beneath the container as the menu leaves them: for the tests of
// the behaviours the catalogue's things carry.
#pragma once

#include <string>

#include "platform/physics/physics.h"
#include "sandbox/spawn/catalogue.h"
#include "support/sandbox_game.h"

namespace fy::sandbox_test {

struct CatalogueRig {
    SandboxGame game;
    CatalogueRig() { game.Seconds(0.7f); }  // past the opening curtain
    Scene& scene() { return game.scene(); }
    // A clone of the row named `name` at `at`, mirrored when `mirrored`.
    GameObject& Put(const std::string& name, Vec2 at, bool mirrored = false) {
        const Thing* row = FindThing(name);
        EXPECT_NE(row, nullptr) << name;
        GameObject* g = scene().Instantiate(*MakeThing(*row), {at.x, at.y, 0}, 0, &game.trash());
        if (mirrored) g->transform().SetLocalScale({-1, 1, 1});
        return *g;
    }
    Rigidbody2D& BodyOf(GameObject& g) { return *g.GetComponent<Rigidbody2D>(); }
    int Count(const std::string& name) {
        int n = 0;
        for (GameObject* o : scene().AllObjects()) n += o->name == name ? 1 : 0;
        return n;
    }
    size_t LogLines() const { return game.log.entries.size(); }
};

}  // namespace fy::sandbox_test
