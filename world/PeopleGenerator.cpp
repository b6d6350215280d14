/*
 * Holds a headcount near a limit by spawning people and then counting them again. Creation scales
 * the limit and places the first batch; after that a timer triggers top-ups, and a routine
 * corrects the count one frame later. `difference` links the steps: it has to be set before a
 * spawn method runs, because the shared spawn code reads it as the batch size for one point.
 */
#include "world/PeopleGenerator.h"

#include "core/GameConfigurationManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Random.h"
#include "engine/services/Resources.h"
#include "world/PeopleController.h"

namespace game
{
namespace
{
constexpr int NAME_NUMBER_END = 100000000;
} // namespace

void PeopleGenerator::OnCreate()
{
    // Setting 0 halves the limit and 2 doubles it; other values keep it. The halving is integer
    // division, so 3 becomes 1.
    const int scale = GameConfigurationManager::Of(Instance()).NPCScale;
    if (scale == 0)
        maxNumber /= 2;
    else if (scale == 2)
        maxNumber *= 2;
    timer = 0.0f;
    difference = maxNumber - number;
    if (number < maxNumber && isNative)
        SpawnNatives();
    if (isCivilian && number < maxNumber)
        SpawnCivilians();
    Recount();
}

void PeopleGenerator::Recount()
{
    allPeople.clear();
    for (PeopleController* p : GetObject().GetComponentsInChildren<PeopleController>(true))
        allPeople.emplace_back(p);
}

void PeopleGenerator::SpawnNatives()
{
    Spawn(indigenePrefabs);
}

void PeopleGenerator::SpawnCivilians()
{
    Spawn(civilianPrefabs);
}

void PeopleGenerator::Spawn(const std::vector<std::string>& prefabs)
{
    if (prefabs.empty())
        return;
    engine::Random& random = Instance().GetRandom();
    engine::Resources& resources = Instance().GetResources();
    for (const auto& point : spawnPoints)
    {
        engine::GameObject* place = point.Get();
        if (!place)
            continue;
        // `difference` applies to each point, so 3 with two live points can add 6.
        for (int i = 0; i < difference; ++i)
        {
            const std::string& prefab =
                prefabs[static_cast<std::size_t>(random.Range(0, static_cast<int>(prefabs.size())))];
            const engine::Vec2 at = place->GetTransform().Position() +
                                    engine::Vec2{random.Range(-distance, distance), random.Range(-distance, distance)};
            // An unregistered prefab or a failed creation uses up a turn without raising `number`.
            if (!resources.HasTemplate(prefab))
                continue;
            engine::GameObject* one = GetScene().Instantiate(prefab, at, 0.0f, place);
            if (!one)
                continue;
            ++number;
            one->SetName(engine::Resources::LeafName(prefab) + "_" + std::to_string(random.Range(0, NAME_NUMBER_END)));
            one->GetTransform().SetPosition(at);
            if (auto* person = one->GetComponent<PeopleController>())
                person->spawnerName = GetObject().Name();
        }
    }
}

void PeopleGenerator::OnUpdate(float dt)
{
    if (number < 0)
        number = 0;
    timer += dt;
    if (timer < maxTimerBtwSpawn || refreshing_)
        return;
    // The timer is reset only in the routine, so this flag keeps the next update from starting a
    // second one.
    refreshing_ = true;
    StartRoutine(RefreshNumber());
    if (number < maxNumber)
    {
        difference = maxNumber - number;
        if (isNative)
            SpawnNatives();
        if (isCivilian)
            SpawnCivilians();
    }
}

engine::Routine PeopleGenerator::RefreshNumber()
{
    co_await engine::NextFrame();
    timer = 0.0f;
    Recount();
    number = static_cast<int>(allPeople.size());
    refreshing_ = false;
}

} // namespace game
