/*
 * Runs once at start to pick a random material for the object's particle system and, when forShips
 * is set, to settle which wreck shows. The wreck list is filtered by hull class, one survivor is
 * drawn at random, and the sailors' emission is then sized. If no wreck fits, the generic one is
 * shown and the sailor step is skipped.
 */
#include "core/ShiftParticleSprite.h"

#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"

#include <string>

namespace game
{

namespace
{

constexpr int SLOOP_SAILORS = 4;
constexpr int GALLEON_SAILORS = 16;

const char* ClassName(ShipDefinition::ShipType type)
{
    switch (type)
    {
    case ShipDefinition::ShipType::Sloop:
        return "Sloop";
    case ShipDefinition::ShipType::Corvette:
        return "Corvette";
    case ShipDefinition::ShipType::Galleon:
        return "Galleon";
    }
    return "Sloop";
}

} // namespace

void ShiftParticleSprite::OnStart()
{
    engine::Random& random = Instance().GetRandom();
    // Range has to exclude its upper bound, because the result indexes the list directly.
    if (hasMaterials && !materials.empty())
        if (auto* particles = GetComponent<engine::ParticleSystem>())
            particles->material =
                materials[static_cast<std::size_t>(random.Range(0, static_cast<int>(materials.size())))];
    if (!forShips)
        return;
    if (engine::GameObject* generic = genericShipDeath.Get())
        generic->SetActive(false);
    const std::string wanted = ClassName(ShipType);
    std::vector<engine::Handle<engine::GameObject>> kept;
    for (const auto& entry : shipsObjects)
    {
        engine::GameObject* variant = entry.Get();
        if (!variant)
            continue;
        // Hidden whether kept or destroyed, so that of the variants only the one picked below ends
        // up showing.
        variant->SetActive(false);
        // A case-sensitive substring match: the class name may stand anywhere in the object's
        // name.
        if (variant->Name().find(wanted) == std::string::npos)
            GetScene().Destroy(*variant);
        else
            kept.push_back(entry);
    }
    // Dead handles and rejected variants are gone from the list now, so the draw below covers
    // fitting wrecks only.
    shipsObjects = std::move(kept);
    if (shipsObjects.empty())
    {
        if (engine::GameObject* generic = genericShipDeath.Get())
            generic->SetActive(true);
        return;
    }
    const auto pick = static_cast<std::size_t>(random.Range(0, static_cast<int>(shipsObjects.size())));
    if (engine::GameObject* chosen = shipsObjects[pick].Get())
        chosen->SetActive(true);
    engine::GameObject* crew = sailors.Get();
    auto* particles = crew ? crew->GetComponent<engine::ParticleSystem>() : nullptr;
    if (!particles)
        return;
    // Rate equals cap, so a Sloop emits 4 a second with at most 4 alive. A Corvette keeps the
    // particle system's own settings.
    if (ShipType == ShipDefinition::ShipType::Sloop)
    {
        particles->maxParticles = SLOOP_SAILORS;
        particles->emissionRateOverTime = static_cast<float>(SLOOP_SAILORS);
    }
    else if (ShipType == ShipDefinition::ShipType::Galleon)
    {
        particles->maxParticles = GALLEON_SAILORS;
        particles->emissionRateOverTime = static_cast<float>(GALLEON_SAILORS);
    }
}

} // namespace game
