/*
 * Keeps weighted object handles and derives a weighted centre and a bounding box from them. Both
 * of these and IsEmpty use the same filter, Framed, so they agree on which members count. Lookups
 * by object skip that filter, so a zero-weight member can still be updated or removed.
 */
#include "engine/render/TargetGroup.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine
{
namespace
{

GameObject* Framed(const TargetGroup::Target& t)
{
    GameObject* o = t.object.Get();
    return o && !o->IsDestroyed() && t.weight > 0.0f ? o : nullptr;
}

} // namespace

void TargetGroup::AddMember(GameObject& object, float weight, float radius)
{
    const int index = FindMember(object);
    Target t{Handle<GameObject>(object), weight, std::max(radius, 0.0f)};
    // Replacing in place keeps one entry per object and leaves its index unchanged.
    if (index >= 0)
        targets_[static_cast<std::size_t>(index)] = t;
    else
        targets_.push_back(t);
}

bool TargetGroup::RemoveMember(GameObject& object)
{
    const int index = FindMember(object);
    if (index < 0)
        return false;
    // Later members move down by one, so indices taken earlier from FindMember no longer fit.
    targets_.erase(targets_.begin() + index);
    return true;
}

int TargetGroup::FindMember(const GameObject& object) const
{
    for (std::size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].object.Get() == &object)
            return static_cast<int>(i);
    return -1;
}

void TargetGroup::RemoveMissing()
{
    // Tests the handle only; members with zero weight stay.
    std::erase_if(targets_, [](const Target& t) { return !t.object; });
}

bool TargetGroup::IsEmpty() const
{
    return std::none_of(targets_.begin(), targets_.end(), [](const Target& t) { return Framed(t) != nullptr; });
}

std::optional<Vec2> TargetGroup::Center() const
{
    Vec2 sum;
    float weights = 0.0f;
    for (const Target& t : targets_)
        if (GameObject* o = Framed(t))
        {
            sum += o->GetTransform().Position() * t.weight;
            weights += t.weight;
        }
    if (weights <= 0.0f)
        return std::nullopt;
    // Weight 3 at x = 0 and weight 1 at x = 8 give 8 / 4 = 2.
    return sum / weights;
}

std::optional<Rect> TargetGroup::BoundingBox() const
{
    bool any = false;
    Vec2 lo;
    Vec2 hi;
    for (const Target& t : targets_)
        if (GameObject* o = Framed(t))
        {
            const Vec2 p = o->GetTransform().Position();
            const Vec2 a{p.x - t.radius, p.y - t.radius};
            const Vec2 b{p.x + t.radius, p.y + t.radius};
            // The first framed member seeds the box; starting from zero would pull the world
            // origin into it.
            lo = any ? Vec2{std::min(lo.x, a.x), std::min(lo.y, a.y)} : a;
            hi = any ? Vec2{std::max(hi.x, b.x), std::max(hi.y, b.y)} : b;
            any = true;
        }
    if (!any)
        return std::nullopt;
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

} // namespace engine
