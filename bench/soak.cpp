// Soaks of the sandbox's hardest load, headless as the command line runs it
// (the draw list collected every frame, pixels never; every debug log line
// formatted and written to a file sink on /dev/null), in the real sandbox
// scene with the game's own templates and behaviours:
//
//   soak yard  [--minutes M] [--seeds A..B]
//       six ragdolls, twenty guns held along the walls firing across the
//       yard, and forty props, for M minutes of game time (60) per seed
//       (1..3); each minute's shots and strikes on the figures are counted.
//       Goals: the heap in use at the end within 5% of the tenth minute's,
//       no body or field that stops being a number (the physics' "not
//       finite" warnings) and no error line, and the same opening played
//       again after the hour (everything cleared and put back) within 10%
//       of the first time's frame cost, minutes 2 to 6 (the median over the
//       seeds: the yard is chaotic); the last five minutes' cost against
//       the first's is shown too. Costs are the thread's own processor time.
//   soak churn [--count N]
//       cycles of shooting and clearing, with marks, bursts and blasts added
//       each frame as the game adds them, until N (100,000) each of bullets,
//       blood marks, sound objects and particle effects were made and
//       removed. Goals: objects, ids (the id table's size) and the heap back
//       within 5% of where the first cleared cycle left them.
//   soak armed [--minutes M] [--seed S]
//       the web soak's yard: six ragdolls, ten guns and twenty props spawned
//       where the menu spawns them, a random spawned body flung every two
//       seconds, for M minutes (10). Each minute prints the frame cost, the
//       draw list's items and vertices, the blood marks and the kinds of
//       object whose count changed. Goals: the last minute's frame cost
//       within 10% of the first's, the allocator's break (every block taken
//       from one break that never gives back, as the web build's allocator
//       does) within 5% of where the first minute left it, and no error or
//       not-finite line.
//   soak bombs [--count N] [--seed S]
//       N (1,000) bombs blasting one after another in a full sandbox (six
//       ragdolls, forty props, the cars). Goals: no body's place or speed
//       stops being a number, and none goes through the ground or a wall
//       (a body may still be thrown over a wall).
//
// Each prints its figures and "goal met" or "GOAL MISSED" lines; the exit
// code is 0 when every goal held. Run pinned to one core:
// taskset -c 2 build/bench/soak yard
#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/core/dump.h"
#include "platform/core/engine_all.h"
#include "platform/physics/physics.h"
#include "platform/runtime/modules.h"
#include "platform/runtime/options.h"
#include "platform/runtime/window_backend.h"
#include "platform/view/particles.h"
#include "platform/view/renderer.h"
#include "sandbox/props/aud.h"
#include "sandbox/props/banana.h"
#include "sandbox/spawn/ui_stuff.h"
#include "sandbox/weapons/bullet.h"
#include "sandbox/weapons/explode.h"
#include "sandbox/weapons/grenade.h"
#include "sandbox/weapons/gun.h"
#include "sandbox_world.h"

