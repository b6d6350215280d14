#pragma once
// The objects the camera keeps in view ("CameraTargetGroup"): the local ship, heavily weighted,
// plus the enemies, merchants and forts near it. Members that have been destroyed are skipped.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <optional>
#include <vector>

namespace engine
{

class TargetGroup : public Component
{
public:
    struct Target
    {
        Handle<GameObject> object;
        float weight = 1.0f; // pull on the centre; 0 or less: ignored for framing
        float radius = 0.0f; // world units kept in view around the object
    };

    // Adds the object, or updates its weight and radius when it is already a member.
    void AddMember(GameObject& object, float weight, float radius);
    // False when it was not a member.
    bool RemoveMember(GameObject& object);
    // Index in Targets(), or -1 when not a member.
    int FindMember(const GameObject& object) const;
    // Members as added, missing ones included until RemoveMember or RemoveMissing.
    int MemberCount() const { return static_cast<int>(targets_.size()); }
    const std::vector<Target>& Targets() const { return targets_; }
    void RemoveMissing();

    // True when no live member has a positive weight: then there is nothing to frame.
    bool IsEmpty() const;
    // Weight-averaged position of live members with a positive weight.
    std::optional<Vec2> Center() const;
    // Smallest box holding every live weighted member's square of side 2 × radius.
    std::optional<Rect> BoundingBox() const;

private:
    std::vector<Target> targets_;
};

} // namespace engine
