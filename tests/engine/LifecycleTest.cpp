/*
 * Drives a headless game instance frame by frame and checks when component hooks run, when objects
 * come and go, and how scenes replace each other. Work done between frames, such as creating,
 * destroying or asking for a scene load, is set against what the next Step does with it, since
 * several effects wait for that step. Small components record the hooks they receive in a journal,
 * a counter or a field, and the tests compare those records with the expected order. Look-ups,
 * transforms, services kept per instance and the random source are covered as well.
 */
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Resources.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using engine::Component;
using engine::DestroyReason;
using engine::GameObject;
using engine::Handle;

// Writes every hook it receives into a shared journal.
class Recorder : public Component
{
public:
    // The journal is borrowed and written to without a null check, so it must stay alive for as
    // long as hooks can still arrive. The label tells several recorders in one journal apart.
    explicit Recorder(std::vector<std::string>* journal, std::string label = "r")
        : journal_(journal), label_(std::move(label))
    {
    }

    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override
    {
        Note("start");
        // Copies the value as it stands when OnStart runs. A seenAtStart of -1 therefore means
        // that the hook has not run yet.
        seenAtStart = configured;
    }
    void OnUpdate(float) override { Note("update"); }
    void OnFixedUpdate(float) override { Note("fixed"); }
    void OnLateUpdate(float) override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy(DestroyReason reason) override
    {
        // Only a scene unload gets its own entry; every other reason is noted as plain "destroy".
        Note(reason == DestroyReason::SceneUnload ? "destroy-unload" : "destroy");
    }

    int configured = 0;
    int seenAtStart = -1;

private:
    void Note(const char* what) { journal_->push_back(label_ + ":" + what); }
    std::vector<std::string>* journal_;
    std::string label_;
};

class Counter : public Component
{
public:
    void OnUpdate(float) override { ++updates; }
    int updates = 0;
};

class Thrower : public Component
{
public:
    void OnUpdate(float) override
    {
        // Counted before the throw, so the failed call is included in the total.
        ++calls;
        throw std::runtime_error("broken");
    }
    int calls = 0;
};

class Lifecycle : public testing_support::HeadlessFixture
{
protected:
    std::vector<std::string> journal; // outlives the instance, whose shutdown still reports
};

// Create and enable run inside AddComponent, while start waits for the first Step and comes before
// that frame's fixed step. Destroy only marks the object: the journal stays empty until the next
// Step, which adds disable and destroy but no further update.
TEST_F(Lifecycle, FrameOrderOfHooks)
{
    GameObject& o = GetScene().CreateObject("ship");
    o.AddComponent<Recorder>(&journal);
    EXPECT_EQ(journal, (std::vector<std::string>{"r:create", "r:enable"}));
    journal.clear();

    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"r:start", "r:fixed", "r:update", "r:late"}));
    journal.clear();

    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"r:fixed", "r:update", "r:late"}));
    journal.clear();

    GetScene().Destroy(o);
    EXPECT_TRUE(journal.empty());
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"r:disable", "r:destroy"}));
}

TEST_F(Lifecycle, TimeScaleZeroHaltsFixedStepsButNotFrames)
{
    GetScene().CreateObject("o").AddComponent<Recorder>(&journal);
    Step();
    journal.clear();
    // With scaled time at zero no fixed step falls due, yet the three frames still bring three
    // updates. Code that must go on during a pause has to read unscaledDeltaTime, because
    // deltaTime is 0.
    Game().GetTime().SetTimeScale(0.0f);
    Step(3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r:fixed"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r:update"), 3);
    EXPECT_FLOAT_EQ(Game().GetTime().deltaTime, 0.0f);
    EXPECT_GT(Game().GetTime().unscaledDeltaTime, 0.0f);
}

TEST_F(Lifecycle, CreatorConfiguresBeforeTheFirstFrame)
{
    Game().GetResources().RegisterTemplate("Bonus/ItemFx",
                                           [&](GameObject& root)
                                           {
                                               root.AddComponent<Recorder>(&journal);
                                               GetScene().CreateObject("Sparks", &root);
                                           });
    // The template was registered as "Bonus/ItemFx", so the look-up ignores case. The new object
    // is named after the last part of the registered path, with "(Clone)" added.
    GameObject* fx = GetScene().Instantiate("bonus/itemfx", {3.0f, 4.0f});
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->Name(), "ItemFx(Clone)");
    EXPECT_EQ(journal, (std::vector<std::string>{"r:create", "r:enable"}));
    EXPECT_EQ(fx->GetTransform().Position(), (engine::Vec2{3.0f, 4.0f}));
    ASSERT_NE(fx->FindChild("Sparks"), nullptr);

    // Create and enable have already run inside Instantiate, but start has not. The creator can
    // thus still set fields that OnStart will read, here 7.
    fx->GetComponent<Recorder>()->configured = 7;
    Step();
    EXPECT_EQ(fx->GetComponent<Recorder>()->seenAtStart, 7);
}