namespace fy {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFramesPerSecond = 60;
constexpr int kFramesPerMinute = 60 * kFramesPerSecond;

struct Memory {
    double heapMb = 0;  // bytes the allocator has handed out and not had back
    double rssMb = 0;   // the process's resident pages
};

Memory MemoryNow() {
    Memory m;
    struct mallinfo2 info = mallinfo2();
    m.heapMb = static_cast<double>(info.uordblks + info.hblkhd) / (1 << 20);
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    m.rssMb =
        static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
    return m;
}

// Every line written, to nowhere, as --log writes it; the lines that must
// never come (errors, and the physics' "not finite" warnings) counted.
class SoakLog : public LogSink {
public:
    SoakLog() {
        file_.Attach(null_);
        Log::AddSink(this);
    }
    ~SoakLog() override {
        Log::RemoveSink(this);
        file_.Flush();
        if (null_) std::fclose(null_);
    }
    void Write(LogLevel level, std::string_view line) override {
        file_.Write(level, line);
        bool bad = level == LogLevel::Error ||
                   (level == LogLevel::Warning && line.find("not finite") != line.npos);
        if (!bad) return;
        if (first.size() < 5) first.emplace_back(line);
        ++badLines;
    }
    void Flush() override { file_.Flush(); }
    long long badLines = 0;
    std::vector<std::string> first;

private:
    std::FILE* null_ = std::fopen("/dev/null", "wb");
    FileLogSink file_;
};

bool Goal(bool met, const std::string& what) {
    std::printf("%s: %s\n", met ? "goal met" : "GOAL MISSED", what.c_str());
    return met;
}

std::string Fixed(double v, int digits = 2) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The yard's walls and ground, read from the scene: what no body may pass.
struct Bounds {
    float groundTop = 0;                  // the ground's upper face
    float leftInner = 0, rightInner = 0;  // the walls' inner faces
    float wallTop = 0;                    // the walls' upper ends
};

Bounds ReadBounds(Scene& s) {
    Bounds b;
    auto box = [&](const char* name, Vec2& centre, Vec2& size) {
        GameObject* g = s.Find(name);
        BoxCollider2D* c = g ? g->GetComponent<BoxCollider2D>() : nullptr;
        if (!c) return false;
        centre = g->transform().Position().xy() + c->offset;
        Vec3 scale = g->transform().LossyScale();
        size = {c->size.x * std::fabs(scale.x), c->size.y * std::fabs(scale.y)};
        return true;
    };
    Vec2 c, sz;
    if (box("Ground", c, sz)) b.groundTop = c.y + sz.y / 2;
    if (box("WallLeft", c, sz)) {
        b.leftInner = c.x + sz.x / 2;
        b.wallTop = c.y + sz.y / 2;
    }
    if (box("WallRight", c, sz)) b.rightInner = c.x - sz.x / 2;
    return b;
}

struct Sandbox : bench::SandboxWorld {
    // Where things go is jittered by the seed (the game's own random numbers
    // seldom decide anything in this yard, so without it every seed would
    // play the same world).
    std::mt19937 place;

    explicit Sandbox(uint64_t seed)
        : SandboxWorld(seed), place(static_cast<unsigned>(seed * 2654435761u + 1)) {}
    GameObject* Put(const TemplateRef& t, Vec2 at, float rotation = 0) {
        return PutAt(t, at, rotation);
    }
    float Jitter(float most) { return std::uniform_real_distribution<float>(-most, most)(place); }
    void Ragdolls() {
        for (int k = 0; k < 6; ++k)
            SpawnAt({-7.5f + 3 * static_cast<float>(k) + Jitter(0.5f), 2.5f},
                    [&] { ui->BananaHuman(); });
    }
    void Props(int n) {
        const TemplateRef props[] = {ui->RealBanana, ui->Wood,   ui->BasketBall, ui->MusicDropper,
                                     ui->Tables,     ui->Knifes, ui->Wood,       ui->BasketBall};
        for (int k = 0; k < n; ++k)
            Put(props[k % 8],
                {-9.6f + 19.2f * static_cast<float>(k) / static_cast<float>(n - 1) + Jitter(0.2f),
                 1 + 0.6f * static_cast<float>(k % 5)});
    }
    std::vector<GameObject*> Guns(int n) {
        std::vector<GameObject*> out;
        for (int k = 0; k < n; ++k)
            out.push_back(Put(
                k % 2 ? ui->RealGunL : ui->RealGunR,
                {-9.6f + 19.2f * static_cast<float>(k) / static_cast<float>(n - 1) + Jitter(0.2f),
                 6 + static_cast<float>(k % 3)},
                Jitter(10)));
        return out;
    }
    // The frame's cost in milliseconds of this thread's own processor time:
    // on a shared machine the wall clock also counts the time others took.
    // Guns held still (as a hand holds one) along both walls at heights up
    // to 6 units, firing across the yard: whatever the blasts do to the
    // figures, they stay in the line of fire for the whole soak.
    void HeldGuns(int n) {
        for (int k = 0; k < n; ++k) {
            const bool left = k % 2 == 0;
            const float height = 0.5f + 5.5f * static_cast<float>(k / 2) / (n / 2 - 1 + 0.001f);
            GameObject* gun = Put(left ? ui->RealGunR : ui->RealGunL,
                                  {left ? -9.2f : 9.2f, height + Jitter(0.1f)}, Jitter(3));
            gun->GetComponent<Rigidbody2D>()->SetBodyType(Rigidbody2D::BodyType::Kinematic);
        }
    }
    double Frame() {
        double t0 = ThreadMs();
        e->Tick();
        return ThreadMs() - t0;
    }
    static double ThreadMs() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
    }
    int Count(const char* name) {
        int n = 0;
        for (GameObject* g : scene().AllObjects()) n += g->name == name;
        return n;
    }
};

