// Cost of one game frame: a harbour of 300 physics bodies and 1,000 behaviour components stepped
// through GameInstance::Step, plus the same load without physics, and physics with no behaviours
// (the bodies then fall asleep), so the shares of the engine core and of Box2D can be told apart.
// The budget is 1 ms a frame on one core. Beside them, the same bodies, forces and rays in a bare Box2D
// world with no engine around it, stepped in turns with the engine's, and the ratio of the two.
#include "engine/core/Component.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/services/Random.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

using engine::GameObject;
using engine::Vec2;

// The first 200 bodies are ships and the last 100 barrels, a split written as i < 200 in both
// MakeHarbour and BareHarbour. Change it in both, or the ratio compares different loads.
constexpr int BODIES = 300;
// The total that the buoys fill up to in MakeHarbour. It counts the behaviours defined here and
// leaves out colliders and rigidbodies.
constexpr int COMPONENTS = 1000;
// Frames run before any timing, so that bodies placed at random have pushed out of one another and
// picked up speed. At the bare world's 1/60 s step this is two seconds.
constexpr int WARM_UP_FRAMES = 120;

// Drives a ship: thrust ahead, a steady turn (so ships meet and collide).
class Helm final : public engine::Component
{
public:
    // Without physics the object has no rigidbody, so the handle stays empty and OnFixedUpdate
    // does nothing.
    void OnStart() override { body_ = GetComponent<engine::Rigidbody2D>(); }
    void OnFixedUpdate(float) override
    {
        if (auto* rb = body_.Get())
        {
            // Thrust follows the ship's current heading, so together with the torque below it
            // bends the path into a curve.
            rb->AddForce(GetTransform().Up() * thrust);
            rb->AddTorque(turn);
        }
    }
    float thrust = 4.0f;
    float turn = 0.2f;

private:
    engine::Handle<engine::Rigidbody2D> body_;
};

// Per-frame bookkeeping of the kind HUDs and timers do.
class Ledger final : public engine::Component
{
public:
    void OnUpdate(float dt) override
    {
        elapsed += dt;
        // Subtracting rather than setting to zero keeps the remainder: 1.01 becomes 0.01, and no
        // time is lost over many wraps.
        if (elapsed > 1.0f)
            elapsed -= 1.0f;
        // Adds up the distance from the world's origin weighted by time, not the path travelled.
        // It serves as a small load that reads the transform.
        distance += GetTransform().Position().Length() * dt;
    }
    // Counts contact points, not collisions: one event with two contacts adds 2.
    void OnCollisionEnter(const engine::Collision& c) override { hits += c.contacts.size(); }
    float elapsed = 0.0f;
    float distance = 0.0f;
    std::size_t hits = 0;
};

// A look-ahead ray each frame, as bots avoid coasts.
class Whisker final : public engine::Component
{
public:
    void OnUpdate(float) override
    {
        // The ray starts 0.8 ahead of the centre, at the tip of a capsule 1.6 long, so that the
        // ship's own hull is not in its way. BareHarbour::Step casts the same ray; keep offset and
        // length equal in both.
        const auto hit =
            engine::Physics::Raycast(GetTransform().Position() + GetTransform().Up() * 0.8f, GetTransform().Up(), 6.0f);
        blocked = hit.has_value();
    }
    bool blocked = false;
};

// Scenery that animates without physics: flags, buoys, clouds.
class Bob final : public engine::Component
{
public:
    void OnUpdate(float dt) override
    {
        phase += dt;
        // Swings between -10 and 10 as the phase grows. Random starting phases keep the buoys from
        // moving in step.
        GetTransform().SetLocalRotation(std::sin(phase) * 10.0f);
    }
    void OnLateUpdate(float) override { GetTransform().SetLocalZ(std::cos(phase)); }
    float phase = 0.0f;
};

