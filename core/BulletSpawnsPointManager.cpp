/*
 * Sorts the active objects under a hull's container into left and right cannon points and hands
 * out the first few of a side. Collect runs on creation and stores handles, and the getters turn
 * these into transforms on each call, leaving out objects that have since gone.
 */
#include "core/BulletSpawnsPointManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game
{

namespace
{

// Lists the object before its children, which fixes the order that FirstPoints later follows. An
// inactive object hides its whole branch.
void CollectActive(engine::GameObject& object, std::vector<engine::GameObject*>& out)
{
    if (!object.ActiveInHierarchy() || object.IsDestroyed())
        return;
    out.push_back(&object);
    for (engine::GameObject* child : object.Children())
        CollectActive(*child, out);
}

std::vector<engine::Transform*> Resolve(const std::vector<engine::Handle<engine::GameObject>>& list)
{
    std::vector<engine::Transform*> out;
    for (const auto& h : list)
        if (engine::GameObject* o = h.Get())
            out.push_back(&o->GetTransform());
    return out;
}

} // namespace

void BulletSpawnsPointManager::OnCreate()
{
    Collect();
}

void BulletSpawnsPointManager::Collect()
{
    std::vector<engine::GameObject*> taken;
    CollectActive(GetObject(), taken);
    // The container itself is entry 0, which is why the loop starts at 1. With 8 points there are
    // 9 entries and room for 4 a side; with 7 points the room is still 4, so one side stays short
    // and the split is invalid.
    const std::size_t room = taken.size() / 2;
    leftSpawnsPointList_.clear();
    rightSpawnsPointList_.clear();
    bool onCentre = false;
    bool overflow = false;
    for (std::size_t i = 1; i < taken.size(); ++i)
    {
        const float x = taken[i]->GetTransform().LocalPosition().x;
        auto& list = x < 0.0f ? leftSpawnsPointList_ : rightSpawnsPointList_;
        if (x == 0.0f)
        {
            onCentre = true;
            continue;
        }
        // The lists have a fixed room; points beyond it are left out rather than written past it.
        if (list.size() >= room)
        {
            overflow = true;
            continue;
        }
        list.emplace_back(taken[i]);
    }
    valid_ = !onCentre && !overflow && leftSpawnsPointList_.size() == room && rightSpawnsPointList_.size() == room;
    if (!valid_)
        engine::Log::Warning("ship", "cannon points of " + GetObject().Path() + " are not split evenly");
}

std::vector<engine::Transform*> BulletSpawnsPointManager::LeftSpawnsPointList() const
{
    return Resolve(leftSpawnsPointList_);
}

std::vector<engine::Transform*> BulletSpawnsPointManager::RightSpawnsPointList() const
{
    return Resolve(rightSpawnsPointList_);
}

std::vector<engine::Transform*> BulletSpawnsPointManager::FirstPoints(int direction, int count) const
{
    std::vector<engine::Transform*> side = direction < 1 ? LeftSpawnsPointList() : RightSpawnsPointList();
    // Must precede the cast below, where -1 would turn into a huge size and return the whole side.
    if (count < 0)
        count = 0;
    if (static_cast<std::size_t>(count) > side.size())
    {
        engine::Log::Warning("ship", "hull has " + std::to_string(side.size()) + " cannon points for " +
                                         std::to_string(count) + " cannons");
        return side;
    }
    side.resize(static_cast<std::size_t>(count));
    return side;
}

} // namespace game
