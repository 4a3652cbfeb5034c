// The object pool: its reserve, growth by half the reserve, and trimming that keeps the reserve.
#include <gtest/gtest.h>

#include <vector>

#include "core/define/MemoryPoolPrefabs.h"
#include "platform/engine/World.h"
#include "support/Harness.h"

namespace {

// Runs the object pool in a harness world with an empty component as the pooled thing. A pool gets
// its template and its limits first and fills its reserve in the next frame. GetObject() shows a
// hidden copy and hands it out, and hiding the copy's node is all it takes to give it back.
// Destroyed nodes go away in a later frame, so the tests step the world before they count what is
// left.
class Shard : public engine::Component {
    TZ_COMPONENT(Shard)
};

using ShardPool = MemoryPoolPrefabs<Shard>;

// Neither position nor scale is a plain default, so a copy that failed to take them from the
// template would show.
const engine::Vec3 kTemplatePosition{1, 2, 0};
const engine::Vec3 kTemplateScale{0.5f, 0.5f, 1};

struct Pool : ::testing::Test {
    // A pool object holding its template as a child, started by one frame.
    ShardPool* MakePool(int reserve) {
        engine::Node* owner = h.World().CreateNode("Pool");
        engine::Node* shard = owner->CreateChild("Shard");
        shard->SetLocalPosition(kTemplatePosition);
        shard->SetLocalScale(kTemplateScale);
        ShardPool* pool = owner->AddComponent<ShardPool>();
        // The template and the reserve must be set before the step below, because the pool makes
        // its copies in that first frame.
        pool->m_content = shard->AddComponent<Shard>();
        pool->m_reservesize = reserve;
        h.Step();
        return pool;
    }
    // Counts the copies ready to be handed out. Each entry must still have a living copy, as the
    // pointer is used directly.
    static int Hidden(const ShardPool& pool) {
        int n = 0;
        for (auto& e : pool.Entries()) n += !e.instance.Get()->GetNode()->ActiveSelf();
        return n;
    }

    tz::test::Harness h;
};

TEST_F(Pool, ReserveAndGrowthByHalf) {
    struct Case {
        int reserve, requests;
        int reserveAfterStart, entries;
    };
    // When nothing is hidden the pool adds half its reserve: with 10, the 11th request makes 15
    // entries and the 16th makes 20. A reserve of 3 grows by one at a time. Reserves of 0 and 1
    // are raised to 2, so that half of it is still one copy.
    for (Case c : {Case{10, 0, 10, 10}, Case{10, 10, 10, 10}, Case{10, 11, 10, 15}, Case{10, 16, 10, 20},
                   Case{3, 4, 3, 4}, Case{3, 5, 3, 5}, Case{1, 3, 2, 3}, Case{0, 2, 2, 2}}) {
        ShardPool* pool = MakePool(c.reserve);
        EXPECT_EQ(pool->m_reservesize, c.reserveAfterStart) << c.reserve;
        EXPECT_FALSE(pool->m_content->GetNode()->ActiveSelf()) << "the template is hidden";
        ASSERT_EQ(pool->GetPrefabsCount(), c.reserveAfterStart);
        EXPECT_EQ(Hidden(*pool), c.reserveAfterStart);
        std::vector<Shard*> taken;
        for (int i = 0; i < c.requests; ++i) taken.push_back(pool->GetObject());
        EXPECT_EQ(pool->GetPrefabsCount(), c.entries) << c.reserve << " " << c.requests;
        for (int i = 0; i < c.requests; ++i) {
            // Handed out in entry order: a miss hands out the first copy it made.
            EXPECT_EQ(taken[i], pool->Entries()[i].instance.Get());
            engine::Node* n = taken[i]->GetNode();
            EXPECT_TRUE(n->ActiveSelf());
            EXPECT_EQ(n->Parent(), pool->GetNode());
            EXPECT_EQ(n->LocalPosition(), kTemplatePosition);
            EXPECT_EQ(n->LocalScale(), kTemplateScale);
        }
        // The copies made by growth but not yet asked for stay hidden.
        EXPECT_EQ(Hidden(*pool), c.entries - c.requests);
        pool->GetNode()->Destroy();
        // Lets the destruction take effect before the next case builds its own pool.
        h.Step();
    }
}

TEST_F(Pool, HiddenCopiesComeBackAtTheTemplatesPlaceOrWhereAsked) {
    ShardPool* pool = MakePool(4);
    Shard* a = pool->GetObject();
    // Moved away before it is given back, so the check below shows that the place is reset on
    // handing out.
    a->GetNode()->SetLocalPosition({9, 9, 9});
    a->GetNode()->SetActive(false);  // given back
    EXPECT_EQ(pool->GetObject(), a);
    EXPECT_EQ(a->GetNode()->LocalPosition(), kTemplatePosition);

    engine::Node* elsewhere = h.World().CreateNode("Elsewhere");
    // Applies to copies handed out from now on.
    pool->SetParent(elsewhere);
    Shard* b = pool->GetObject({3, 4, 5}, 2);
    EXPECT_EQ(b->GetNode()->Parent(), elsewhere);
    EXPECT_EQ(b->GetNode()->LocalPosition(), (engine::Vec3{3, 4, 5}));
    // The number asked for replaces the template's 0.5 in x and y, and z stays 1.
    EXPECT_EQ(b->GetNode()->LocalScale(), (engine::Vec3{2, 2, 1}));

    // A copy destroyed by someone else drops out of the pool.
    b->GetNode()->Destroy();
    h.Step();
    // This request makes the pool notice the dead entry. Two hidden copies are left, so it needs
    // no growth, and the count goes from 4 to 3.
    pool->GetObject();
    EXPECT_EQ(pool->GetPrefabsCount(), 3);
}

TEST_F(Pool, TrimmingRemovesOldHiddenCopiesButNeverGoesBelowTheReserve) {
    struct Case {
        int shown;        // copies still in use when trimming
        int freshHidden;  // copies given back just before trimming
        int entriesAfter;
    };
    // Each case starts with 15 copies and a reserve of 10, so at most five can go. With 3 shown
    // there are 12 old hidden copies, yet five are removed. With 12 shown three are old, which
    // leaves 12. With 10 shown and 5 fresh none is old, and all 15 stay.
    for (Case c : {Case{0, 0, 10}, Case{3, 0, 10}, Case{0, 4, 10}, Case{12, 0, 12}, Case{10, 5, 15}}) {
        ShardPool* pool = MakePool(10);
        std::vector<Shard*> taken;
        for (int i = 0; i < 15; ++i) taken.push_back(pool->GetObject());
        ASSERT_EQ(pool->GetPrefabsCount(), 15);
        for (Shard* s : taken) s->GetNode()->SetActive(false);
        // One frame of 61 seconds, just over the limit of 60 used for trimming.
        h.Step(1, 61.0f);  // a minute of real time passes
        // Hidden copies go out in entry order, so these are the first ones in taken. The last
        // freshHidden of them are hidden again and count as recently used.
        for (int i = 0; i < c.shown + c.freshHidden; ++i) pool->GetObject();
        for (int i = c.shown; i < c.shown + c.freshHidden; ++i) taken[i]->GetNode()->SetActive(false);

        pool->RemoveLongTimePrefabs(60);
        EXPECT_EQ(pool->GetPrefabsCount(), c.entriesAfter) << c.shown << " " << c.freshHidden;
        for (int i = 0; i < c.shown + c.freshHidden; ++i)
            EXPECT_EQ(pool->Entries()[i].instance.Get(), taken[i]) << "in use or fresh: kept";
        if (c.shown + c.freshHidden == 0) {
            // The five removed were taken[0] to taken[4], so taken[5] is now in front.
            EXPECT_EQ(pool->Entries()[0].instance.Get(), taken[5]) << "oldest first";
        }
        pool->RemoveLongTimePrefabs(60);
        EXPECT_EQ(pool->GetPrefabsCount(), c.entriesAfter) << "a second trim finds nothing more";
        h.Step();
        std::vector<Shard*> alive;
        // The flag includes hidden objects, which is why the hidden template is counted.
        h.World().FindComponents<Shard>(alive, true);
        EXPECT_EQ(alive.size(), static_cast<size_t>(c.entriesAfter + 1)) << "the copies and the template";

        // Unlike trimming, this ignores the reserve and whether a copy is in use. The template is
        // not an entry and survives.
        pool->RemoveAllPrefabs();
        EXPECT_EQ(pool->GetPrefabsCount(), 0);
        h.Step();
        alive.clear();
        h.World().FindComponents<Shard>(alive, true);
        EXPECT_EQ(alive.size(), 1u);
        pool->GetNode()->Destroy();
        h.Step();
    }
}

}  // namespace