TEST_F(Lifecycle, ObjectsCreatedDuringAPassJoinTheNext)
{
    class Spawner : public Component
    {
    public:
        void OnUpdate(float) override
        {
            // The pointer doubles as a guard, so only the first update makes a child. That child
            // misses the pass it was born in and has 0 updates after one Step and 1 after the
            // second.
            if (!spawned)
                spawned = &GetScene().CreateObject("child").AddComponent<Counter>();
        }
        Counter* spawned = nullptr;
    };
    Spawner& s = GetScene().CreateObject("spawner").AddComponent<Spawner>();
    Step();
    ASSERT_NE(s.spawned, nullptr);
    EXPECT_EQ(s.spawned->updates, 0);
    Step();
    EXPECT_EQ(s.spawned->updates, 1);
}

TEST_F(Lifecycle, DestroyStopsCallsAtOnceAndHandlesGoMissing)
{
    GameObject& parent = GetScene().CreateObject("parent");
    GameObject& child = GetScene().CreateObject("child", &parent);
    Counter& counter = child.AddComponent<Counter>();
    Handle<GameObject> parentHandle(parent);
    Handle<Counter> counterHandle(counter);
    Step();
    EXPECT_EQ(counter.updates, 1);

    class Killer : public Component
    {
    public:
        void OnUpdate(float) override
        {
            if (auto* p = target.Get())
                GetScene().Destroy(*p);
        }
        Handle<GameObject> target;
    };
    // The killer runs first, so the child must get no update in that same frame.
    GameObject& killerObj = GetScene().CreateObject("killer");
    Killer& killer = killerObj.AddComponent<Killer>();
    killer.target = parentHandle;
    // Destroying the parent marks the child as well and hides the parent from Find at once. Both
    // objects can still be read through their references until the next Step removes them, after
    // which the handles answer null.
    GetScene().Destroy(parent);
    EXPECT_TRUE(parent.IsDestroyed());
    EXPECT_TRUE(child.IsDestroyed());
    EXPECT_EQ(GetScene().Find("parent"), nullptr);
    Step();
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(counterHandle);
    EXPECT_EQ(counterHandle.Get(), nullptr);
    // Only the killer is left.
    EXPECT_EQ(GetScene().ObjectCount(), 1u);
}

// The delay of 0.5 counts scaled seconds: 0.45 pass, then a whole second at time scale 0 adds
// nothing, and the last 0.1 brings the total to 0.55, past the limit.
TEST_F(Lifecycle, DelayedDestroyUsesScaledTime)
{
    GameObject& o = GetScene().CreateObject("smoke");
    Handle<GameObject> h(o);
    GetScene().Destroy(o, 0.5f);
    StepSeconds(0.45f);
    EXPECT_TRUE(h);
    Game().GetTime().SetTimeScale(0.0f);
    StepSeconds(1.0f);
    EXPECT_TRUE(h);
    Game().GetTime().SetTimeScale(1.0f);
    StepSeconds(0.1f);
    EXPECT_FALSE(h);
}

TEST_F(Lifecycle, DisableAndReactivateCallsEnableHooksOnSubtree)
{
    GameObject& panel = GetScene().CreateObject("panel");
    GameObject& button = GetScene().CreateObject("button", &panel);
    button.AddComponent<Recorder>(&journal, "b");
    Step();
    journal.clear();
    panel.SetActive(false);
    // The button's own flag stays true, and only the parent's state makes it inactive. That is why
    // reactivating the panel brings the button back without touching it.
    EXPECT_FALSE(button.ActiveInHierarchy());
    EXPECT_TRUE(button.ActiveSelf());
    Step();
    panel.SetActive(true);
    // The Step in between leaves no entry, since an inactive object gets no frame hooks. Coming
    // back calls enable alone, not create a second time.
    EXPECT_EQ(journal, (std::vector<std::string>{"b:disable", "b:enable"}));
}

TEST_F(Lifecycle, InactiveObjectIsCreatedOnFirstActivation)
{
    GameObject& o = GetScene().CreateObject("hidden");
    o.SetActive(false);
    o.AddComponent<Recorder>(&journal);
    // A component added to an inactive object gets no hook at all, not even create, so nothing
    // that OnCreate sets up exists before the first activation.
    EXPECT_TRUE(journal.empty());
    o.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"r:create", "r:enable"}));
}

