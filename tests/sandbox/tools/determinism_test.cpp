// Save a yard, restore it in a fresh game, and play both on for 2.5
// seconds: the yard's dump (every thing and every bullet in flight) must
// match the original's, bit for bit, frame for frame, for a quiet yard and
// an armed one, at one physics step a frame and at 60 frames a second.
#include <gtest/gtest.h>

#include <cmath>

#include "sandbox/ragdoll/balance.h"
#include "tools_rig.h"

namespace fy::tools_test {
namespace {


// The largest difference between two yard dumps' numbers, and the first
// field that differs at all.
struct Drift {
    double largest = 0;
    std::string first;
    bool sameShape = true;
};
void Compare(const nlohmann::json& a, const nlohmann::json& b, const std::string& at, Drift& d) {
    if (a.type() != b.type() && !(a.is_number() && b.is_number())) {
        d.sameShape = false;
        if (d.first.empty()) d.first = at;
        return;
    }
    if (a.is_object()) {
        for (auto& [k, v] : a.items()) {
            if (!b.contains(k)) {
                d.sameShape = false;
                if (d.first.empty()) d.first = at + "/" + k;
                continue;
            }
            Compare(v, b[k], at + "/" + k, d);
        }
        return;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) {
            d.sameShape = false;
            if (d.first.empty()) d.first = at + " (size)";
            return;
        }
        for (size_t k = 0; k < a.size(); ++k) Compare(a[k], b[k], at + "/" + std::to_string(k), d);
        return;
    }
    if (a != b) {
        if (d.first.empty()) d.first = at + ": " + a.dump() + " against " + b.dump();
        if (a.is_number() && b.is_number())
            d.largest = std::max(d.largest, std::fabs(a.get<double>() - b.get<double>()));
    }
}

// The yard's objects in the dump (the container's subtree) and the bullets
// in flight, in hierarchy order.
nlohmann::json Played(ToolsGame& g) {
    nlohmann::json out = nlohmann::json::array();
    const nlohmann::json dump = g.DumpOf({"Trash/", "Bullet(Clone)"});
    for (const auto& o : dump["objects"]) {
        const std::string path = o["path"];
        if (path.rfind("Trash/", 0) == 0 || path.rfind("Bullet(Clone)", 0) == 0) out.push_back(o);
    }
    return out;
}
int Count(const nlohmann::json& played, const std::string& prefix) {
    int n = 0;
    for (const auto& o : played)
        if (o["name"].get<std::string>().rfind(prefix, 0) == 0) ++n;
    return n;
}
Drift Between(const nlohmann::json& a, const nlohmann::json& b) {
    Drift d;
    Compare(a, b, "", d);
    return d;
}

void Play(ToolsGame& g, int frames, double dt) {
    for (int k = 0; k < frames; ++k) g.e->Tick(dt);
}

struct YardCase {
    const char* what;
    std::vector<const char*> things;
    float settle;  // seconds played before the save
    double dt;     // the frames' time, before and after
};

// What the original did while it was compared: a check that the yard was
// busy, not that it matched.
struct Events {
    int bulletFrames = 0;  // frames with a bullet in flight
    bool blast = false;    // the bomb went off
    int marks = 0;         // blood marks at the end
};

// The burst gun's shots so far, or -1 without one.
int Fired(ToolsGame& g) {
    for (GameObject* t : g.Things())
        if (Component* c = Named(*t, "BurstGun")) {
            int fired = -1;
            struct Reader : Describer {
                int* out;
                void Field(const char* n, int& v) override {
                    if (std::string(n) == "fired") *out = v;
                }
                using Describer::Field;
            } r;
            r.out = &fired;
            c->Describe(r);
            return fired;
        }
    return -1;
}

// Spawns the case's things side by side (so that nothing lands on another
// and bursts) and plays on until the save.
bool Build(ToolsGame& g, const YardCase& c) {
    float x = -7;
    for (const char* t : c.things) {
        GameObject* thing = g.Spawn(t);
        EXPECT_NE(thing, nullptr) << t;
        if (!thing) return false;
        Vec3 at = thing->transform().Position();
        thing->transform().SetPosition({x, at.y, at.z});
        x += 3.2f;
        Play(g, 3, c.dt);
    }
    Play(g, static_cast<int>(c.settle / c.dt), c.dt);
    return true;
}

// What one game shows each frame after the save.
struct Frame {
    nlohmann::json played;
    int fired;
    bool blast;
};

// The games are played one after another, never side by side: the
// behaviours' class-wide slots (the controller, the newest figure) are the
// process's, and two games at once would reach into each other's.
Events Check(const YardCase& c) {
    Events ev;
    const int frames = static_cast<int>(2.5 / c.dt);
    // The same game played the same way, never saved: its timers, fuses
    // and bursts set the times the saved one's must keep.
    std::vector<Frame> twin;
    {
        ToolsGame g;
        if (!Build(g, c)) return ev;
        for (int k = 0; k < frames; ++k) {
            Play(g, 1, c.dt);
            twin.push_back({nlohmann::json(), Fired(g), g.scene().Find("Explosion(Clone)") != nullptr});
        }
    }
    std::vector<Frame> original;
    nlohmann::json yard, atSave;
    {
        ToolsGame g;
        if (!Build(g, c)) return ev;
        yard = SaveYard(g.scene());
        atSave = Played(g);
        for (int k = 0; k < frames; ++k) {
            Play(g, 1, c.dt);
            original.push_back({Played(g), Fired(g), g.scene().Find("Explosion(Clone)") != nullptr});
        }
        EXPECT_EQ(g.Problems(), 0);
    }
    for (int k = 0; k < frames; ++k)
        if (original[k].fired != twin[k].fired || original[k].blast != twin[k].blast) {
            ADD_FAILURE() << c.what << ": the shots or the blast moved with the save, at frame " << k + 1;
            break;
        }
    ToolsGame restored;
    std::string error;
    EXPECT_TRUE(RestoreYard(restored.scene(), yard, error)) << error;
    EXPECT_EQ(Between(atSave, Played(restored)).first, "") << c.what;
    std::string firstAt;
    for (int k = 0; k < frames; ++k) {
        Play(restored, 1, c.dt);
        const nlohmann::json& a = original[k].played;
        Drift d = Between(a, Played(restored));
        if (!d.first.empty()) {
            firstAt = "frame " + std::to_string(k + 1) + " " + d.first;
            break;
        }
        ev.bulletFrames += Count(a, "Bullet(Clone)") > 0 ? 1 : 0;
        ev.blast = ev.blast || original[k].blast;
        ev.marks = Count(a, "BloodMark(Clone)");
    }
    EXPECT_EQ(firstAt, "") << c.what << " at " << c.dt << " s a frame";
    EXPECT_EQ(restored.Problems(), 0);
    return ev;
}

TEST(YardDeterminism, AQuietYardPlaysOnTheSameAfterARestore) {
    for (double dt : {0.02, 1.0 / 60}) {
        Events ev = Check({"quiet", {"RagdollBananaleft", "Crate", "Tables", "BasketBall", "Brick"},
                           3.0f, dt});
        EXPECT_EQ(ev.bulletFrames, 0);
    }
}

TEST(YardDeterminism, AnArmedYardPlaysOnTheSameAfterARestore) {
    for (double dt : {0.02, 1.0 / 60}) {
        Events ev = Check({"armed",
                           {"RagdollBananaleft", "RealGunR", "Bombs", "Crate", "RagdollBananaleft",
                            "BurstGun"},
                           1.5f, dt});
        // Saved with bullets flying and the bomb ticking; compared through
        // more shots, the blast and the marks they leave.
        EXPECT_GT(ev.bulletFrames, 30);
        EXPECT_TRUE(ev.blast);
        EXPECT_GT(ev.marks, 0);
    }
}

}  // namespace
}  // namespace fy::tools_test