// ---------------------------------------------------------------- yard --

// Objects of one kind that were born and have gone: a kind's objects alive
// last frame are compared with this frame's by id, so only births are
// counted, however long each lives.
struct Tally {
    std::set<std::pair<uint32_t, uint32_t>> alive;
    long long born = 0;
    void See(const std::set<std::pair<uint32_t, uint32_t>>& now) {
        for (const auto& id : now) born += alive.count(id) == 0;
        alive = now;
    }
};

// Memory is compared from here on: by then the yard's state that is bounded
// but slow to fill (the marks, up to kMarksPerPart on each of the 66 parts)
// is most of the way there, and what grows after would be a leak.
constexpr int kSettledMinute = 10;
constexpr size_t kWindowMinutes = 5;  // the frame cost's start and end

// The yard's opening: six figures, forty props and twenty held guns, placed
// as the seed jitters them.
void OpenYard(Sandbox& s, uint64_t seed) {
    s.place.seed(static_cast<unsigned>(seed * 2654435761u + 1));
    s.Ragdolls();
    s.Props(40);
    s.HeldGuns(20);
}

// The median of the minutes' mean frames from `from` (0-based), `n` of them.
double WindowMs(const std::vector<double>& minuteMs, size_t from, size_t n) {
    from = std::min(from, minuteMs.size());
    n = std::min(n, minuteMs.size() - from);
    return Median({minuteMs.begin() + static_cast<long>(from),
                   minuteMs.begin() + static_cast<long>(from + n)});
}

