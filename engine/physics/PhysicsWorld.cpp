/*
 * Runs the Box2D simulation behind rigid bodies and colliders, tying the two sides together
 * through proxies that Box2D's user data points to. Step drops stale proxies, carries layer,
 * parent and transform changes into Box2D, simulates, and writes the poses back. DispatchContacts
 * then compares the touching pairs with those of the dispatch before and delivers enter, stay and
 * exit events to components. An attached collider hangs on the body of the nearest enabled rigid
 * body above it, or on a static body made for it alone. Adding, removing and rebuilding are
 * refused with a logged error while Box2D is stepping.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Component.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/PhysicsProxy.h"

#include <algorithm>
#include <array>
#include <box2d/box2d.h>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <unordered_map>

namespace engine
{
namespace
{

constexpr float DEFAULT_GRAVITY_Y = -9.81f;
// Solver passes per step. The velocity passes settle the impulses and the position passes push
// overlaps apart; more of either gives firmer contacts at a higher cost.
constexpr int VELOCITY_ITERATIONS = 8;
constexpr int POSITION_ITERATIONS = 3;
// Shapes thinner than this are below what Box2D can resolve; they are skipped.
constexpr float MIN_EXTENT = 0.005f;
// Polyline points closer than this to the previous one are dropped (Box2D welds them anyway).
constexpr float WELD_DISTANCE = 0.01f;
// In square units. A triangle with a base of 0.1 and a height of 0.0002 has just this area;
// flatter ones are not handed to Box2D.
constexpr float MIN_TRIANGLE_AREA = 1e-5f;
// An endless ray stops here: far beyond any map.
constexpr float RAY_FAR = 1.0e5f;
// Just under Box2D's own per-step travel and turn limits.
constexpr float MAX_MOVE_PER_STEP = 0.95f * b2_maxTranslation;
// In radians. Box2D's stock limit is a quarter turn, which makes this 85.5 degrees.
constexpr float MAX_TURN_PER_STEP = 0.95f * b2_maxRotation;
// Half size of the box that looks for colliders around a ray origin.
constexpr float POINT_PROBE = 0.001f;

// Reads back the pointer that BuildFixtures stored. It holds as long as the fixture does, because
// a proxy destroys its fixtures before it is freed. Callers check for null.
ColliderProxy* ProxyOf(b2Fixture* fixture)
{
    return reinterpret_cast<ColliderProxy*>(fixture->GetUserData().pointer);
}

// The same key for either order: the lower id fills the high 32 bits, so (7, 3) and (3, 7) both
// give 3 * 2^32 + 7. A map sorted by this key walks the pairs by lower id, then by higher id,
// which keeps the order of events repeatable.
uint64_t PairKey(uint32_t a, uint32_t b)
{
    return (static_cast<uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
}

b2BodyType ToB2(BodyType type)
{
    switch (type)
    {
    case BodyType::Kinematic:
        return b2_kinematicBody;
    case BodyType::Static:
        return b2_staticBody;
    case BodyType::Dynamic:
        break;
    }
    return b2_dynamicBody;
}

bool ValidLayer(int layer)
{
    return layer >= 0 && layer < LAYER_COUNT;
}

// Twice the signed area of the triangle o, a, b: positive when the path turns counter-clockwise.
// For (0, 0), (1, 0), (0, 1) it is 1.
float Cross(Vec2 o, Vec2 a, Vec2 b)
{
    return Vec2::Cross(a - o, b - o);
}

// Shoelace sum over the edges, the last point wrapping to the first. Positive for a
// counter-clockwise outline: the unit square gives (0 + 1 + 1 + 0) / 2 = 1. Listed clockwise it
// gives -1.
float SignedArea(const std::vector<Vec2>& poly)
{
    float area = 0.0f;
    for (std::size_t i = 0; i < poly.size(); ++i)
        area += Vec2::Cross(poly[i], poly[(i + 1) % poly.size()]);
    return area * 0.5f;
}

// Drops non-finite points and those too near the last point kept. The distance runs to the last
// survivor, not to the neighbour in the input: with x at 0, 0.006 and 0.012 the middle point goes
// and the third stays.
std::vector<Vec2> Welded(const std::vector<Vec2>& points, bool closed)
{
    std::vector<Vec2> out;
    for (Vec2 p : points)
        if (std::isfinite(p.x) && std::isfinite(p.y) && (out.empty() || Vec2::Distance(out.back(), p) >= WELD_DISTANCE))
            out.push_back(p);
    // An outline also has an edge from its last point to its first, so the tail is trimmed until
    // that edge is long enough. One point is always left if there was one.
    if (closed)
        while (out.size() > 1 && Vec2::Distance(out.front(), out.back()) < WELD_DISTANCE)
            out.pop_back();
    return out;
}

// Compares the turn at each corner with the first turn that counts. Nearly straight corners have
// no say, so extra points along a side do no harm. An outline without any real corner passes as
// well, which is why BuildFixtures asks UsablePolygon about the area first.
bool IsConvex(const std::vector<Vec2>& poly)
{
    const std::size_t n = poly.size();
    float sign = 0.0f;
    for (std::size_t i = 0; i < n; ++i)
    {
        const float c = Cross(poly[i], poly[(i + 1) % n], poly[(i + 2) % n]);
        if (std::fabs(c) < 1e-7f)
            continue;
        if (sign == 0.0f)
            sign = c;
        else if ((c > 0.0f) != (sign > 0.0f))
            return false;
    }
    return true;
}

// Expects a, b, c counter-clockwise. A point on an edge counts as inside, so a triangle that
// another vertex merely touches is not taken for an ear.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c)
{
    return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

// Ear clipping of a simple outline into triangles. Returns false when the outline crosses itself
// (no ear left), with the triangles found so far.
bool Triangulate(std::vector<Vec2> poly, std::vector<std::array<Vec2, 3>>& out)
{
    // The corner and triangle tests below take counter-clockwise as positive, so a clockwise
    // outline is turned round first.
    if (SignedArea(poly) < 0.0f)
        std::reverse(poly.begin(), poly.end());
    // Each round cuts off one corner as a triangle, so n points end as n - 2 triangles: a pentagon
    // takes two rounds and leaves its last three points for the end.
    while (poly.size() > 3)
    {
        bool clipped = false;
        const std::size_t n = poly.size();
        for (std::size_t i = 0; i < n && !clipped; ++i)
        {
            const Vec2 a = poly[(i + n - 1) % n];
            const Vec2 b = poly[i];
            const Vec2 c = poly[(i + 1) % n];
            // A flat or inward corner cannot be an ear.
            if (Cross(a, b, c) <= 0.0f)
                continue;
            bool empty = true;
            for (std::size_t j = 0; j < n && empty; ++j)
            {
                const Vec2 p = poly[j];
                // Compared by value, not by index, so an outline that visits a position twice does
                // not block an ear with its own corner.
                if (p == a || p == b || p == c)
                    continue;
                empty = !InTriangle(p, a, b, c);
            }
            if (!empty)
                continue;
            out.push_back({a, b, c});
            // This makes n stale; setting clipped ends the scan, and the next round measures
            // again.
            poly.erase(poly.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped)
            return false;
    }
    if (poly.size() == 3)
        out.push_back({poly[0], poly[1], poly[2]});
    return true;
}

// Box2D's polygon asserts on a point count outside its range and on degenerate outlines, so those
// are turned away here. The caller then cuts an outline into triangles, or leaves a triangle out.
bool UsablePolygon(const std::vector<Vec2>& poly)
{
    if (poly.size() < 3 || poly.size() > static_cast<std::size_t>(b2_maxPolygonVertices))
        return false;
    if (std::fabs(SignedArea(poly)) < MIN_TRIANGLE_AREA)
        return false;
    for (std::size_t i = 0; i < poly.size(); ++i)
        if (Vec2::Distance(poly[i], poly[(i + 1) % poly.size()]) < WELD_DISTANCE)
            return false;
    return true;
}

} // namespace

// ---- contact bookkeeping ----

struct PhysicsWorld::ContactEvent
{
    enum class Kind
    {
        Enter,
        Stay,
        Exit
    };

    Kind kind = Kind::Stay;
    bool trigger = false;
    // Handles, not pointers: a hook run for an earlier event may destroy one side before this
    // event is delivered.
    Handle<Collider> a;
    Handle<Collider> b;
    Handle<GameObject> bodyObjectA; // the rigid body's object when it is not the collider's own
    Handle<GameObject> bodyObjectB;
    Handle<Rigidbody2D> rigidbodyA;
    Handle<Rigidbody2D> rigidbodyB;
    // Empty for exits, and also for trigger pairs, which gather no points.
    std::vector<Vec2> points;
    Vec2 normal;
    Vec2 relativeVelocity; // a's minus b's
};

// Owns the Box2D world and serves as its contact filter and listener, so the callbacks reach the
// matrix and the impact table directly. It registers its own address with the world and must
// therefore stay where it was made, behind the unique_ptr of PhysicsWorld.
struct PhysicsWorld::Impl final : public b2ContactFilter, public b2ContactListener
{
    // One entry for two touching colliders, however many fixtures and contacts they share. It
    // lasts from the first dispatch that sees them touch to the first that does not, or until one
    // of them is removed.
    struct Pair
    {
        ColliderProxy* a = nullptr; // the lower id
        ColliderProxy* b = nullptr;
        bool trigger = false;    // the kind last reported
        bool nowTrigger = false; // the kind seen this step
        // True until the enter event has been made.
        bool fresh = true;
        // The dispatchCount at which a contact last showed this pair; an older value means the
        // touch is over.
        uint64_t seen = 0;
        std::vector<Vec2> points;
        Vec2 normal; // from a towards b
    };

    Impl() : world(b2Vec2(0.0f, DEFAULT_GRAVITY_Y))
    {
        world.SetContactFilter(this);
        world.SetContactListener(this);
        matrix.fill(ALL_LAYERS);
    }

    // One lookup is enough because IgnoreLayerCollision writes both rows of the matrix. The layer
    // is the copy kept in the proxy, which Step refreshes, so a changed layer takes effect with
    // the next step. Triggers obey the matrix too, and two fixtures of one collider never meet.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override
    {
        const ColliderProxy* a = ProxyOf(fa);
        const ColliderProxy* b = ProxyOf(fb);
        if (!a || !b || a == b)
            return false;
        return (matrix[static_cast<std::size_t>(a->layer)] & MaskOf(b->layer)) != 0;
    }

    // Called inside Box2D's step: only records how fast the pair met, for the enter event.
    void BeginContact(b2Contact* contact) override
    {
        const ColliderProxy* a = ProxyOf(contact->GetFixtureA());
        const ColliderProxy* b = ProxyOf(contact->GetFixtureB());
        if (!a || !b)
            return;
        Vec2 va = FromB2(contact->GetFixtureA()->GetBody()->GetLinearVelocity());
        Vec2 vb = FromB2(contact->GetFixtureB()->GetBody()->GetLinearVelocity());
        // Keeps the order of Pair: the velocity of the lower id minus that of the higher.
        if (a->id > b->id)
            std::swap(va, vb);
        // Two colliders made of several fixtures can begin several contacts in one step; the last
        // one recorded stands. A body on a prepared move counts with the velocity Step set for
        // that move.
        impacts[PairKey(a->id, b->id)] = va - vb;
    }

    // Zero while the collider is detached. During a dispatch this is the velocity the body was
    // left with after the step.
    Vec2 BodyVelocity(const ColliderProxy* p) const
    {
        return p->body && p->body->body ? FromB2(p->body->body->GetLinearVelocity()) : Vec2{};
    }

    // Copies what the pair holds, because DispatchContacts erases an ended pair before its exit is
    // delivered. Both colliders must still exist at this point, as their handles are made from the
    // raw pointers.
    ContactEvent MakeEvent(ContactEvent::Kind kind, bool trigger, const Pair& pair)
    {
        ContactEvent e;
        e.kind = kind;
        e.trigger = trigger;
        e.a = Handle<Collider>(pair.a->collider);
        e.b = Handle<Collider>(pair.b->collider);
        auto bodyObject = [](const ColliderProxy* p, Handle<GameObject>& object, Handle<Rigidbody2D>& rb)
        {
            if (p->body && p->body->rigidbody)
            {
                rb = Handle<Rigidbody2D>(p->body->rigidbody);
                // Set only when the rigid body sits on another object. Components there then hear
                // about child colliders, while an object that holds both is not told twice.
                if (p->body->object != &p->collider->GetObject())
                    object = Handle<GameObject>(p->body->object);
            }
        };
        bodyObject(pair.a, e.bodyObjectA, e.rigidbodyA);
        bodyObject(pair.b, e.bodyObjectB, e.rigidbodyB);
        if (kind != ContactEvent::Kind::Exit)
        {
            e.points = pair.points;
            e.normal = pair.normal.Normalized();
        }
        // Stay and exit report the present velocities. An enter prefers the one recorded as the
        // contact began, and keeps the present one when nothing was recorded, as when a touching
        // collider switches between trigger and solid.
        e.relativeVelocity = BodyVelocity(pair.a) - BodyVelocity(pair.b);
        if (kind == ContactEvent::Kind::Enter)
            if (auto it = impacts.find(PairKey(pair.a->id, pair.b->id)); it != impacts.end())
                e.relativeVelocity = it->second;
        return e;
    }

    b2World world;
    std::array<LayerMask, LAYER_COUNT> matrix{};
    // Held by unique_ptr so that a proxy keeps its address while the vector grows or shrinks;
    // Box2D and the components hold raw pointers to it.
    std::vector<std::unique_ptr<BodyProxy>> bodies;
    std::vector<std::unique_ptr<ColliderProxy>> colliders;
    // Rises with each collider added, so sorting by id gives the order of registration. A collider
    // that is removed and added again gets a new, higher id.
    uint32_t nextColliderId = 1;
    std::map<uint64_t, Pair> pairs;
    // Filled while Box2D steps, read as enter events are made, then emptied by DispatchContacts.
    std::unordered_map<uint64_t, Vec2> impacts;
    uint64_t dispatchCount = 0;
    // Kept between calls so that BuildFixtures can reuse its memory.
    std::vector<ColliderShape> shapeScratch;
};

namespace
{

// The filter shared by the queries. It reads the layer from the object rather than from the proxy,
// so a query notices a changed layer even before the next step.
bool Passes(const ColliderProxy* p, LayerMask mask, QueryTriggers triggers)
{
    // The handle comes first: the raw collider pointer may point to a freed component until Step
    // sweeps the stale entries.
    if (!p || !p->handle.Get())
        return false;
    if (triggers == QueryTriggers::Ignore && p->collider->IsTrigger())
        return false;
    return (mask & MaskOf(p->collider->GetObject().Layer())) != 0;
}

bool Usable(Vec2 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Collects the colliders whose fixtures overlap a query shape, once each, by creation order.
class OverlapQuery final : public b2QueryCallback
{
public:
    OverlapQuery(const b2Shape* shape, LayerMask mask, QueryTriggers triggers)
        : shape_(shape), mask_(mask), triggers_(triggers)
    {
        // The query shape is built in world coordinates, so its own transform stays the identity.
        xf_.SetIdentity();
    }
    bool ReportFixture(b2Fixture* fixture) override
    {
        ColliderProxy* p = ProxyOf(fixture);
        // Returning true asks Box2D for the next fixture; false would end the whole search.
        if (!Passes(p, mask_, triggers_))
            return true;
        for (ColliderProxy* seen : found)
            if (seen == p)
                return true;
        // The broadphase compares bounding boxes only, so the real outlines are tested here.
        for (int32 i = 0; i < fixture->GetShape()->GetChildCount(); ++i)
            if (b2TestOverlap(shape_, 0, fixture->GetShape(), i, xf_, fixture->GetBody()->GetTransform()))
            {
                found.push_back(p);
                break;
            }
        return true;
    }
    std::vector<ColliderProxy*> found;

private:
    const b2Shape* shape_;
    LayerMask mask_;
    QueryTriggers triggers_;
    b2Transform xf_;
};

// Collects, once each, the colliders that have a fixture containing the point. Box2D's edges
// contain nothing, so a line collider is never found this way.
class PointQuery final : public b2QueryCallback
{
public:
    PointQuery(b2Vec2 point, LayerMask mask, QueryTriggers triggers) : point_(point), mask_(mask), triggers_(triggers)
    {
    }
    bool ReportFixture(b2Fixture* fixture) override
    {
        ColliderProxy* p = ProxyOf(fixture);
        if (Passes(p, mask_, triggers_) && fixture->TestPoint(point_) &&
            std::find(found.begin(), found.end(), p) == found.end())
            found.push_back(p);
        return true;
    }
    std::vector<ColliderProxy*> found;

private:
    b2Vec2 point_;
    LayerMask mask_;
    QueryTriggers triggers_;
};

class RayQuery final : public b2RayCastCallback
{
public:
    RayQuery(LayerMask mask, QueryTriggers triggers, bool all) : mask_(mask), triggers_(triggers), all_(all) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
    {
        ColliderProxy* p = ProxyOf(fixture);
        if (!Passes(p, mask_, triggers_))
            return -1.0f; // not this one; carry on
        hits.push_back({p, FromB2(point), FromB2(normal), fraction});
        return all_ ? 1.0f : fraction;
    }
    // InsideOrRayQuery stores its hits in this form too. The fraction runs from 0 at the start of
    // the ray to 1 at its end.
    struct Hit
    {
        ColliderProxy* proxy;
        Vec2 point;
        Vec2 normal;
        float fraction;
    };
    std::vector<Hit> hits;

private:
    LayerMask mask_;
    QueryTriggers triggers_;
    bool all_;
};

// One walk of the broadphase along a ray. A shape that holds the origin is hit at distance 0 (Box2D's own
// ray passes such a shape by); any other is asked where the ray crosses it. Costs what the ray alone costs.
class InsideOrRayQuery
{
public:
    InsideOrRayQuery(const b2BroadPhase& broadPhase, LayerMask mask, QueryTriggers triggers, bool all)
        : broadPhase_(broadPhase), mask_(mask), triggers_(triggers), all_(all)
    {
    }
    // Leaves its results in inside and hits. The broadphase visits shapes in the order of its
    // tree, not by distance, so the caller has to sort or pick.
    void Run(b2Vec2 from, b2Vec2 to)
    {
        b2RayCastInput input;
        input.p1 = from;
        input.p2 = to;
        input.maxFraction = 1.0f;
        broadPhase_.RayCast(this, input);
    }
    // Called by the broadphase for each proxy the (clipped) ray's box meets.
    float RayCastCallback(const b2RayCastInput& input, int32 proxyId)
    {
        const auto* fixtureProxy = static_cast<b2FixtureProxy*>(broadPhase_.GetUserData(proxyId));
        b2Fixture* fixture = fixtureProxy->fixture;
        ColliderProxy* p = ProxyOf(fixture);
        // The value returned becomes the new length limit of the walk, so handing back maxFraction
        // passes this shape by and leaves the ray as long as it was.
        if (!Passes(p, mask_, triggers_))
            return input.maxFraction;
        // The single-hit case below returns the smallest positive float and not zero, because zero
        // would end the walk. Other shapes around the origin must still be seen for the lowest id
        // to win.
        if (fixture->TestPoint(input.p1))
        {
            // A collider cut into triangles may hold the origin in more than one of them.
            if (std::find(inside.begin(), inside.end(), p) == inside.end())
                inside.push_back(p);
            // The nearest hit is at the origin now: only shapes around it are still worth a look.
            return all_ ? input.maxFraction : std::numeric_limits<float>::min();
        }
        b2RayCastOutput output;
        if (!fixture->RayCast(&output, input, fixtureProxy->childIndex))
            return input.maxFraction;
        const float fraction = output.fraction;
        hits.push_back(
            {p, FromB2((1.0f - fraction) * input.p1 + fraction * input.p2), FromB2(output.normal), fraction});
        // For the nearest hit the ray is cut short here: after a hit at 0.4 a shape at 0.7 is no
        // longer reported. With all_ set the ray keeps its length.
        return all_ ? input.maxFraction : fraction;
    }

    std::vector<ColliderProxy*> inside;
    std::vector<RayQuery::Hit> hits;

private:
    const b2BroadPhase& broadPhase_;
    LayerMask mask_;
    QueryTriggers triggers_;
    bool all_;
};

void SortById(std::vector<ColliderProxy*>& list)
{
    std::sort(list.begin(), list.end(), [](const ColliderProxy* a, const ColliderProxy* b) { return a->id < b->id; });
}

std::vector<Collider*> Colliders(std::vector<ColliderProxy*> list)
{
    SortById(list);
    std::vector<Collider*> out;
    out.reserve(list.size());
    for (ColliderProxy* p : list)
        out.push_back(p->collider);
    return out;
}

// Null for a body that was made for a lone collider.
Rigidbody2D* RigidbodyOf(const ColliderProxy* p)
{
    return p->body ? p->body->rigidbody : nullptr;
}

// Nearest enabled rigid body from the object up through its parents.
Rigidbody2D* NearestBody(GameObject& object)
{
    // The object itself comes first, so its own rigid body wins over a parent's. A disabled one is
    // passed over and the search goes on upwards.
    for (GameObject* o = &object; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && rb->IsActiveAndEnabled())
                return rb;
    return nullptr;
}

// Where the collider's object sits in its body's frame.
void Placement(const ColliderProxy& p, Vec2& position, float& rotation, Vec2& scale)
{
    const Transform& own = p.collider->GetObject().GetTransform();
    // Box2D bodies have no scale, so the object's world scale is handed out for BuildFixtures to
    // work into the shapes.
    scale = own.LossyScale();
    // The body already sits at this object's pose, so there is no offset.
    if (!p.body || p.body->object == &p.collider->GetObject())
    {
        position = {};
        rotation = 0.0f;
        return;
    }
    const Transform& bodyTransform = p.body->object->GetTransform();
    const float bodyRotation = bodyTransform.Rotation();
    // Turning the world offset back by the body's rotation gives body coordinates. With the body
    // at (10, 0) turned by 90 degrees and the collider at (10, 2), the offset (0, 2) becomes (2,
    // 0).
    position = Vec2::Rotate(own.Position() - bodyTransform.Position(), -bodyRotation);
    rotation = own.Rotation() - bodyRotation;
}

} // namespace

PhysicsWorld::PhysicsWorld(GameInstance& instance) : instance_(&instance), impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld()
{
    // Components that outlive the world must not reach it again.
    for (auto& p : impl_->colliders)
        if (p->handle.Get())
            p->collider->proxy_ = nullptr;
    for (auto& b : impl_->bodies)
        if (b->rigidbody && b->rigidbodyHandle.Get())
            b->rigidbody->proxy_ = nullptr;
}

// ---- bodies and colliders ----

namespace
{

// Has to run while the Box2D body still exists: destroying a body frees its fixtures as well and
// would leave the pointers in the list dangling.
void DestroyFixtures(ColliderProxy& p)
{
    if (p.body && p.body->body)
        for (b2Fixture* f : p.fixtures)
            p.body->body->DestroyFixture(f);
    p.fixtures.clear();
}

} // namespace

// Builds the Box2D body from the settings held in the component, then takes over the colliders it
// now governs. Does nothing if the component is already registered.
void PhysicsWorld::AddBody(Rigidbody2D& rb)
{
    if (rb.proxy_)
        return;
    // Box2D asserts when bodies or fixtures are created or destroyed from inside its step, so the
    // world's lock is checked first.
    if (impl_->world.IsLocked())
    {
        Log::Error("physics", "a rigid body cannot be added during the physics step");
        return;
    }
    GameObject& object = rb.GetObject();
    const Transform& t = object.GetTransform();
    auto proxy = std::make_unique<BodyProxy>();
    proxy->rigidbody = &rb;
    proxy->rigidbodyHandle = Handle<Rigidbody2D>(rb);
    proxy->object = &object;
    proxy->objectHandle = Handle<GameObject>(object);
    // Remembering the starting pose keeps the next Step from taking it for a move made by code.
    proxy->seenPosition = t.Position();
    proxy->seenRotation = t.Rotation();

    b2BodyDef def;
    def.type = ToB2(rb.bodyType_);
    def.position = ToB2(proxy->seenPosition);
    // Engine angles and turn rates are in degrees, Box2D's in radians.
    def.angle = proxy->seenRotation * DEG2RAD;
    def.linearVelocity = ToB2(rb.velocity_);
    def.angularVelocity = rb.angularVelocity_ * DEG2RAD;
    def.linearDamping = rb.linearDrag_;
    def.angularDamping = rb.angularDrag_;
    def.gravityScale = rb.gravityScale_;
    def.fixedRotation = HasConstraint(rb.constraints_, RigidbodyConstraints::FreezeRotation);
    def.bullet = rb.bullet_;
    def.enabled = rb.simulated_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(proxy.get());
    proxy->body = impl_->world.CreateBody(&def);
    // Set before the colliders are attached again, because AttachCollider finds the new body
    // through it.
    rb.proxy_ = proxy.get();
    impl_->bodies.push_back(std::move(proxy));

    // Colliders already enabled on this object or below now move with it.
    for (Collider* c : object.GetComponentsInChildren<Collider>(true))
        if (c->proxy_ && NearestBody(c->GetObject()) == &rb)
        {
            // Colliders with a nearer enabled rigid body do not get here; they stay with that one.
            ColliderProxy* p = c->proxy_;
            DetachCollider(*p);
            AttachCollider(*p);
        }
    // Box2D works out a body's mass afresh whenever a fixture with density comes or goes, so this
    // follows the last attachment.
    rb.ApplyMass();
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb)
{
    BodyProxy* proxy = rb.proxy_;
    if (!proxy)
        return;
    if (impl_->world.IsLocked())
    {
        Log::Error("physics", "a rigid body cannot be removed during the physics step");
        return;
    }
    // Saved in the component, so that a later AddBody starts the new body with the same motion.
    rb.velocity_ = FromB2(proxy->body->GetLinearVelocity());
    rb.angularVelocity_ = proxy->body->GetAngularVelocity() * RAD2DEG;
    // Cleared before DestroyBody attaches the colliders again. Even if this component still counts
    // as enabled, AttachCollider then finds no proxy and does not lead them back here.
    rb.proxy_ = nullptr;
    DestroyBody(*proxy);
}

// For bodies that belong to a rigid body. One made for a lone collider goes in DetachCollider
// instead.
void PhysicsWorld::DestroyBody(BodyProxy& proxy)
{
    // A copy, because DetachCollider erases from the proxy's own list during the loop.
    const std::vector<ColliderProxy*> attached = proxy.colliders;
    for (ColliderProxy* c : attached)
        DetachCollider(*c);
    impl_->world.DestroyBody(proxy.body);
    proxy.body = nullptr;
    // Frees the proxy, so the reference passed in must not be used below this line.
    std::erase_if(impl_->bodies, [&](const std::unique_ptr<BodyProxy>& b) { return b.get() == &proxy; });
    // What was attached falls back to the next rigid body up, or stands alone.
    for (ColliderProxy* c : attached)
        if (c->handle.Get())
            AttachCollider(*c);
}

void PhysicsWorld::AddCollider(Collider& collider)
{
    if (collider.proxy_)
        return;
    if (impl_->world.IsLocked())
    {
        Log::Error("physics", "a collider cannot be added during the physics step");
        return;
    }
    auto proxy = std::make_unique<ColliderProxy>();
    proxy->collider = &collider;
    proxy->handle = Handle<Collider>(collider);
    proxy->id = impl_->nextColliderId++;
    proxy->layer = collider.GetObject().Layer();
    collider.proxy_ = proxy.get();
    // The reference stays good after the move: only ownership passes to the vector, and the object
    // keeps its address.
    ColliderProxy& p = *proxy;
    impl_->colliders.push_back(std::move(proxy));
    AttachCollider(p);
}

// Expects a detached collider, since it overwrites p.body without leaving the former body.
void PhysicsWorld::AttachCollider(ColliderProxy& p)
{
    GameObject& object = p.collider->GetObject();
    Rigidbody2D* rb = NearestBody(object);
    // A rigid body that is enabled but not registered counts as none. The collider then stands
    // alone until AddBody gathers it.
    BodyProxy* body = rb ? rb->proxy_ : nullptr;
    if (!body)
    {
        // A collider with no rigid body stands on a static body of its own at its object's pose.
        auto own = std::make_unique<BodyProxy>();
        own->object = &object;
        own->objectHandle = Handle<GameObject>(object);
        own->seenPosition = object.GetTransform().Position();
        own->seenRotation = object.GetTransform().Rotation();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(own->seenPosition);
        def.angle = own->seenRotation * DEG2RAD;
        def.userData.pointer = reinterpret_cast<uintptr_t>(own.get());
        own->body = impl_->world.CreateBody(&def);
        body = own.get();
        impl_->bodies.push_back(std::move(own));
    }
    p.body = body;
    // Remembered so that Step notices a new parent and attaches the collider again.
    p.parentSeen = object.Parent();
    body->colliders.push_back(&p);
    BuildFixtures(p);
}

// Leaves the entries in pairs alone. If the collider is attached again and still touches at the
// next dispatch, its components hear a stay and not an exit followed by an enter.
void PhysicsWorld::DetachCollider(ColliderProxy& p)
{
    BodyProxy* body = p.body;
    if (!body)
        return;
    DestroyFixtures(p);
    std::erase(body->colliders, &p);
    p.body = nullptr;
    // A body without a rigid body was made for this collider only and goes with it.
    if (!body->rigidbody)
    {
        impl_->world.DestroyBody(body->body);
        std::erase_if(impl_->bodies, [&](const std::unique_ptr<BodyProxy>& b) { return b.get() == body; });
    }
    else if (body->rigidbodyHandle.Get())
        body->rigidbody->ApplyMass();
}

void PhysicsWorld::RemoveCollider(Collider& collider)
{
    ColliderProxy* p = collider.proxy_;
    if (!p)
        return;
    if (impl_->world.IsLocked())
    {
        Log::Error("physics", "a collider cannot be removed during the physics step");
        return;
    }
    // Its touching pairs end now, while both sides still exist to hear it.
    std::vector<ContactEvent> exits;
    for (auto it = impl_->pairs.begin(); it != impl_->pairs.end();)
    {
        if (it->second.a == p || it->second.b == p)
        {
            if (it->second.a->handle.Get() && it->second.b->handle.Get())
                exits.push_back(impl_->MakeEvent(ContactEvent::Kind::Exit, it->second.trigger, it->second));
            it = impl_->pairs.erase(it);
        }
        else
            ++it;
    }
    // The events go out after this, when no container is being walked, so a hook may add or remove
    // colliders. Deliver lets exits through although proxy_ is null by then.
    DestroyCollider(*p);
    for (const ContactEvent& e : exits)
        Deliver(e);
}

// Drops the collider's pairs without telling anyone. RemoveCollider has gathered its exits
// beforehand, and Step calls this for colliders that no longer exist.
void PhysicsWorld::DestroyCollider(ColliderProxy& p)
{
    DetachCollider(p);
    if (p.handle.Get())
        p.collider->proxy_ = nullptr;
    for (auto it = impl_->pairs.begin(); it != impl_->pairs.end();)
        it = (it->second.a == &p || it->second.b == &p) ? impl_->pairs.erase(it) : std::next(it);
    std::erase_if(impl_->colliders, [&](const std::unique_ptr<ColliderProxy>& c) { return c.get() == &p; });
}

// Replaces the fixtures only; the proxy keeps its id and its pairs. Without a proxy there is
// nothing to do, because the shapes are read when the collider is added.
void PhysicsWorld::RebuildCollider(Collider& collider)
{
    if (ColliderProxy* p = collider.proxy_)
    {
        if (impl_->world.IsLocked())
        {
            Log::Error("physics", "a collider cannot change during the physics step");
            return;
        }
        BuildFixtures(*p);
        if (p->body && p->body->rigidbody)
            p->body->rigidbody->ApplyMass();
    }
}

// Switches the flag on the existing fixtures, so their contacts survive. DispatchContacts then
// sees the change and sends an exit of the old kind and an enter of the new.
void PhysicsWorld::SetColliderTrigger(Collider& collider)
{
    if (ColliderProxy* p = collider.proxy_)
        for (b2Fixture* f : p->fixtures)
            f->SetSensor(collider.IsTrigger());
}

// Replaces the collider's fixtures with one for each usable piece of its shapes, in the body's
// coordinates. A single shape may give many: a concave outline becomes triangles and a line
// becomes one edge per segment.
void PhysicsWorld::BuildFixtures(ColliderProxy& p)
{
    DestroyFixtures(p);
    if (!p.body)
        return;
    // Kept in the proxy because Step compares against these values to tell whether a rebuild is
    // due.
    Placement(p, p.relativePosition, p.relativeRotation, p.scale);
    const Vec2 position = p.relativePosition;
    const float rotation = p.relativeRotation;
    const Vec2 scale = p.scale;
    // Scale first, then turn, then shift. With scale (2, 1), rotation 90 and position (5, 0), the
    // local point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
    auto map = [&](Vec2 local) { return position + Vec2::Rotate(Vec2::Scale(local, scale), rotation); };
    const Collider& c = *p.collider;

    b2FixtureDef def;
    def.density = 1.0f;
    def.friction = c.Friction();
    def.restitution = c.Bounciness();
    def.isSensor = c.IsTrigger();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&p);
    auto add = [&](const b2Shape& shape)
    {
        // CreateFixture makes its own copy of the shape, so a local variable will do.
        def.shape = &shape;
        p.fixtures.push_back(p.body->body->CreateFixture(&def));
    };

    std::vector<ColliderShape>& shapes = impl_->shapeScratch;
    // BuildShapes appends, so the shapes of the collider before must go first.
    shapes.clear();
    c.BuildShapes(shapes);
    bool dropped = false;
    for (const ColliderShape& s : shapes)
    {
        switch (s.kind)
        {
        case ColliderShape::Kind::Circle:
        {
            // A circle cannot become an ellipse, so the larger axis decides: radius 0.5 at scale
            // (2, -3) gives 1.5.
            const float r = s.radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
            // The negated comparison also catches a radius that is not a number.
            if (!(r >= MIN_EXTENT) || !Usable(s.center))
            {
                // A radius of exactly zero is left out without a warning.
                dropped = dropped || s.radius != 0.0f;
                break;
            }
            b2CircleShape circle;
            circle.m_p = ToB2(map(s.center));
            circle.m_radius = r;
            add(circle);
            break;
        }
        case ColliderShape::Kind::Polygon:
        {
            std::vector<Vec2> mapped;
            mapped.reserve(s.points.size());
            for (Vec2 v : s.points)
                mapped.push_back(map(v));
            // Welding follows the mapping, so distances are judged at the final size: points 0.03
            // apart merge at a scale of 0.25, where 0.0075 is left.
            mapped = Welded(mapped, true);
            std::vector<std::array<Vec2, 3>> triangles;
            if (UsablePolygon(mapped) && IsConvex(mapped))
            {
                std::vector<b2Vec2> points;
                for (Vec2 v : mapped)
                    points.push_back(ToB2(v));
                // Set works out the hull and its winding itself, so the reversed order that a
                // mirroring scale brings does not matter.
                b2PolygonShape polygon;
                polygon.Set(points.data(), static_cast<int32>(points.size()));
                add(polygon);
                break;
            }
            // A cut that fails halfway still leaves the triangles found before it, and those are
            // added below.
            if (mapped.size() < 3 || !Triangulate(mapped, triangles))
                dropped = true;
            for (const auto& tri : triangles)
            {
                const std::vector<Vec2> t(tri.begin(), tri.end());
                // Slivers and tiny triangles are skipped and do not count as dropped.
                if (!UsablePolygon(t))
                    continue;
                const b2Vec2 points[3] = {ToB2(tri[0]), ToB2(tri[1]), ToB2(tri[2])};
                b2PolygonShape polygon;
                polygon.Set(points, 3);
                add(polygon);
            }
            break;
        }
        case ColliderShape::Kind::Chain:
        {
            std::vector<Vec2> mapped;
            for (Vec2 v : s.points)
                mapped.push_back(map(v));
            // Welded as an open line even when the collider is closed: the closing point repeats
            // the first, and welding end to start would remove it along with the last segment.
            mapped = Welded(mapped, false);
            if (mapped.size() < 2)
                dropped = true;
            // Separate two-sided edges: Box2D's chains collide from one side only, and a coast
            // must stop ships from either side.
            for (std::size_t i = 0; i + 1 < mapped.size(); ++i)
            {
                b2EdgeShape edge;
                edge.SetTwoSided(ToB2(mapped[i]), ToB2(mapped[i + 1]));
                add(edge);
            }
            break;
        }
        }
    }
    // A zero scale hides the collider on purpose; anything else unusable is worth a warning.
    if (dropped && scale.x != 0.0f && scale.y != 0.0f)
        Log::Warning("physics", "part of a collider on \"" + c.GetObject().Name() +
                                    "\" is too small or malformed and does not collide");
}

// ---- stepping ----

void PhysicsWorld::Step(float dt)
{
    // The negated form refuses NaN as well. dt is a divisor further down, so zero must not pass.
    if (!(dt > 0.0f))
        return;
    Impl& m = *impl_;

    // Components freed without being disabled (a scene torn down) leave stale entries.
    for (std::size_t i = m.colliders.size(); i-- > 0;)
        if (!m.colliders[i]->handle.Get())
            DestroyCollider(*m.colliders[i]);
    // Backwards by index: DestroyBody erases the current entry and may append static bodies at the
    // end, and neither disturbs the entries still to be visited.
    for (std::size_t i = m.bodies.size(); i-- > 0;)
        if (m.bodies[i]->rigidbody && !m.bodies[i]->rigidbodyHandle.Get())
            DestroyBody(*m.bodies[i]);

    // Colliders: layer changes refilter, moved or rescaled shapes rebuild, reparenting reattaches.
    for (std::size_t i = 0; i < m.colliders.size(); ++i)
    {
        ColliderProxy& p = *m.colliders[i];
        GameObject& object = p.collider->GetObject();
        if (object.Layer() != p.layer)
        {
            // Stored before Refilter, which makes Box2D ask ShouldCollide again in the coming
            // step; that function reads this copy.
            p.layer = object.Layer();
            for (b2Fixture* f : p.fixtures)
                f->Refilter();
        }
        if (object.Parent() != p.parentSeen)
        {
            DetachCollider(p);
            AttachCollider(p);
            if (p.body && p.body->rigidbody)
                p.body->rigidbody->ApplyMass();
            // Attaching has just worked out the placement and built the fixtures, so the
            // comparison below is not needed.
            continue;
        }
        // A shape on a root object, or on a child of its root body, whose transforms did not change since
        // the last look cannot have moved on its body: nothing to work out (sleeping bodies cost nothing).
        GameObject* bodyObject = p.body ? p.body->object : nullptr;
        // Only in these cases do the two versions cover every transform involved. With another
        // object in between, its movement would go unnoticed, so deeper colliders have their
        // placement compared on every step.
        const bool shallow = !object.Parent() || (object.Parent() == bodyObject && !bodyObject->Parent());
        const uint32_t version = object.GetTransform().Version();
        const uint32_t bodyVersion = bodyObject ? bodyObject->GetTransform().Version() : 0;
        if (shallow && version == p.seenVersion && bodyVersion == p.seenBodyVersion)
            continue;
        Vec2 position;
        float rotation = 0.0f;
        Vec2 scale;
        Placement(p, position, rotation, scale);
        // Fixtures are fixed to their body, so a new offset, angle or scale means building them
        // again.
        if (!(position == p.relativePosition) || rotation != p.relativeRotation || !(scale == p.scale))
            RebuildCollider(*p.collider);
        p.seenVersion = object.GetTransform().Version();
        p.seenBodyVersion = bodyObject ? bodyObject->GetTransform().Version() : 0;
    }

    // Bodies: a transform moved by code teleports; moves and freezes are prepared.
    bool continuous = false;
    for (auto& bp : m.bodies)
    {
        // Bodies of lone colliders pass through here as well, which is how a static collider
        // follows its object.
        BodyProxy& b = *bp;
        const Transform& t = b.object->GetTransform();
        // A root object whose transform is as the world left it was not moved by code.
        const bool untouched = !b.object->Parent() && t.Version() == b.seenVersion;
        const Vec2 position = untouched ? b.seenPosition : t.Position();
        const float rotation = untouched ? b.seenRotation : t.Rotation();
        if (!untouched && (!(position == b.seenPosition) || rotation != b.seenRotation))
        {
            // A teleport: nothing between the old pose and the new one is hit. The body is woken
            // so that its contacts are worked out at the new place.
            b.body->SetTransform(ToB2(position), rotation * DEG2RAD);
            b.body->SetAwake(true);
            b.seenPosition = position;
            b.seenRotation = rotation;
        }
        b.seenVersion = t.Version();
        Rigidbody2D* rb = b.rigidbody;
        b.movedLinear = b.movedAngular = false;
        // Static and lone bodies only follow their transform; the moves and freezes below do not
        // apply to them.
        if (!rb || rb->bodyType_ == BodyType::Static)
            continue;
        // One solid fixture on one bullet body is enough to switch the pass on for the whole
        // world.
        if (rb->bullet_ && !continuous)
            for (const b2Fixture* f = b.body->GetFixtureList(); f && !continuous; f = f->GetNext())
                continuous = !f->IsSensor();
        // Box2D caps how far a body travels in one step; a longer move is a jump.
        if (rb->hasMovePosition_)
        {
            // A request is used up by the step that sees it.
            rb->hasMovePosition_ = false;
            const Vec2 delta = rb->movePosition_ - position;
            if (delta.Length() >= MAX_MOVE_PER_STEP)
                b.body->SetTransform(ToB2(rb->movePosition_), b.body->GetAngle());
            else
            {
                b.velocityBeforeMove = FromB2(b.body->GetLinearVelocity());
                // The speed that covers the way in exactly this step: 0.5 units at a dt of 0.02
                // gives 25 units per second. The body's own velocity was put aside above and comes
                // back after the step.
                b.body->SetLinearVelocity(ToB2(delta / dt));
                b.movedLinear = true;
            }
        }
        if (rb->hasMoveRotation_)
        {
            rb->hasMoveRotation_ = false;
            // The plain difference, not the short way round: from 350 to 10 degrees it is -340,
            // which is past the limit and sets the angle at once.
            const float delta = (rb->moveRotation_ - rotation) * DEG2RAD;
            if (std::fabs(delta) >= MAX_TURN_PER_STEP)
                b.body->SetTransform(b.body->GetPosition(), rb->moveRotation_ * DEG2RAD);
            else
            {
                b.angularBeforeMove = b.body->GetAngularVelocity();
                b.body->SetAngularVelocity(delta / dt);
                b.movedAngular = true;
            }
        }
        // The position before the step and before any requested move, so a move along a frozen
        // axis has no lasting effect.
        b.frozenPosition = position;
        const bool freezeX = HasConstraint(rb->constraints_, RigidbodyConstraints::FreezePositionX);
        const bool freezeY = HasConstraint(rb->constraints_, RigidbodyConstraints::FreezePositionY);
        if (freezeX || freezeY)
        {
            // Clears the frozen axes on the way in. Contacts can still push the body during the
            // step, so position and velocity are set right again afterwards.
            b2Vec2 v = b.body->GetLinearVelocity();
            if (freezeX)
                v.x = 0.0f;
            if (freezeY)
                v.y = 0.0f;
            b.body->SetLinearVelocity(v);
        }
    }

    // Continuous collision (the time-of-impact pass) only while a body asks for it: a solid bullet.
    // Box2D would otherwise sweep every moving body against every static one, each step, though no ship
    // moves a fraction of its own width in a step (and sensors, such as the balls, are never swept).
    m.world.SetContinuousPhysics(continuous);
    // ShouldCollide and BeginContact are called from inside here, with the world locked. Impacts
    // stay in the table until the next dispatch, so after several steps in a row the latest one
    // counts for each pair.
    m.world.Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);

    // Poses go back to the transforms, which stay the truth for code.
    for (auto& bp : m.bodies)
    {
        BodyProxy& b = *bp;
        Rigidbody2D* rb = b.rigidbody;
        if (!rb || rb->bodyType_ == BodyType::Static || !b.body->IsEnabled())
            continue;
        // The velocity was lent for one step; without this the body would keep drifting at that
        // speed. This comes before the freeze, which then clears the restored velocity on a frozen
        // axis.
        if (b.movedLinear)
            b.body->SetLinearVelocity(ToB2(b.velocityBeforeMove));
        if (b.movedAngular)
            b.body->SetAngularVelocity(b.angularBeforeMove);
        const bool freezeX = HasConstraint(rb->constraints_, RigidbodyConstraints::FreezePositionX);
        const bool freezeY = HasConstraint(rb->constraints_, RigidbodyConstraints::FreezePositionY);
        if (freezeX || freezeY)
        {
            // Box2D has no lock for a single axis, so whatever the solver did along a frozen one
            // is undone here.
            b2Vec2 p = b.body->GetPosition();
            b2Vec2 v = b.body->GetLinearVelocity();
            if (freezeX)
            {
                p.x = b.frozenPosition.x;
                v.x = 0.0f;
            }
            if (freezeY)
            {
                p.y = b.frozenPosition.y;
                v.y = 0.0f;
            }
            b.body->SetTransform(p, b.body->GetAngle());
            b.body->SetLinearVelocity(v);
        }
        else if (!b.body->IsAwake())
            continue;
        // A sleeping body gets here only if an axis is frozen. Otherwise its transform version
        // stands still, and the shortcuts at the start of the next step hold.
        Transform& t = b.object->GetTransform();
        t.SetPosition(FromB2(b.body->GetPosition()));
        t.SetRotation(b.body->GetAngle() * RAD2DEG);
        // Read back from the transform and not from Box2D, so that rounding in the conversion does
        // not look like a move by code at the next step.
        b.seenPosition = t.Position();
        b.seenRotation = t.Rotation();
        b.seenVersion = t.Version();
    }
}

// Meant to follow Step, whose contact list it reads. It gathers contacts into pairs, turns the
// pairs into events and only then delivers them, so hooks run while neither Box2D's list nor the
// pair map is being walked.
void PhysicsWorld::DispatchContacts()
{
    Impl& m = *impl_;
    const uint64_t now = ++m.dispatchCount;
    for (b2Contact* c = m.world.GetContactList(); c; c = c->GetNext())
    {
        // Box2D lists a contact as soon as two bounding boxes overlap; the shapes themselves may
        // still be apart.
        if (!c->IsTouching() || !c->IsEnabled())
            continue;
        ColliderProxy* pa = ProxyOf(c->GetFixtureA());
        ColliderProxy* pb = ProxyOf(c->GetFixtureB());
        if (!pa || !pb || pa == pb)
            continue;
        // Pairs are stored with the lower id first. The flag remembers a swap, since the normal
        // still follows the contact's own order.
        const bool flip = pa->id > pb->id;
        if (flip)
            std::swap(pa, pb);
        const bool trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
        auto [it, inserted] = m.pairs.try_emplace(PairKey(pa->id, pb->id));
        Impl::Pair& pair = it->second;
        if (inserted)
        {
            pair.a = pa;
            pair.b = pb;
            pair.trigger = trigger;
        }
        // The first contact of the pair in this dispatch clears what the last one left; further
        // contacts add to it.
        if (pair.seen != now)
        {
            pair.seen = now;
            pair.points.clear();
            pair.normal = {};
            pair.nowTrigger = trigger;
        }
        // Sensors produce no contact points, so there is nothing to gather.
        if (trigger)
            continue;
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        const int count = c->GetManifold()->pointCount;
        for (int i = 0; i < count; ++i)
            pair.points.push_back(FromB2(wm.points[i]));
        // Box2D's normal runs from fixture A to fixture B, hence the sign. The sum over all
        // contacts is normalized in MakeEvent: (1, 0) and (0, 1) together give about (0.71, 0.71).
        pair.normal += FromB2(wm.normal) * (flip ? -1.0f : 1.0f);
    }

    std::vector<ContactEvent> events;
    for (auto it = m.pairs.begin(); it != m.pairs.end();)
    {
        Impl::Pair& pair = it->second;
        if (pair.seen != now)
        {
            events.push_back(m.MakeEvent(ContactEvent::Kind::Exit, pair.trigger, pair));
            // The event had to be made first, as it copies from this entry.
            it = m.pairs.erase(it);
            continue;
        }
        if (pair.fresh)
        {
            pair.fresh = false;
            pair.trigger = pair.nowTrigger;
            events.push_back(m.MakeEvent(ContactEvent::Kind::Enter, pair.trigger, pair));
        }
        else if (pair.trigger != pair.nowTrigger)
        {
            // Switched between trigger and solid while touching: the old kind ends, the new begins.
            events.push_back(m.MakeEvent(ContactEvent::Kind::Exit, pair.trigger, pair));
            pair.trigger = pair.nowTrigger;
            events.push_back(m.MakeEvent(ContactEvent::Kind::Enter, pair.trigger, pair));
        }
        else
            events.push_back(m.MakeEvent(ContactEvent::Kind::Stay, pair.trigger, pair));
        ++it;
    }
    // Emptied once all enter events have read it, so that an old impact cannot turn up in a later
    // touch of the same pair.
    m.impacts.clear();
    for (const ContactEvent& e : events)
        Deliver(e);
}

// Tells a's side first, then b's. On each side the collider's own object comes before the rigid
// body's object, if that is another one.
void PhysicsWorld::Deliver(const ContactEvent& e)
{
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    if (!a || !b)
        return;
    if (e.kind != ContactEvent::Kind::Exit)
    {
        // A hook earlier in this dispatch may have disabled or destroyed one side; its exit went out then.
        if (!a->proxy_ || !b->proxy_ || a->GetObject().IsDestroyed() || b->GetObject().IsDestroyed())
            return;
    }
    Scene& scene = instance_->GetScene();
    auto toObject = [&](GameObject& object, Collider& other, const Collision* collision)
    {
        auto& components = object.Components();
        // The count is taken beforehand, so a component added by a hook does not hear the event
        // that led to it. The second bound in the loop covers a list that has shrunk.
        const std::size_t count = components.size();
        for (std::size_t i = 0; i < count && i < components.size(); ++i)
        {
            // Fetched by index each time, since a hook may make the list move its storage.
            Component* c = components[i].get();
            if (!c->IsActiveAndEnabled())
                continue;
            if (e.trigger)
            {
                switch (e.kind)
                {
                case ContactEvent::Kind::Enter:
                    scene.Invoke(*c, "OnTriggerEnter", [&] { c->OnTriggerEnter(other); });
                    break;
                case ContactEvent::Kind::Stay:
                    scene.Invoke(*c, "OnTriggerStay", [&] { c->OnTriggerStay(other); });
                    break;
                case ContactEvent::Kind::Exit:
                    scene.Invoke(*c, "OnTriggerExit", [&] { c->OnTriggerExit(other); });
                    break;
                }
            }
            else
            {
                switch (e.kind)
                {
                case ContactEvent::Kind::Enter:
                    scene.Invoke(*c, "OnCollisionEnter", [&] { c->OnCollisionEnter(*collision); });
                    break;
                case ContactEvent::Kind::Stay:
                    scene.Invoke(*c, "OnCollisionStay", [&] { c->OnCollisionStay(*collision); });
                    break;
                case ContactEvent::Kind::Exit:
                    scene.Invoke(*c, "OnCollisionExit", [&] { c->OnCollisionExit(*collision); });
                    break;
                }
            }
        }
    };
    auto side = [&](Collider& own, Collider& other, const Handle<GameObject>& bodyObject,
                    const Handle<Rigidbody2D>& otherBody, float sign)
    {
        Collision collision;
        // Trigger hooks receive just the other collider, so the collision stays unfilled for them.
        if (!e.trigger)
        {
            collision.collider = &other;
            collision.rigidbody = otherBody.Get();
            collision.gameObject = &other.GetObject();
            collision.ownCollider = &own;
            collision.contacts = e.points;
            // Both sides get a normal that points at themselves. With a on the left, b on the
            // right and a pair normal of (1, 0), a receives (-1, 0) and b receives (1, 0).
            collision.normal = e.normal * -sign; // the pair's normal runs from a to b
            collision.relativeVelocity = e.relativeVelocity * sign;
        }
        toObject(own.GetObject(), other, &collision);
        if (GameObject* o = bodyObject.Get())
            toObject(*o, other, &collision);
    };
    side(*a, *b, e.bodyObjectA, e.rigidbodyB, 1.0f);
    // Looked up again because a hook on the first side may have destroyed either collider; the
    // second side then hears nothing.
    if ((b = e.b.Get()) && (a = e.a.Get()))
        side(*b, *a, e.bodyObjectB, e.rigidbodyA, -1.0f);
}

// ---- queries ----

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask,
                                                QueryTriggers triggers) const
{
    std::vector<RaycastHit> hits;
    const float length = direction.Length();
    // A direction this short cannot be normalized reliably, and the negated comparison also
    // refuses a distance that is not a number.
    if (!Usable(origin) || !Usable(direction) || length < 1e-6f || !(distance >= 0.0f))
        return std::nullopt;
    // Only the heading of the direction counts: (0, 2) with distance 5 reaches 5 units, not 10.
    const Vec2 dir = direction / length;
    const float reach = std::min(distance, RAY_FAR);

    if (reach <= 0.0f)
    {
        // No ray to walk: only a shape holding the origin can be hit.
        PointQuery inside(ToB2(origin), mask, triggers);
        b2AABB probe;
        // Box2D's query wants a box, so the point gets a thin margin; TestPoint then decides
        // exactly.
        probe.lowerBound = ToB2(origin - Vec2{POINT_PROBE, POINT_PROBE});
        probe.upperBound = ToB2(origin + Vec2{POINT_PROBE, POINT_PROBE});
        impl_->world.QueryAABB(&inside, probe);
        if (inside.found.empty())
            return std::nullopt;
        SortById(inside.found);
        ColliderProxy* p = inside.found.front();
        return RaycastHit{p->collider, RigidbodyOf(p), origin, -dir, 0.0f, 0.0f};
    }
    InsideOrRayQuery ray(impl_->world.GetContactManager().m_broadPhase, mask, triggers, false);
    ray.Run(ToB2(origin), ToB2(origin + dir * reach));
    // A shape that holds the origin is hit at once; the first made wins among several.
    if (!ray.inside.empty())
    {
        SortById(ray.inside);
        ColliderProxy* p = ray.inside.front();
        return RaycastHit{p->collider, RigidbodyOf(p), origin, -dir, 0.0f, 0.0f};
    }
    if (ray.hits.empty())
        return std::nullopt;
    // A tie in distance goes to the lower id, so the answer does not depend on the order of the
    // tree.
    const auto best =
        std::min_element(ray.hits.begin(), ray.hits.end(),
                         [](const auto& x, const auto& y) {
                             return x.fraction < y.fraction || (x.fraction == y.fraction && x.proxy->id < y.proxy->id);
                         });
    const float fraction = reach > 0.0f ? best->fraction : 0.0f;
    // With distance 20 and a hit at fraction 0.25 the reported distance is 5. An endless ray has
    // no length to take a share of, so its fraction is reported as 0.
    return RaycastHit{best->proxy->collider, RigidbodyOf(best->proxy), best->point,
                      best->normal,          fraction * reach,         std::isinf(distance) ? 0.0f : fraction};
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask,
                                                 QueryTriggers triggers) const
{
    std::vector<RaycastHit> out;
    const float length = direction.Length();
    if (!Usable(origin) || !Usable(direction) || length < 1e-6f || !(distance >= 0.0f))
        return out;
    const Vec2 dir = direction / length;
    const float reach = std::min(distance, RAY_FAR);

    std::vector<ColliderProxy*> inside;
    std::vector<RayQuery::Hit> crossings;
    // Passing true keeps the ray at full length, so shapes behind the first hit are found too.
    if (reach > 0.0f)
    {
        InsideOrRayQuery ray(impl_->world.GetContactManager().m_broadPhase, mask, triggers, true);
        ray.Run(ToB2(origin), ToB2(origin + dir * reach));
        inside = std::move(ray.inside);
        crossings = std::move(ray.hits);
    }
    else
    {
        PointQuery point(ToB2(origin), mask, triggers);
        b2AABB probe;
        probe.lowerBound = ToB2(origin - Vec2{POINT_PROBE, POINT_PROBE});
        probe.upperBound = ToB2(origin + Vec2{POINT_PROBE, POINT_PROBE});
        impl_->world.QueryAABB(&point, probe);
        inside = std::move(point.found);
    }
    // One entry per collider, keyed by its id, because a ray can cross several fixtures of the
    // same collider.
    std::vector<std::pair<uint32_t, RaycastHit>> found;
    for (ColliderProxy* p : inside)
        found.push_back({p->id, RaycastHit{p->collider, RigidbodyOf(p), origin, -dir, 0.0f, 0.0f}});
    for (const auto& h : crossings)
    {
        const RaycastHit hit{h.proxy->collider, RigidbodyOf(h.proxy), h.point,
                             h.normal,          h.fraction * reach,   std::isinf(distance) ? 0.0f : h.fraction};
        // The nearest crossing wins. A collider that holds the origin is already listed at
        // distance 0 and keeps that entry, whatever else the ray crosses of it.
        auto same = std::find_if(found.begin(), found.end(), [&](const auto& f) { return f.first == h.proxy->id; });
        if (same == found.end())
            found.push_back({h.proxy->id, hit});
        else if (hit.distance < same->second.distance)
            same->second = hit;
    }
    std::sort(found.begin(), found.end(),
              [](const auto& x, const auto& y) {
                  return x.second.distance < y.second.distance ||
                         (x.second.distance == y.second.distance && x.first < y.first);
              });
    for (auto& f : found)
        out.push_back(f.second);
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, LayerMask mask,
                                                      QueryTriggers triggers) const
{
    if (!Usable(center) || !(radius >= 0.0f) || !std::isfinite(radius))
        return {};
    // A circle without size becomes a point test, which does not find line colliders.
    if (radius == 0.0f)
        return OverlapPointAll(center, mask, triggers);
    b2CircleShape circle;
    circle.m_p = ToB2(center);
    circle.m_radius = radius;
    OverlapQuery query(&circle, mask, triggers);
    b2AABB box;
    box.lowerBound = ToB2(center - Vec2{radius, radius});
    box.upperBound = ToB2(center + Vec2{radius, radius});
    impl_->world.QueryAABB(&query, box);
    return Colliders(query.found);
}

std::vector<Collider*> PhysicsWorld::OverlapPointAll(Vec2 point, LayerMask mask, QueryTriggers triggers) const
{
    if (!Usable(point))
        return {};
    PointQuery query(ToB2(point), mask, triggers);
    b2AABB probe;
    probe.lowerBound = ToB2(point - Vec2{POINT_PROBE, POINT_PROBE});
    probe.upperBound = ToB2(point + Vec2{POINT_PROBE, POINT_PROBE});
    impl_->world.QueryAABB(&query, probe);
    return Colliders(query.found);
}

std::vector<Collider*> PhysicsWorld::OverlapBoxAll(Vec2 center, Vec2 size, float angle, LayerMask mask,
                                                   QueryTriggers triggers) const
{
    // Negative sizes count by their magnitude.
    const Vec2 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    // A box under 0.01 units in width or height finds nothing, as its half size falls below the
    // minimum.
    if (!Usable(center) || !Usable(size) || !std::isfinite(angle) || half.x < MIN_EXTENT || half.y < MIN_EXTENT)
        return {};
    b2PolygonShape box;
    box.SetAsBox(half.x, half.y, ToB2(center), angle * DEG2RAD);
    OverlapQuery query(&box, mask, triggers);
    // Half the diagonal covers the box at any angle: a size of (6, 8) has halves of 3 and 4 and a
    // reach of 5. The outline test in OverlapQuery then removes the extra candidates.
    const float reach = half.Length();
    b2AABB bounds;
    bounds.lowerBound = ToB2(center - Vec2{reach, reach});
    bounds.upperBound = ToB2(center + Vec2{reach, reach});
    impl_->world.QueryAABB(&query, bounds);
    return Colliders(query.found);
}

// ---- matrix and settings ----

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore)
{
    if (!ValidLayer(layerA) || !ValidLayer(layerB))
    {
        Log::Error("physics", "collision matrix: layer out of range (" + std::to_string(layerA) + ", " +
                                  std::to_string(layerB) + ")");
        return;
    }
    // Writes one row, so it is called for both orders; ShouldCollide looks at only one of them.
    auto set = [&](int row, int column)
    {
        LayerMask& mask = impl_->matrix[static_cast<std::size_t>(row)];
        mask = ignore ? (mask & ~MaskOf(column)) : (mask | MaskOf(column));
    };
    set(layerA, layerB);
    set(layerB, layerA);
    // Existing contacts are filtered again at the next step.
    for (auto& p : impl_->colliders)
        if (p->layer == layerA || p->layer == layerB)
            for (b2Fixture* f : p->fixtures)
                f->Refilter();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const
{
    // A layer out of range counts as not ignored, and unlike the setter this logs nothing.
    if (!ValidLayer(layerA) || !ValidLayer(layerB))
        return false;
    return (impl_->matrix[static_cast<std::size_t>(layerA)] & MaskOf(layerB)) == 0;
}

LayerMask PhysicsWorld::GetLayerCollisionMask(int layerIndex) const
{
    return ValidLayer(layerIndex) ? impl_->matrix[static_cast<std::size_t>(layerIndex)] : 0u;
}

Vec2 PhysicsWorld::Gravity() const
{
    return FromB2(impl_->world.GetGravity());
}

void PhysicsWorld::SetGravity(Vec2 gravity)
{
    // A value that is not finite would spread into the velocity and position of the bodies that
    // gravity acts on.
    if (!Usable(gravity))
    {
        Log::Warning("physics", "gravity must be finite; kept as it was");
        return;
    }
    impl_->world.SetGravity(ToB2(gravity));
}

// Includes the static bodies made for lone colliders: three colliders without a rigid body count
// as 3.
std::size_t PhysicsWorld::BodyCount() const
{
    return static_cast<std::size_t>(impl_->world.GetBodyCount());
}

// Includes colliders whose shapes gave no fixture, and freed ones until the next step sweeps them.
std::size_t PhysicsWorld::ColliderCount() const
{
    return impl_->colliders.size();
}

// As of the last dispatch, less the pairs of colliders removed since. Trigger pairs count too.
std::size_t PhysicsWorld::TouchingPairCount() const
{
    return impl_->pairs.size();
}

} // namespace engine