// side: of the square harbour, world units; a smaller one crowds the ships into more contacts.
// scenery: the bookkeeping components (ledgers, bobbing buoys) besides the helms and whiskers.
std::unique_ptr<engine::GameInstance> MakeHarbour(bool withPhysics, bool withBehaviours, float side,
                                                  bool scenery = true)
{
    // The fixed seed gives the same harbour for the same arguments. All placement draws from one
    // generator, so switching physics or behaviours off also drops draws and shifts the positions
    // that follow.
    engine::GameInstanceDef def;
    def.seed = 7;
    def.headless = true;
    def.name = "bench";
    def.dataFolder = std::filesystem::temp_directory_path() / "varnholt-bench";
    auto game = std::make_unique<engine::GameInstance>(def);
    engine::GameInstance::Scope scope(*game);
    engine::Scene& scene = game->GetScene();
    engine::Random& random = game->GetRandom();
    auto at = [&] {
        // Positions stay within 45% of the side from the centre while the coast lies at 50%. With
        // a side of 60 that is 27 against 30, which leaves room for a rock reaching 2 units
        // further. Bodies may still start on top of one another; the warm-up sorts that out.
        return Vec2{random.Range(-side * 0.45f, side * 0.45f), random.Range(-side * 0.45f, side * 0.45f)};
    };

    int components = 0;
    if (withPhysics)
    {
        const float h = side * 0.5f;
        GameObject& coast = scene.CreateObject("Coast");
        coast.SetLayer(engine::layer::Land);
        // The same four corners that BareHarbour joins into a chain loop.
        coast.AddComponent<engine::EdgeCollider2D>(std::vector<Vec2>{{-h, -h}, {h, -h}, {h, h}, {-h, h}}, true);
        for (int i = 0; i < 12; ++i)
        {
            GameObject& rock = scene.CreateObject("Rock");
            rock.SetLayer(engine::layer::Land);
            rock.GetTransform().SetPosition(at());
            // An L, which is not convex, while a Box2D polygon must be. The engine therefore has
            // to split it, and BareHarbour builds the pieces by hand.
            rock.AddComponent<engine::PolygonCollider2D>(
                std::vector<Vec2>{{0, 0}, {2, 0}, {2, 0.8f}, {0.8f, 0.8f}, {0.8f, 2}, {0, 2}});
        }
    }
    for (int i = 0; i < BODIES; ++i)
    {
        const bool ship = i < 200;
        GameObject& o = scene.CreateObject(ship ? "Ship" : "Barrel");
        o.SetLayer(ship ? engine::layer::Ennemy : engine::layer::Default);
        o.GetTransform().SetPosition(at());
        o.GetTransform().SetRotation(random.Range(0.0f, 360.0f));
        if (withPhysics)
        {
            if (ship)
                o.AddComponent<engine::CapsuleCollider2D>(Vec2{0.6f, 1.6f}, engine::CapsuleDirection::Vertical);
            else
                o.AddComponent<engine::CircleCollider2D>(0.3f);
            auto& rb = o.AddComponent<engine::Rigidbody2D>();
            rb.SetLinearDrag(0.5f);
            rb.SetAngularDrag(1.0f);
            // Set explicitly, so the mass does not follow from the collider's area. BareHarbour
            // scales its bodies to the same 10 and 1.
            rb.SetMass(ship ? 10.0f : 1.0f);
        }
        if (withBehaviours)
        {
            o.AddComponent<Helm>().turn = random.Range(-0.5f, 0.5f);
            if (scenery)
                o.AddComponent<Ledger>();
            // One for the helm and one for the ledger. The count is read only by the buoy loop
            // below, which runs only when ledgers are added too.
            components += 2;
            if (i < 100)
            {
                o.AddComponent<Whisker>();
                ++components;
            }
        }
    }
    // Helms and ledgers make 600 and whiskers 100, so 300 buoys bring the total to 1,000. Raising
    // BODIES lowers the number of buoys by itself.
    if (withBehaviours && scenery)
        for (; components < COMPONENTS; ++components)
        {
            GameObject& o = scene.CreateObject("Buoy");
            o.GetTransform().SetPosition(at());
            o.AddComponent<Bob>().phase = random.Range(0.0f, 6.0f);
        }
    for (int i = 0; i < WARM_UP_FRAMES; ++i)
        game->Step();
    return game;
}

// Called after the timed loop, so the counters describe the harbour as the last frame left it, and
// reading them costs the measure nothing.
void Report(benchmark::State& state, engine::GameInstance& game)
{
    state.counters["bodies"] = static_cast<double>(game.Physics().BodyCount());
    state.counters["components"] = static_cast<double>(game.GetScene().ComponentCount());
    state.counters["touching"] = static_cast<double>(game.Physics().TouchingPairCount());
}

// The harbour is built and warmed up before the loop, so only Step is timed. The console level is
// lowered first, so that writing log lines does not count either.
void StepFrames(benchmark::State& state, bool physics, bool behaviours)
{
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    auto game = MakeHarbour(physics, behaviours, static_cast<float>(state.range(0)));
    for (auto _ : state)
        game->Step();
    Report(state, *game);
}