int Yard(int minutes, int firstSeed, int lastSeed) {
    std::printf(
        "yard: six ragdolls, 20 guns held at the walls, 40 props; %d minutes of game time a seed\n",
        minutes);
    std::vector<double> raw, again;
    bool ok = true;
    for (int seed = firstSeed; seed <= lastSeed; ++seed) {
        SoakLog log;
        Sandbox s(static_cast<uint64_t>(seed));
        // Bullets fired, and bullets that struck a ragdoll part (each strike
        // leaves its impact sound): the guns still fire into the figures.
        Tally shots, hits;
        // Plays `n` minutes, each minute's mean frame into `minuteMs`.
        auto play = [&](int n, std::vector<double>& minuteMs, Memory* first, Memory* settled) {
            for (int m = 1; m <= n; ++m) {
                double sum = 0;
                const long long shotsBefore = shots.born, hitsBefore = hits.born;
                for (int k = 0; k < kFramesPerMinute; ++k) {
                    sum += s.Frame();
                    std::set<std::pair<uint32_t, uint32_t>> bullets, strikes;
                    for (GameObject* g : s.scene().AllObjects()) {
                        if (g->name == "Bullet(Clone)")
                            bullets.insert({g->id().index, g->id().generation});
                        if (g->name == "ImpactSound(Clone)")
                            strikes.insert({g->id().index, g->id().generation});
                    }
                    shots.See(bullets);
                    hits.See(strikes);
                }
                double mean = sum / kFramesPerMinute;
                minuteMs.push_back(mean);
                Memory now = MemoryNow();
                if (first && m == 1) *first = now;
                if (settled && m == std::min(kSettledMinute, n)) *settled = now;
                if (m <= 2 || m % 5 == 0 || m == n)
                    std::printf("  %6d  %8.3f  %7.1f  %6.1f  %7zu  %6d  %5d  %5lld  %4lld\n", m,
                                mean, now.heapMb, now.rssMb, s.scene().ObjectCount(),
                                s.e->Get<PhysicsWorld>()->BodyCount(), s.Count("BloodMark(Clone)"),
                                shots.born - shotsBefore, hits.born - hitsBefore);
            }
        };
        const char* heading =
            "  minute  frame ms  heap MB  rss MB  objects  bodies  marks  shots  hits\n";
        std::printf("seed %d\n%s", seed, heading);
        OpenYard(s, static_cast<uint64_t>(seed));
        Memory first{}, settled{};
        std::vector<double> hour;
        play(minutes, hour, &first, &settled);
        Memory end = MemoryNow();
        double growth = settled.heapMb > 0 ? end.heapMb / settled.heapMb - 1 : 0;
        ok &= Goal(growth <= 0.05,
                   "seed " + std::to_string(seed) + ": heap " + Fixed(settled.heapMb, 2) +
                       " MB at minute " + std::to_string(std::min(kSettledMinute, minutes)) + ", " +
                       Fixed(end.heapMb, 2) + " MB at the end (" + Fixed(100 * growth, 1) + "%; " +
                       Fixed(first.heapMb, 2) + " MB after the first minute)");
        // The yard at the end is not the yard at the start (the figures lie
        // dead, fewer bullets strike and more stay in flight), so its cost is
        // shown as it is; what an hour of play must not have done is make
        // the same yard dearer. So the opening is played again: everything
        // cleared, the transient things run out, the same figures, props and
        // guns put back in the same places, and minutes 2 to 6 compared.
        const size_t w = std::min<size_t>(kWindowMinutes, hour.size() / 2);
        const size_t from = hour.size() > w + 1 ? 1 : 0;
        const double early = WindowMs(hour, from, w), late = WindowMs(hour, hour.size() - w, w);
        raw.push_back(late / early);
        s.ui->TakeOutTheTrash();
        for (int k = 0; k < 5 * kFramesPerSecond; ++k) s.e->Tick();
        std::printf("  the opening again, after the hour\n%s", heading);
        OpenYard(s, static_cast<uint64_t>(seed));
        std::vector<double> reopened;
        play(static_cast<int>(from + w), reopened, nullptr, nullptr);
        const double replayed = WindowMs(reopened, from, w);
        again.push_back(replayed / early);
        std::printf(
            "  frame: %.3f ms at the start, %.3f ms at the end (x%.3f), %.3f ms for the opening "
            "played again (x%.3f)\n",
            early, late, raw.back(), replayed, again.back());
        ok &= Goal(log.badLines == 0,
                   "seed " + std::to_string(seed) + ": " + std::to_string(log.badLines) +
                       " error or not-finite lines" +
                       (log.first.empty() ? "" : " (first: " + log.first[0] + ")"));
    }
    std::printf("frame cost at the end of the hour x%.3f of the start's (median over %zu seeds)\n",
                Median(raw), raw.size());
    ok &= Goal(Median(again) <= 1.10,
               "the opening played again after the hour costs x" + Fixed(Median(again), 3) +
                   " of the first time (median over " + std::to_string(again.size()) + " seeds)");
    return ok ? 0 : 1;
}

// --------------------------------------------------------------- churn --

