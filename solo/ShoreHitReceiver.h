#pragma once
// What the solo projectiles strike on the shore: buildings, fort segments, caverns and the shore
// population. The solo world's components implement it, so balls and shells reach them without
// the solo run depending on the world.
namespace game
{

class ShoreHitReceiver
{
public:
    enum class ShoreKind
    {
        Building,
        Fortress,
        Cavern,
        People
    };

    virtual ShoreKind GetShoreKind() const = 0;
    // Hit points of a building, segment or cavern; 0 for people.
    virtual int GetMaxHits() const = 0;
    // A hit of `damage` points; people die whatever the damage.
    virtual void ReceiveShoreHit(int damage) = 0;
    // Drawn on the map: a culled or ruined-and-hidden target is passed over by blasts.
    virtual bool IsShownForBlast() const = 0;

protected:
    ~ShoreHitReceiver() = default;
};

} // namespace game