TEST_F(Lifecycle, FindByNamePathTagAndType)
{
    GameObject& panel = GetScene().CreateObject("GamePanel");
    GameObject& texts = GetScene().CreateObject("Texts", &panel);
    GameObject& gold = GetScene().CreateObject("Gold", &texts);
    gold.AddComponent<Counter>();
    GameObject& p1 = GetScene().CreateObject("ship1");
    p1.SetTag("Player");
    GameObject& p2 = GetScene().CreateObject("ship2");
    p2.SetTag("Player");

    EXPECT_EQ(GetScene().Find("GamePanel/Texts/Gold"), &gold);
    EXPECT_EQ(GetScene().Find("/GamePanel/Texts/Gold"), &gold);
    EXPECT_EQ(GetScene().Find("Gold"), &gold);
    // A path must name each level: this one leaves out "Texts" and finds nothing, while the bare
    // name "Gold" is found at any depth.
    EXPECT_EQ(GetScene().Find("GamePanel/Gold"), nullptr);
    EXPECT_EQ(panel.FindChild("Texts/Gold"), &gold);
    EXPECT_EQ(gold.Path(), "GamePanel/Texts/Gold");
    EXPECT_EQ(GetScene().FindWithTag("Player"), &p1);
    EXPECT_EQ(GetScene().FindAllWithTag("Player").size(), 2u);
    EXPECT_EQ(panel.GetComponentInChildren<Counter>(), gold.GetComponent<Counter>());
    // The search upwards begins with the object itself, so gold finds its own counter.
    EXPECT_EQ(gold.GetComponentInParent<Counter>(), gold.GetComponent<Counter>());
    EXPECT_NE(GetScene().FindObjectOfType<Counter>(), nullptr);

    // Switching off the middle object hides Gold from scene look-ups although Gold's own flag is
    // untouched. The component search skips it too, unless true is passed to include inactive
    // objects.
    texts.SetActive(false);
    EXPECT_EQ(GetScene().Find("GamePanel/Texts/Gold"), nullptr);
    EXPECT_EQ(GetScene().Find("Gold"), nullptr);
    EXPECT_EQ(panel.GetComponentInChildren<Counter>(), nullptr);
    EXPECT_NE(panel.GetComponentInChildren<Counter>(true), nullptr);
    EXPECT_EQ(panel.FindChild("Texts/Gold"), &gold); // a child look-up sees inactive objects
}

TEST_F(Lifecycle, WorldAndLocalTransforms)
{
    GameObject& ship = GetScene().CreateObject("ship");
    ship.GetTransform().SetPosition({10.0f, 0.0f});
    ship.GetTransform().SetRotation(90.0f);
    GameObject& cannon = GetScene().CreateObject("cannon", &ship);
    cannon.GetTransform().SetLocalPosition({1.0f, 0.0f});
    // A turn of 90 degrees is counterclockwise, so the local offset (1, 0) becomes (0, 1) and the
    // cannon lands at (10, 1). In the same way its up direction (0, 1) becomes (-1, 0).
    const engine::Vec2 p = cannon.GetTransform().Position();
    EXPECT_NEAR(p.x, 10.0f, 1e-5f);
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
    EXPECT_NEAR(cannon.GetTransform().Up().x, -1.0f, 1e-5f);

    // Passing true keeps the place in the world, so the local values are worked out anew. Left as
    // they were, (1, 0) without a parent would give a y of 0 instead of 1.
    cannon.SetParent(nullptr, true);
    EXPECT_NEAR(cannon.GetTransform().Position().y, 1.0f, 1e-5f);
    EXPECT_NEAR(cannon.GetTransform().Rotation(), 90.0f, 1e-4f);
}

TEST_F(Lifecycle, MissingTemplateOrSceneGivesErrorAndNothing)
{
    ExpectErrors("resources");
    ExpectErrors("scene");
    EXPECT_EQ(GetScene().Instantiate("Nope/Missing"), nullptr);
    EXPECT_FALSE(Game().Scenes().LoadScene("NoSuchScene"));
    EXPECT_EQ(Game().Scenes().LoadSceneAsync("NoSuchScene"), nullptr);
    EXPECT_EQ(Game().GetResources().GetSprite("missing/sprite"), nullptr);
    // The missing template and the missing sprite log one error each here; the two failed scene
    // loads belong to the "scene" channel.
    EXPECT_EQ(Logs().Count(engine::LogLevel::Error, "resources"), 2u);
    Step();
}

// The exception ends neither the frame nor the object. Thrower is switched off after its first
// call, while the counter beside it gets all three updates, including the one in the frame of the
// throw.
TEST_F(Lifecycle, ThrowingHookDisablesOnlyThatComponent)
{
    ExpectErrors("engine");
    GameObject& o = GetScene().CreateObject("o");
    Thrower& t = o.AddComponent<Thrower>();
    Counter& c = o.AddComponent<Counter>();
    Step(3);
    EXPECT_EQ(t.calls, 1);
    EXPECT_FALSE(t.IsEnabled());
    EXPECT_EQ(c.updates, 3);
}