void BM_Frame_300Bodies_1000Components(benchmark::State& state)
{
    StepFrames(state, true, true);
}
void BM_Frame_CoreOnly_1000Components(benchmark::State& state)
{
    // The whiskers still cast their rays here, but into a world without colliders, and the helms
    // find no body to push.
    StepFrames(state, false, true);
}
void BM_Frame_PhysicsOnly_300Bodies(benchmark::State& state)
{
    StepFrames(state, true, false);
}

// Argument: harbour side. 60 crowds the ships (a third of them touching), 150 spreads them as on a map.
BENCHMARK(BM_Frame_300Bodies_1000Components)->Arg(60)->Arg(150)->Unit(benchmark::kMicrosecond);
// Without colliders nothing can touch, so the side only changes where objects stand and one size
// is enough.
BENCHMARK(BM_Frame_CoreOnly_1000Components)->Arg(150)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_PhysicsOnly_300Bodies)->Arg(60)->Arg(150)->Unit(benchmark::kMicrosecond);

// The harbour's bodies, helms and whisker rays straight on Box2D, with the engine's step settings
// (8 velocity and 3 position iterations, no continuous pass, as the engine runs a world with no solid bullet).
class BareHarbour
{
public:
    // Builds the same load as MakeHarbour with scenery off, from the same ranges but with its own
    // generator, so the two harbours are alike in make-up rather than body for body. Any change to
    // shapes, masses, drag or counts there must be repeated here.
    explicit BareHarbour(float side) : world_(b2Vec2(0.0f, 0.0f))
    {
        world_.SetContinuousPhysics(false);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> place(-side * 0.45f, side * 0.45f);
        // Box2D takes radians, so the full turn is 2 pi here where MakeHarbour draws up to 360.
        std::uniform_real_distribution<float> angle(0.0f, 2.0f * b2_pi);
        std::uniform_real_distribution<float> turn(-0.5f, 0.5f);
        const float h = side * 0.5f;
        // A default body definition is static. It serves the coast at the origin first and then
        // each rock, with only the position changed.
        b2BodyDef still;
        b2Body* coast = world_.CreateBody(&still);
        b2ChainShape loop;
        const b2Vec2 corners[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
        loop.CreateLoop(corners, 4);
        // CreateFixture copies the shape, so the local shapes here may go out of scope. Density is
        // 0 because static bodies need no mass.
        coast->CreateFixture(&loop, 0.0f);
        for (int i = 0; i < 12; ++i)
        {
            still.position.Set(place(random), place(random));
            b2Body* rock = world_.CreateBody(&still);
            // The L-shaped rock in the four triangles the engine makes of it.
            const b2Vec2 l[6] = {{0, 0}, {2, 0}, {2, 0.8f}, {0.8f, 0.8f}, {0.8f, 2}, {0, 2}};
            // Each triangle has point 3, the inner corner, from which the whole L can be seen.
            // Their areas, 0.48 + 0.8 + 0.8 + 0.48 = 2.56, match the L: 2 x 2 less the missing 1.2
            // x 1.2.
            const int fan[4][3] = {{3, 4, 5}, {3, 5, 0}, {3, 0, 1}, {3, 1, 2}};
            for (const auto& t : fan)
            {
                b2PolygonShape tri;
                const b2Vec2 points[3] = {l[t[0]], l[t[1]], l[t[2]]};
                tri.Set(points, 3);
                rock->CreateFixture(&tri, 0.0f);
            }
        }
        for (int i = 0; i < BODIES; ++i)
        {
            const bool ship = i < 200;
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(place(random), place(random));
            def.angle = angle(random);
            def.linearDamping = 0.5f;
            def.angularDamping = 1.0f;
            b2Body* body = world_.CreateBody(&def);
            if (ship)
            {
                // The capsule: a box between two round ends.
                b2PolygonShape box;
                // SetAsBox takes half sizes, so this is 0.6 wide and 1.0 long. The round ends of
                // radius 0.3 at y = -0.5 and 0.5 bring the length to 1.6, as in the engine's
                // capsule.
                box.SetAsBox(0.3f, 0.5f);
                body->CreateFixture(&box, 1.0f);
                for (float y : {-0.5f, 0.5f})
                {
                    b2CircleShape end;
                    end.m_p.Set(0.0f, y);
                    end.m_radius = 0.3f;
                    body->CreateFixture(&end, 1.0f);
                }
            }
            else
            {
                b2CircleShape barrel;
                barrel.m_radius = 0.3f;
                body->CreateFixture(&barrel, 1.0f);
            }
            // This must follow the last CreateFixture, because adding a fixture with density makes
            // Box2D compute the mass anew and would undo it.
            b2MassData mass;
            body->GetMassData(&mass);
            const float want = ship ? 10.0f : 1.0f;
            // Inertia grows with mass for the same shape. A ship at density 1 weighs about 0.6 +
            // 0.57 = 1.17, so its inertia is multiplied by about 8.6. The old mass is needed here,
            // so it is overwritten only on the next line.
            mass.I *= want / mass.mass;
            mass.mass = want;
            body->SetMassData(&mass);
            ships_.push_back({body, turn(random), i < 100});
        }
    }

    void Step()
    {
        // Box2D clears forces after each step, so they are applied anew every frame. Passing true
        // also wakes the body, which keeps this world from falling asleep.
        for (const Ship& s : ships_)
        {
            // Sailing straight, speed settles at force / mass / damping: 4 / 10 / 0.5 = 0.8 units
            // a second for a ship, and 8 for a barrel of mass 1.
            s.body->ApplyForceToCenter(4.0f * s.body->GetWorldVector(b2Vec2(0.0f, 1.0f)), true);
            s.body->ApplyTorque(s.turn, true);
        }
        world_.Step(1.0f / 60.0f, 8, 3);
        // Rays go after the step, so they start from the positions it has just produced.
        for (Ship& s : ships_)
            if (s.whisker)
            {
                const b2Vec2 up = s.body->GetWorldVector(b2Vec2(0.0f, 1.0f));
                const b2Vec2 from = s.body->GetPosition() + 0.8f * up;
                Closest ray;
                world_.RayCast(&ray, from, from + 6.0f * up);
                s.blocked = ray.hit;
            }
    }

private:
    struct Closest final : b2RayCastCallback
    {
        float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float fraction) override
        {
            hit = true;
            // Returning the fraction cuts the ray off at this hit, so later reports can only be
            // nearer. Returning 1 would search the full length and cost more than a closest-hit
            // query.
            return fraction;
        }
        bool hit = false;
    };
    // Holds barrels as well as ships. The body belongs to world_, so the pointer is valid as long
    // as the world is.
    struct Ship
    {
        b2Body* body;
        float turn;
        bool whisker;
        bool blocked = false;
    };
    b2World world_;
    std::vector<Ship> ships_;
};