int Churn(long long count) {
    std::printf("churn: until %lld each of bullets, blood marks, sound objects and effects\n",
                count);
    SoakLog log;
    Sandbox s(1);
    std::mt19937 rng(7);
    const char* kinds[] = {"bullets", "blood marks", "sound objects", "particle effects"};
    Tally tallies[4];
    // The game's own templates, taken from the things that use them.
    GameObject* gun = s.Put(s.ui->RealGunR, {0, 30});
    GameObject* banana = s.Put(s.ui->RealBanana, {0, 30});
    GameObject* bomb = s.Put(s.ui->Bombs, {0, 30});
    const TemplateRef bullet = gun->GetComponent<GunBase>()->Bullet;
    GameObject* shot = bullet ? s.Put(bullet, {0, 40}) : nullptr;
    const TemplateRef mark = shot ? shot->GetComponent<Bullet>()->Blood : nullptr;
    const TemplateRef burst = banana->GetComponent<Banana>()->BananaParticle;
    const TemplateRef blast = bomb->GetComponent<Grenade>()->Particlee;
    const TemplateRef sound = bomb->GetComponent<Grenade>()->Aud;
    if (!bullet || !mark || !burst || !blast || !sound) {
        std::printf("GOAL MISSED: the sandbox's templates are not all there\n");
        return 1;
    }
    s.ui->TakeOutTheTrash();

    auto classify = [&] {
        std::set<std::pair<uint32_t, uint32_t>> now[4];
        for (GameObject* g : s.scene().AllObjects()) {
            int kind = g->name == "Bullet(Clone)"                                            ? 0
                       : g->name == "BloodMark(Clone)"                                       ? 1
                       : g->GetComponent<Aud>()                                              ? 2
                       : g->name == "BananaParticle(Clone)" || g->name == "Explosion(Clone)" ? 3
                                                                                             : -1;
            if (kind >= 0) now[kind].insert({g->id().index, g->id().generation});
        }
        for (int k = 0; k < 4; ++k) tallies[k].See(now[k]);
    };
    auto least = [&] {
        long long n = tallies[0].born;
        for (const Tally& t : tallies) n = std::min(n, t.born);
        return n;
    };
    // After a clear, the timed removals run out (a blast's effect lasts 5 s).
    auto settle = [&] {
        s.ui->TakeOutTheTrash();
        for (int k = 0; k < 6 * kFramesPerSecond; ++k) {
            s.e->Tick();
            classify();
        }
    };
    struct Point {
        size_t objects, ids;
        Memory memory;
    };
    auto measure = [&] {
        return Point{s.scene().ObjectCount(), ObjectRegistry::SlotCount(), MemoryNow()};
    };
    Point base{};
    int cycles = 0;
    auto t0 = Clock::now();
    while (least() < count) {
        // A cycle: six ragdolls, thirty guns about them, 15 s of fire with
        // marks, bursts, blasts and sounds added as the game adds them, then
        // everything cleared.
        s.Ragdolls();
        s.Props(10);
        s.Guns(30);
        std::vector<Ref<GameObject>> parts;
        for (GameObject* g : s.scene().AllObjects())
            if (g->tag == "Player") parts.emplace_back(g);
        for (int f = 0; f < 15 * kFramesPerSecond; ++f) {
            for (int k = 0; k < 3 && !parts.empty(); ++k)
                if (GameObject* p = parts[rng() % parts.size()].get()) LeaveMark(mark, *p);
            Vec3 at{static_cast<float>(rng() % 19) - 9.5f, static_cast<float>(rng() % 8), 0};
            GameObject* bits = s.scene().Instantiate(*burst, at, 0);
            s.scene().Destroy(bits, 0.3f);  // as a burst banana removes its bits
            if (f % 4 == 0) {
                GameObject* fx = s.scene().Instantiate(*blast, at, 0);
                s.scene().Destroy(fx, Grenade::kEffectLife);
                s.scene().Instantiate(*sound, at, 0);
            }
            s.e->Tick();
            classify();
        }
        settle();
        if (++cycles == 1) base = measure();
    }
    double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    Point end = measure();
    std::printf("%d cycles, %.0f s;", cycles, seconds);
    for (int k = 0; k < 4; ++k) std::printf(" %s %lld", kinds[k], tallies[k].born);
    std::printf("\n");
    bool ok = true;
    ok &=
        Goal(end.objects == base.objects, "objects after a clear: " + std::to_string(base.objects) +
                                              " after the first "
                                              "cycle, " +
                                              std::to_string(end.objects) + " at the end");
    ok &= Goal(end.ids <= base.ids + base.ids / 20, "id table: " + std::to_string(base.ids) +
                                                        " slots after the first cycle, " +
                                                        std::to_string(end.ids) + " at the end");
    ok &= Goal(end.memory.heapMb <= base.memory.heapMb * 1.05,
               "heap: " + Fixed(base.memory.heapMb, 1) + " MB after the first cycle, " +
                   Fixed(end.memory.heapMb, 1) + " MB at the end (rss " +
                   Fixed(base.memory.rssMb, 1) + " -> " + Fixed(end.memory.rssMb, 1) + " MB)");
    ok &= Goal(log.badLines == 0, std::to_string(log.badLines) + " error or not-finite lines" +
                                      (log.first.empty() ? "" : " (first: " + log.first[0] + ")"));
    return ok ? 0 : 1;
}

