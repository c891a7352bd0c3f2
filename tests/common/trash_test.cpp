// Trash: the object that carries it goes 5 s after it starts; one cleared
// earlier is simply gone.
#include "common/trash.h"

#include <gtest/gtest.h>

#include "platform/core/engine_all.h"

namespace fy {
namespace {

void RunFor(Engine& e, double seconds) {
    double end = e.timeExact() + seconds;
    while (e.timeExact() + 1e-9 < end) e.Tick();
}

TEST(Trash, RemovesItsObjectFiveSecondsAfterStart) {
    MemoryLogSink log;
    Engine e;
    TemplateRef sound = MakeTemplate("Thud", [](GameObject& root) { root.AddComponent<Trash>(); });
    Ref<GameObject> first, second, bystander;
    e.LoadSceneNow("t", [&](Scene& s) {
        first = &s.CreateObject("first");
        first->AddComponent<Trash>();
        s.CreateObject("child", &first->transform());
        bystander = &s.CreateObject("bystander");
    });
    RunFor(e, 2.0);
    // A clone made later counts its five seconds from its own start.
    second = e.scene()->Instantiate(*sound, Vec3{1, 2, 0}, 0);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->name, "Thud(Clone)");

    RunFor(e, 2.9);  // t = 4.9
    EXPECT_TRUE(first);
    RunFor(e, 0.2);  // t = 5.1
    EXPECT_FALSE(first);
    EXPECT_EQ(e.scene()->Find("child"), nullptr);  // the subtree goes along
    EXPECT_TRUE(second);
    RunFor(e, 1.8);  // t = 6.9, the clone started at about 2.0
    EXPECT_TRUE(second);
    RunFor(e, 0.2);
    EXPECT_FALSE(second);
    EXPECT_TRUE(bystander);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST(Trash, AnObjectClearedEarlierIsSimplyGone) {
    MemoryLogSink log;
    Engine e;
    Ref<GameObject> container, thing, sibling;
    e.LoadSceneNow("t", [&](Scene& s) {
        container = &s.CreateObject("Trash");
        thing = &s.CreateObject("Sound", &container->transform());
        thing->AddComponent<Trash>();
        sibling = &s.CreateObject("Sound", &container->transform());
    });
    RunFor(e, 1.0);
    // Cleared as the sandbox's clear button does: the container's children
    // go at the end of this frame.
    for (Transform* child : container->transform().Children())
        e.scene()->Destroy(&child->gameObject());
    e.Tick();
    EXPECT_FALSE(thing);
    EXPECT_FALSE(sibling);
    size_t before = e.scene()->ObjectCount();
    RunFor(e, 6.0);  // past the pending removal
    EXPECT_EQ(e.scene()->ObjectCount(), before);
    EXPECT_TRUE(container);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace fy
