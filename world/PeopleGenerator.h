#pragma once
// Peoples a stretch of shore: natives and civilians placed round its spawn points at load, topped
// up every minute toward the generator's number.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
} // namespace engine

namespace game
{

class PeopleController;

class PeopleGenerator final : public engine::Component
{
public:
    // Set the fields before the creation ends: the first population is placed then.
    void OnCreate() override;
    void OnUpdate(float dt) override;

    void SpawnNatives();
    void SpawnCivilians();
    engine::Routine RefreshNumber();

    bool isNative = false;
    bool isCivilian = false;
    std::vector<engine::Handle<engine::GameObject>> spawnPoints;
    std::vector<std::string> indigenePrefabs;
    std::vector<std::string> civilianPrefabs;
    int number = 0;
    int maxNumber = 0;
    int difference = 0;
    float distance = 0.0f; // scatter radius round each spawn point
    float maxTimerBtwSpawn = 60.0f;
    float timer = 0.0f;
    std::vector<engine::Handle<PeopleController>> allPeople;

private:
    void Spawn(const std::vector<std::string>& prefabs);
    void Recount();

    bool refreshing_ = false;
};

} // namespace game