// --------------------------------------------------------------- armed --

int Armed(int minutes, int seed) {
    std::printf("armed: six ragdolls, ten guns, twenty props, a fling every 2 s; %d minutes\n",
                minutes);
    // Every block from one break that never comes back, as the web build's
    // allocator has it: the break's growth is what the module's memory shows.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    SoakLog log;
    Sandbox s(static_cast<uint64_t>(seed));
    for (int k = 0; k < 6; ++k) s.ui->BananaHuman();
    for (int k = 0; k < 10; ++k) s.ui->GunnoObj();
    for (int k = 0; k < 7; ++k) s.ui->BasketBalll();
    for (int k = 0; k < 7; ++k) s.ui->BananaRealOne();
    for (int k = 0; k < 6; ++k) s.ui->Woodd();
    Renderer* renderer = s.e->Get<Renderer>();
    std::mt19937 rng(static_cast<unsigned>(seed));
    std::map<std::string, int> before;
    auto kinds = [&] {
        std::map<std::string, int> n;
        for (GameObject* g : s.scene().AllObjects()) ++n[g->name];
        return n;
    };
    std::printf(
        "  minute  frame ms  in use MB  break MB  objects  marks  items  vertices  dump KB  kinds "
        "that changed\n");
    double firstMs = 0, lastMs = 0;
    size_t firstVertices = 0, lastVertices = 0;
    double firstBreakMb = 0, lastBreakMb = 0;
    for (int m = 1; m <= minutes; ++m) {
        double sum = 0;
        double items = 0, vertices = 0;
        size_t dumpBytes = 0;
        for (int k = 0; k < kFramesPerMinute; ++k) {
            if (k % (2 * kFramesPerSecond) == 0) {
                // The web soak reads the dump before each fling.
                dumpBytes = DumpState(*s.e).size();
                std::vector<Rigidbody2D*> bodies;
                for (GameObject* g : s.scene().AllObjects())
                    if (Rigidbody2D* rb = g->GetComponent<Rigidbody2D>();
                        rb && rb->bodyType == Rigidbody2D::BodyType::Dynamic &&
                        g->transform().IsChildOf(s.ui->Trash.get()))
                        bodies.push_back(rb);
                if (!bodies.empty()) {
                    float a = std::uniform_real_distribution<float>(0, 6.2832f)(rng);
                    bodies[rng() % bodies.size()]->SetVelocity({8 * std::cos(a), 8 * std::sin(a)});
                }
            }
            sum += s.Frame();
            if (renderer) {
                items += static_cast<double>(renderer->list().items.size());
                vertices += static_cast<double>(renderer->list().vertices.size());
            }
        }
        const double mean = sum / kFramesPerMinute;
        const size_t meanVertices = static_cast<size_t>(vertices / kFramesPerMinute);
        if (m == 1) firstMs = mean, firstVertices = meanVertices;
        lastMs = mean, lastVertices = meanVertices;
        std::map<std::string, int> now = kinds();
        std::string changed;
        for (const auto& [name, n] : now)
            if (before[name] != n && name != "BloodMark(Clone)")
                changed += " " + name + " " + std::to_string(n);
        for (const auto& [name, n] : before)
            if (n && !now.count(name)) changed += " " + name + " 0";
        before = now;
        const struct mallinfo2 heap = mallinfo2();
        const double breakMb = static_cast<double>(heap.arena + heap.hblkhd) / (1 << 20);
        if (m == 1) firstBreakMb = breakMb;
        lastBreakMb = breakMb;
        std::printf("  %6d  %8.3f  %9.2f  %8.2f  %7zu  %5d  %5.0f  %8zu  %7.0f %s\n", m, mean,
                    static_cast<double>(heap.uordblks + heap.hblkhd) / (1 << 20), breakMb,
                    s.scene().ObjectCount(), s.Count("BloodMark(Clone)"), items / kFramesPerMinute,
                    meanVertices, static_cast<double>(dumpBytes) / 1024,
                    m == 1 ? "" : changed.c_str());
    }
    bool ok = true;
    ok &=
        Goal(lastMs <= firstMs * 1.10, "frame " + Fixed(firstMs, 3) + " ms in the first minute, " +
                                           Fixed(lastMs, 3) + " ms in the last");
    ok &= Goal(lastBreakMb <= firstBreakMb * 1.05,
               "the allocator's break " + Fixed(firstBreakMb, 2) + " MB after the first minute, " +
                   Fixed(lastBreakMb, 2) + " MB at the end");
    // The marks fill the parts in the first minutes and stay (bounded by
    // their cap), so the frame's vertices are shown, not held to a goal.
    std::printf("vertices: %zu a frame in the first minute, %zu in the last\n", firstVertices,
                lastVertices);
    ok &= Goal(log.badLines == 0, std::to_string(log.badLines) + " error or not-finite lines" +
                                      (log.first.empty() ? "" : " (first: " + log.first[0] + ")"));
    return ok ? 0 : 1;
}

