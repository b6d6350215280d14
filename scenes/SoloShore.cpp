/*
 * Moves the shore objects that have no parent under the map root of the running mode, adds the
 * culling component to that root, and gives the ship a shadow. The three public functions differ
 * only in the root name they pass down. The root must exist by then, or only the shadow is added.
 */
#include "scenes/SoloShore.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "world/Buffer.h"
#include "world/BufferedElements.h"
#include "world/BuildingCollider.h"
#include "world/CavernCollider.h"
#include "world/FortHealthController.h"
#include "world/PeopleGenerator.h"
#include "world/ShoreTemplates.h"
#include "world/SpriteShadow.h"

namespace game
{
namespace
{

// The map file places the shore at the root; the culling looks for it under the map's root.
void GatherUnderMapRoot(engine::Scene& scene, const char* mapRoot)
{
    engine::GameObject* root = scene.Find(mapRoot);
    if (!root)
        return;
    std::vector<engine::GameObject*> shore;
    for (auto* b : scene.FindObjectsOfType<BuildingCollider>(true))
        shore.push_back(&b->GetObject());
    for (auto* c : scene.FindObjectsOfType<CavernCollider>(true))
        shore.push_back(&c->GetObject());
    for (auto* f : scene.FindObjectsOfType<FortHealthController>(true))
        shore.push_back(&f->GetObject());
    for (auto* g : scene.FindObjectsOfType<PeopleGenerator>(true))
        shore.push_back(&g->GetObject());
    for (auto* e : scene.FindObjectsOfType<BufferedElements>(true))
        shore.push_back(&e->GetObject());
    // All objects are collected before any is moved. One found under two types is listed twice,
    // but has a parent by the second visit and is skipped. Objects that already had a parent stay
    // where they are.
    for (engine::GameObject* o : shore)
        if (!o->Parent())
            o->SetParent(root, true);
    // The culling gathers its lists when the scene's build ends, with everything in place.
    if (!root->GetComponent<Buffer>())
        root->AddComponent<Buffer>();
}

void BuildShore(engine::Scene& scene, engine::GameObject& ship, const char* mapRoot)
{
    ship.AddComponent<SpriteShadow>().offset = {-0.4f, -0.5f};
    GatherUnderMapRoot(scene, mapRoot);
}

} // namespace

void BuildGoldenRunShore(engine::Scene& scene, engine::GameObject& ship)
{
    BuildShore(scene, ship, "GoldenRun_Map");
}

void BuildFreeModeShore(engine::Scene& scene, engine::GameObject& ship)
{
    BuildShore(scene, ship, "FreeMode_Map");
}

// The name must equal the one the scene gave to BuildSoloPlayer.
void BuildStoryShore(engine::Scene& scene, engine::GameObject& ship)
{
    BuildShore(scene, ship, "StoryMode_Map");
}

} // namespace game
