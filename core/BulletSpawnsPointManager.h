#pragma once
// A hull's container of cannon points: its child points split into the left and the right side by
// the sign of their local x.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace engine
{
class GameObject;
class Transform;
} // namespace engine

namespace game
{

class BulletSpawnsPointManager : public engine::Component
{
public:
    void OnCreate() override;

    // Rebuilds both lists from the active points under the container.
    void Collect();
    std::vector<engine::Transform*> LeftSpawnsPointList() const;
    std::vector<engine::Transform*> RightSpawnsPointList() const;
    // The first `count` points of a side (direction < 1: left). A side with fewer points than the
    // ship's cannons gives what it has and warns: the hull template is short of points.
    std::vector<engine::Transform*> FirstPoints(int direction, int count) const;
    // Both sides fill their room exactly and no point sits on the centre line. A container that
    // fails this must not be used for a hull.
    bool IsValid() const { return valid_; }

    bool IsDoubleSpawnsPoint = false;

private:
    std::vector<engine::Handle<engine::GameObject>> leftSpawnsPointList_;
    std::vector<engine::Handle<engine::GameObject>> rightSpawnsPointList_;
    bool valid_ = false;
};

} // namespace game