// --------------------------------------------------------------- bombs --

int Bombs(int count, int seed) {
    std::printf("bombs: %d, one after another, in a full sandbox (seed %d)\n", count, seed);
    SoakLog log;
    Sandbox s(static_cast<uint64_t>(seed));
    s.Ragdolls();
    s.Props(40);
    s.SpawnAt({-6, 4}, [&] { s.ui->CarBoi(); });
    s.SpawnAt({6, 4}, [&] { s.ui->VanBoi(); });
    for (int k = 0; k < 3 * kFramesPerSecond; ++k) s.e->Tick();
    const Bounds b = ReadBounds(s.scene());
    std::printf("yard: ground at %.2f, walls at %.2f and %.2f up to %.2f\n", b.groundTop,
                b.leftInner, b.rightInner, b.wallTop);
    // A body counts as through the ground when its centre is a unit below
    // the ground's top, and through a wall when it is past a wall's inner
    // face by a unit without having been above the wall's top: going over
    // the top is a throw, not a tunnel.
    constexpr float kSlack = 1.0f;  // units
    std::map<std::pair<uint32_t, uint32_t>, bool> wentOver;
    std::mt19937 rng(static_cast<unsigned>(seed));
    long long nonFinite = 0, throughGround = 0, throughWall = 0, thrownOver = 0;
    std::string firstFault;
    int blasts = 0;
    Tally explosions;
    auto check = [&] {
        std::set<std::pair<uint32_t, uint32_t>> effects;
        for (GameObject* g : s.scene().AllObjects())
            if (g->name == "Explosion(Clone)") effects.insert({g->id().index, g->id().generation});
        explosions.See(effects);
        blasts = static_cast<int>(explosions.born);
        for (GameObject* g : s.scene().AllObjects()) {
            Rigidbody2D* rb = g->GetComponent<Rigidbody2D>();
            if (!rb || rb->bodyType != Rigidbody2D::BodyType::Dynamic) continue;
            Vec2 p = rb->position(), v = rb->velocity();
            auto key = std::make_pair(g->id().index, g->id().generation);
            auto fault = [&](long long& counter, const char* what) {
                ++counter;
                if (firstFault.empty())
                    firstFault = g->Path() + " " + what + " at (" + Fixed(p.x) + ", " + Fixed(p.y) +
                                 ") after blast " + std::to_string(blasts);
            };
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(v.x) ||
                !std::isfinite(v.y)) {
                fault(nonFinite, "is not a number");
                continue;
            }
            bool& over = wentOver[key];
            if (p.y > b.wallTop) over = true;
            bool outside = p.x < b.leftInner - kSlack || p.x > b.rightInner + kSlack;
            if (p.y < b.groundTop - kSlack && !(outside && over))
                fault(throughGround, "is below the ground");
            else if (outside && !over)
                fault(throughWall, "is through a wall");
        }
    };
    for (int n = 0; n < count; ++n) {
        // Dropped somewhere over the yard from the menu, which removes it 3 s
        // later, 0.1 s after its blast.
        Vec2 at{static_cast<float>(rng() % 1800) / 100.f - 9.f, 3 + static_cast<float>(rng() % 6)};
        s.SpawnAt(at, [&] { s.ui->Bamb(); });
        for (int k = 0; k < 4 * kFramesPerSecond; ++k) {
            s.e->Tick();
            if (k % 6 == 0) check();
        }
        if ((n + 1) % 100 == 0)
            std::printf("  %4d bombs: %zu objects (%d blood marks), %d bodies\n", n + 1,
                        s.scene().ObjectCount(), s.Count("BloodMark(Clone)"),
                        s.e->Get<PhysicsWorld>()->BodyCount());
    }
    for (const auto& [id, over] : wentOver) thrownOver += over;
    check();
    bool ok = true;
    ok &= Goal(nonFinite == 0, std::to_string(nonFinite) +
                                   " sightings of a body whose place or "
                                   "speed is not a number");
    ok &= Goal(throughGround + throughWall == 0,
               std::to_string(throughGround) + " sightings below the ground, " +
                   std::to_string(throughWall) + " through a wall" +
                   (firstFault.empty() ? "" : " (first: " + firstFault + ")"));
    ok &= Goal(log.badLines == 0, std::to_string(log.badLines) + " error or not-finite lines" +
                                      (log.first.empty() ? "" : " (first: " + log.first[0] + ")"));
    ok &= Goal(blasts == count,
               std::to_string(blasts) + " blasts of " + std::to_string(count) + " bombs");
    std::printf("%lld bodies were thrown above the walls at some point\n", thrownOver);
    return ok ? 0 : 1;
}