TEST_F(Lifecycle, SceneLoadReplacesObjectsAndKeepsTheKeptOnes)
{
    Game().Scenes().Register(
        "Harbour", 1, [&](engine::Scene& s) { s.CreateObject("dock").AddComponent<Recorder>(&journal, "dock"); });
    Game().Scenes().Register("Open", 2, [&](engine::Scene& s) { s.CreateObject("sea"); });
    // LoadNow swaps the scene at once, so the keeper created next belongs to Harbour and has to be
    // marked to survive the following load.
    ASSERT_TRUE(Game().Scenes().LoadNow("Harbour"));
    GameObject& keeper = GetScene().CreateObject("Language");
    GetScene().KeepAcrossLoads(keeper);
    Step();
    journal.clear();

    ASSERT_TRUE(Game().Scenes().LoadScene(2));
    // LoadScene only files a request, and the old scene stays whole until the Step. As the journal
    // shows, the dock still gets its full last frame before it is disabled and destroyed with the
    // unload reason.
    EXPECT_NE(GetScene().Find("dock"), nullptr);
    Step();
    EXPECT_EQ(GetScene().Name(), "Open");
    EXPECT_EQ(GetScene().BuildIndex(), 2);
    EXPECT_EQ(GetScene().Find("dock"), nullptr);
    EXPECT_NE(GetScene().Find("sea"), nullptr);
    EXPECT_NE(GetScene().Find("Language"), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"dock:fixed", "dock:update", "dock:late", "dock:disable",
                                                 "dock:destroy-unload"}));
}

TEST_F(Lifecycle, AsyncLoadReportsProgressThenActivates)
{
    Game().Scenes().Register("A", 0, [](engine::Scene& s) { s.CreateObject("a"); });
    Game().Scenes().Register("B", 1, [](engine::Scene& s) { s.CreateObject("b"); });
    Game().Scenes().LoadNow("A");
    auto load = Game().Scenes().LoadSceneAsync("B");
    ASSERT_NE(load, nullptr);
    // Held back before the first Step, the load stops at 0.9 and scene A stays current however
    // many frames pass. Once activation is allowed, a single Step swaps the scene and sets
    // progress to 1 and isDone.
    load->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(load->progress, 0.0f);
    Step();
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    Step(5);
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(GetScene().Name(), "A");
    load->allowSceneActivation = true;
    Step();
    EXPECT_TRUE(load->isDone);
    EXPECT_FLOAT_EQ(load->progress, 1.0f);
    EXPECT_EQ(GetScene().Name(), "B");
}

// Plain data used as a service. It is never registered here: Service<Fleet>() hands each game
// instance its own copy on request.
struct Fleet
{
    int ships = 0;
};

TEST_F(Lifecycle, TwoInstancesAreIsolated)
{
    auto other = MakeInstance(99, "other");
    Game().Service<Fleet>().ships = 3;
    GetScene().CreateObject("ship").SetTag("Player");
    other->Service<Fleet>().ships = 8;

    EXPECT_EQ(Game().Service<Fleet>().ships, 3);
    EXPECT_EQ(other->Service<Fleet>().ships, 8);
    EXPECT_EQ(other->GetScene().FindWithTag("Player"), nullptr);

    class WhoAmI : public Component
    {
    public:
        // Current() names the instance being stepped, so each component sees its own game. Outside
        // a Step it is null again, as the last check of this test shows.
        void OnUpdate(float) override { seen = engine::GameInstance::Current(); }
        engine::GameInstance* seen = nullptr;
    };
    WhoAmI& mine = GetScene().CreateObject("a").AddComponent<WhoAmI>();
    WhoAmI& theirs = other->GetScene().CreateObject("b").AddComponent<WhoAmI>();
    Step();
    other->Step();
    other->Step();
    EXPECT_EQ(mine.seen, &Game());
    EXPECT_EQ(theirs.seen, other.get());
    EXPECT_EQ(Game().GetTime().frameCount, 1u);
    EXPECT_EQ(other->GetTime().frameCount, 2u);
    EXPECT_EQ(engine::GameInstance::Current(), nullptr);
}

// The upper bound is left out, so Range(1, 4) gives 1, 2 or 3. An empty or reversed range returns
// its first argument, 5 in both cases, and equal seeds give equal series.
TEST(RandomSource, WholeNumberBoundsFollowTheGameConventions)
{
    engine::Random r(7);
    for (int i = 0; i < 1000; ++i)
    {
        const int v = r.Range(1, 4);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 4);
    }
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
    engine::Random a(42), b(42);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a.Range(0, 1000000), b.Range(0, 1000000));
}

} // namespace
