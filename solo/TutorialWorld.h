#pragma once
// What the first gold run's tutorial reads and writes of the world's merchants: the spawner on
// "MerchantSpawnerHandler" and the pointer on "MerchantPointer" implement these.
namespace game
{

class TutorialMerchantSpawner
{
public:
    virtual ~TutorialMerchantSpawner() = default;
    virtual int& merchantNumber() = 0; // 1 once the first merchant has been spawned
    virtual bool& spawnLocked() = 0;
    virtual float& timeBtwSpawn() = 0; // scaled seconds
};

class TutorialMerchantPointer
{
public:
    virtual ~TutorialMerchantPointer() = default;
    virtual int& inRange() = 0; // 1 when the ship first comes in range of a merchant
};

} // namespace game