int Usage() {
    std::fputs(
        "usage: soak yard [--minutes M] [--seeds A..B]\n"
        "       soak churn [--count N]\n"
        "       soak armed [--minutes M] [--seed S]\n"
        "       soak bombs [--count N] [--seed S]\n",
        stderr);
    return 2;
}

}  // namespace
}  // namespace fy

int main(int argc, char** argv) {
    using namespace fy;
    // Figures as they come: a soak runs for minutes, often into a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc < 2) return Usage();
    std::string what = argv[1];
    long long minutes = 60, count = -1, seed = 1, first = 1, last = 3;
    for (int k = 2; k < argc; ++k) {
        std::string a = argv[k];
        std::string v = k + 1 < argc ? argv[++k] : "";
        if (a == "--minutes" && ParseInt(v, minutes) && minutes > 0) continue;
        if (a == "--count" && ParseInt(v, count) && count > 0) continue;
        if (a == "--seed" && ParseInt(v, seed) && seed >= 0) continue;
        if (a == "--seeds") {
            auto dots = v.find("..");
            if (dots != std::string::npos && ParseInt(v.substr(0, dots), first) &&
                ParseInt(v.substr(dots + 2), last) && first <= last)
                continue;
        }
        return Usage();
    }
    if (what == "yard")
        return Yard(static_cast<int>(minutes), static_cast<int>(first), static_cast<int>(last));
    if (what == "churn") return Churn(count > 0 ? count : 100000);
    if (what == "armed")
        return Armed(static_cast<int>(minutes == 60 ? 10 : minutes), static_cast<int>(seed));
    if (what == "bombs")
        return Bombs(static_cast<int>(count > 0 ? count : 1000), static_cast<int>(seed));
    return Usage();
}