// The engine's harbour (physics, helms and whiskers only) and the bare one, stepped in turns.
void BM_HarbourBesideBareBox2D(benchmark::State& state)
{
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    const float side = static_cast<float>(state.range(0));
    auto game = MakeHarbour(true, true, side, false);
    BareHarbour bare(side);
    // MakeHarbour has already warmed up the engine's world by as many frames, so both start the
    // measure at the same age.
    for (int i = 0; i < WARM_UP_FRAMES; ++i)
        bare.Step();
    // Ten short turns of 100 frames each, rather than one long run after the other, so a change in
    // the machine's speed falls on both sides.
    constexpr int ROUNDS = 10;
    constexpr int FRAMES = 100;
    for (auto _ : state)
    {
        double engineUs = 0.0, bareUs = 0.0;
        for (int round = 0; round < ROUNDS; ++round)
        {
            auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < FRAMES; ++i)
                game->Step();
            engineUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            start = std::chrono::steady_clock::now();
            for (int i = 0; i < FRAMES; ++i)
                bare.Step();
            bareUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        }
        // From the total over 1,000 frames to microseconds per frame: 250,000 us in all gives 250.
        engineUs /= ROUNDS * FRAMES;
        bareUs /= ROUNDS * FRAMES;
        state.counters["engine_us"] = engineUs;
        state.counters["bare_us"] = bareUs;
        state.counters["ratio"] = engineUs / bareUs;
        std::printf(
            "harbour of side %.0f: engine frame %.1f us, bare Box2D step with the same bodies and rays %.1f us, "
            "ratio %.2fx (target at most 1.5x when spread)\n",
            side, engineUs, bareUs, engineUs / bareUs);
    }
    Report(state, *game);
}
// One iteration already steps each world 1,000 times. The figures to read are the counters, since
// the benchmark's own time covers both worlds together.
BENCHMARK(BM_HarbourBesideBareBox2D)->Arg(60)->Arg(150)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows from argv; anything left is a mistyped option and ends
    // the program before a long run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
