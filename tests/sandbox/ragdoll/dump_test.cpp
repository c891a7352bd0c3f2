// Every field of the ragdoll and prop behaviours shows in the state dump,
// under its own name and in declaration order, with references as paths.
#include "platform/core/dump.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "sandbox/props/templates.h"
#include "support/headless_game.h"

namespace fy {
namespace {

using Json = nlohmann::ordered_json;

// The fields of `behaviour` on the first object whose path ends with `tail`.
Json FieldsOf(const Json& dump, const std::string& tail, const char* behaviour) {
    // The match is on the end of the path, so "ShinFront" finds the shin itself but not its child
    // "ShinFront/Sole". An object with the right path but without the behaviour is passed over,
    // and the first hit in dump order wins.
    for (const Json& o : dump["objects"]) {
        const std::string path = o["path"];
        if (path.size() >= tail.size() &&
            path.compare(path.size() - tail.size(), tail.size(), tail) == 0 &&
            o["behaviours"].contains(behaviour))
            return o["behaviours"][behaviour];
    }
    // Some callers expect a behaviour with no fields, and the empty object alone would satisfy
    // them. The recorded failure is what tells a missing behaviour from an empty one.
    ADD_FAILURE() << "no " << behaviour << " on " << tail;
    return Json::object();
}

// The order is that of insertion, because Json is the ordered variant; plain nlohmann::json would
// sort the keys and hide a change in declaration order.
std::vector<std::string> Keys(const Json& fields) {
    std::vector<std::string> out;
    for (auto it = fields.begin(); it != fields.end(); ++it) out.push_back(it.key());
    return out;
}

TEST(RagdollDump, EveryFieldOfEveryRagdollAndPropBehaviourIsThere) {
    test::HeadlessGame g("RagdollYard");
    g.scene().Instantiate(*MakeDeathSoundTemplate(), Vec3{}, 0);
    // The figure needs this time to touch the ground, or the sensor's flag and the force below
    // would read otherwise.
    g.Seconds(0.5f);
    const Json dump = Json::parse(DumpState(*g.e));
    const std::string figure = "RagdollBananaright(Clone)";

    const Json balance = FieldsOf(dump, figure, "Balance");
    // Comparing whole vectors makes an added, dropped, renamed or moved field fail here.
    EXPECT_EQ(Keys(balance),
              (std::vector<std::string>{"LayerNames", "instantiatenumber", "instance", "Rotation",
                                        "rigid", "playerhealth", "broisdeadlol", "velocitynum",
                                        "dragSpeed", "force", "rose", "once", "Audiooo"}));
    EXPECT_EQ(balance["LayerNames"].size(), 8u);
    EXPECT_EQ(balance["instance"], figure);
    // Index 0 is the root's own body and 10 the last part, so the two ends pin the list's order.
    EXPECT_EQ(balance["rigid"].size(), 11u);
    EXPECT_EQ(balance["rigid"][0], figure);
    EXPECT_EQ(balance["rigid"][10], figure + "/ShinFront");
    EXPECT_EQ(balance["Audiooo"], "DeathSound");
    EXPECT_EQ(balance["force"], 30);
    EXPECT_EQ(balance["velocitynum"], 200);  // standing, the chest touches nothing

    const Json sensor = FieldsOf(dump, "ShinFront/Sole", "GroundCheck");
    EXPECT_EQ(Keys(sensor), (std::vector<std::string>{"me", "instance", "iamongroundmf"}));
    EXPECT_EQ(sensor["me"], figure);
    EXPECT_EQ(sensor["iamongroundmf"], true);
    EXPECT_EQ(FieldsOf(dump, "ShinFront", "LegCheck")["leggo"], figure + "/ShinFront");

    const Json hold = FieldsOf(dump, "Holder", "Main");
    EXPECT_EQ(Keys(hold), (std::vector<std::string>{"rigid"}));
    EXPECT_EQ(hold["rigid"], (Json::array({"Dummy", "Dummy/Sack", "Dummy/Crossbar"})));

    const Json banana = FieldsOf(dump, "RealBanana(Clone)", "Banana");
    EXPECT_EQ(Keys(banana),
              (std::vector<std::string>{"Blood", "Thing", "Auido", "lol", "BananaParticle"}));
    EXPECT_EQ(banana["Blood"], "BloodMark");
    // A reference to nothing is written as null and not left out, so its key still stands in the
    // list above.
    EXPECT_EQ(banana["Thing"], nullptr);
    EXPECT_EQ(banana["lol"], false);
    EXPECT_TRUE(FieldsOf(dump, "Tables(Clone)", "Object").empty());
    EXPECT_TRUE(FieldsOf(dump, "Wood(Clone)", "Woodder").empty());

    const Json aud = FieldsOf(dump, "DeathSound(Clone)", "Aud");
    EXPECT_EQ(Keys(aud), (std::vector<std::string>{"audioSource", "sounds"}));
    EXPECT_EQ(aud["audioSource"], "DeathSound(Clone)");
    EXPECT_EQ(aud["sounds"], (Json::array({"groan", "groan2", "groan3"})));
}

}  // namespace
}  // namespace fy
