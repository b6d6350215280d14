#include "scenes/SoloShore.h"

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "world/FPSDisplay.h"
#include "world/FortressSpawner.h"
#include "world/Screenshot.h"
#include "world/SpriteShadow.h"
#include "world/ShoreTemplates.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace game
{
namespace
{
using engine::GameObject;
using engine::Vec2;
namespace wt = shore_templates;

struct Spot
{
    BuildingArt kind;
    Vec2 at;
};

// The gold run's mainland is an oval round (10, 44) of half-axes 60 by 18: a point `inland`
// units north of its southern shore at x.
Vec2 OnShore(float x, float inland)
{
    const float t = std::clamp((x - 10.0f) / 60.0f, -0.95f, 0.95f);
    return {x, 44.0f - 18.0f * std::sqrt(1.0f - t * t) + inland};
}

// The town on the mainland's southern shore, by the port, and a hamlet to the west.
std::vector<Spot> GoldRunTown()
{
    return {{BuildingArt::Warehouse, OnShore(34.0f, 3.5f)},
            {BuildingArt::House, OnShore(39.0f, 6.5f)},
            {BuildingArt::House, OnShore(29.0f, 4.0f)},
            {BuildingArt::Hut, OnShore(43.0f, 3.0f)},
            {BuildingArt::House, OnShore(24.0f, 3.5f)},
            {BuildingArt::Warehouse, OnShore(19.0f, 7.5f)},
            {BuildingArt::Hut, OnShore(15.0f, 3.5f)},
            {BuildingArt::House, OnShore(33.0f, 9.0f)},
            {BuildingArt::House, OnShore(26.0f, 9.5f)},
            {BuildingArt::Hut, OnShore(-21.0f, 3.0f)},
            {BuildingArt::Hut, OnShore(-26.0f, 4.5f)},
            {BuildingArt::House, OnShore(-16.0f, 5.0f)},
            {BuildingArt::Hut, {54.0f, 11.5f}},
            {BuildingArt::House, {58.5f, 10.0f}}};
}

void AddShadow(GameObject& ship)
{
    ship.AddComponent<SpriteShadow>().offset = {-0.4f, -0.5f};
}

void PlaceTown(engine::Scene& scene, GameObject* root, const std::string& prefix, const std::vector<Spot>& spots)
{
    int n = 0;
    for (const Spot& spot : spots)
    {
        ++n;
        BuildingDef def;
        def.name = prefix + "Building_" + std::to_string(n);
        def.id = prefix + std::to_string(n);
        def.kind = spot.kind;
        def.at = spot.at;
        PlaceBuilding(scene, def, root);
    }
}

FortressSpawner::Positions Positions(engine::Scene& scene, GameObject& parent, const std::string& name,
                                     const std::vector<Vec2>& points)
{
    FortressSpawner::Positions out;
    int n = 0;
    for (Vec2 p : points)
    {
        GameObject& o = scene.CreateObject(name + std::to_string(++n), &parent);
        o.GetTransform().SetPosition(p);
        out.emplace_back(&o);
    }
    return out;
}

void AddDebugAids(engine::Scene& scene)
{
    GameObject& aids = scene.CreateObject("DebugAids");
    aids.AddComponent<Screenshot>();
    aids.AddComponent<FPSDisplay>();
}

} // namespace

void BuildGoldenRunShore(engine::Scene& scene, GameObject& ship)
{
    RegisterShoreTemplates(scene.Instance());
    GameObject* root = scene.Find("GoldenRun_Map");
    AddShadow(ship);
    PlaceTown(scene, root, "GR_", GoldRunTown());
    PlaceCavern(scene, "Cavern_West", OnShore(-40.0f, 2.0f), 0.0f, root);
    PlaceCavern(scene, "Cavern_East", OnShore(62.0f, 2.0f), 0.0f, root);

    // Forts rise on the headlands over the sea lanes as the multiplier climbs; each tier's last
    // position stays unused.
    GameObject& spawner = scene.CreateObject("FortressSpawner");
    auto& forts = spawner.AddComponent<FortressSpawner>();
    forts.fortress = wt::FORT;
    forts.stronghold = wt::STRONGHOLD;
    forts.fortSpawn = wt::FORT_SPAWN;
    forts.fortressPositionsT1 =
        Positions(scene, spawner, "FortT1_", {OnShore(4.0f, 4.0f), OnShore(-8.0f, 4.0f), OnShore(50.0f, 4.0f)});
    forts.fortressPositionsT2 = Positions(scene, spawner, "FortT2_", {OnShore(-33.0f, 4.0f), OnShore(-46.0f, 4.0f)});
    forts.fortressPositionsT3 = Positions(scene, spawner, "FortT3_", {OnShore(58.0f, 4.0f), OnShore(-3.0f, 11.0f)});
    forts.fortressPositionsT4 = Positions(scene, spawner, "FortT4_", {OnShore(46.0f, 12.0f), OnShore(-30.0f, 12.0f)});
    forts.strongholdPositions =
        Positions(scene, spawner, "Stronghold_", {{-2.0f, 42.0f}, {30.0f, 45.0f}, {10.0f, 50.0f}});
    AddDebugAids(scene);
}

void BuildFreeModeShore(engine::Scene& scene, GameObject& ship)
{
    RegisterShoreTemplates(scene.Instance());
    GameObject* root = scene.Find("FreeMode_Map");
    AddShadow(ship);
    // A fishing village and a fort on the coast ahead, to practise broadsides on.
    PlaceTown(scene, root, "FM_",
              {{BuildingArt::House, {-8.0f, 20.0f}},
               {BuildingArt::Hut, {-13.0f, 21.0f}},
               {BuildingArt::Warehouse, {-2.0f, 21.5f}},
               {BuildingArt::House, {4.0f, 20.0f}},
               {BuildingArt::Hut, {-30.0f, 9.0f}}});
    PlaceFort(scene, wt::FORT, "PracticeFort", {22.0f, 21.0f}, 0.0f, root);
    PlaceCavern(scene, "Cavern_Practice", {40.0f, 21.0f}, 0.0f, root);
    AddDebugAids(scene);
}

} // namespace game