namespace {

// Counts the copies taken while still in use.
class CountingPool : public ShardPool {
    TZ_COMPONENT(CountingPool)
  public:
    std::vector<Shard*> gaveWay;

  protected:
    void OnGiveWay(Shard& copy) override { gaveWay.push_back(&copy); }
};

TEST_F(Pool, CappedPoolMakesItsCapAtStartAndTheOldestInUseGivesWay) {
    engine::Node* owner = h.World().CreateNode("Capped");
    auto* pool = owner->AddComponent<CountingPool>();
    pool->m_content = owner->CreateChild("Shard")->AddComponent<Shard>();
    pool->m_reservesize = 10;
    // The cap is below the reserve of 10, so it decides how many copies are made at start.
    pool->m_maxShown = 3;
    h.Step();
    ASSERT_EQ(pool->GetPrefabsCount(), 3) << "the cap is made at start";
    Shard* a = pool->GetObject();
    Shard* b = pool->GetObject();
    Shard* c = pool->GetObject();
    EXPECT_EQ(pool->GetObject(), a) << "all in use: the oldest gives way";
    b->GetNode()->SetActive(false);
    // Nobody has to give way here, so OnGiveWay isn't called. Being handed out again makes b the
    // newest.
    EXPECT_EQ(pool->GetObject(), b) << "a hidden copy goes first";
    // Now c was handed out longest ago, then a, then b.
    EXPECT_EQ(pool->GetObject(), c);
    EXPECT_EQ(pool->GetObject(), a);
    EXPECT_EQ(pool->GetPrefabsCount(), 3) << "never grows";
    // Lists the copies taken while in use, in order. b is missing because it was hidden when it
    // was reused, and a appears twice because it became the oldest again after c.
    EXPECT_EQ(pool->gaveWay, (std::vector<Shard*>{a, c, a}));
    EXPECT_TRUE(a->GetNode()->ActiveSelf() && b->GetNode()->ActiveSelf() && c->GetNode()->ActiveSelf());
}

}  // namespace
