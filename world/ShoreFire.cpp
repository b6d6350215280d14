/*
 * Handles the fire of a shore structure through static helpers that keep no state of their own.
 * Place hands back a handle to the effect, which the caller keeps and later gives to StopFire;
 * StartFireSound leaves its source on the structure, where StopFire finds it again.
 */
#include "world/ShoreFire.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/Resources.h"
#include "world/ShoreSound.h"

namespace game
{

engine::Handle<engine::ParticleSystem> ShoreFire::Place(engine::GameObject& at, const std::string& effectTemplate,
                                                        bool attach)
{
    if (effectTemplate.empty() || !at.Instance().GetResources().HasTemplate(effectTemplate))
        return {};
    engine::GameObject* effect =
        at.GetScene().Instantiate(effectTemplate, at.GetTransform().Position(), 0.0f, attach ? &at : nullptr);
    if (!effect)
        return {};
    // Restates the world position, so that the effect sits on the structure whatever the parent
    // made of the spawn point.
    if (attach)
        effect->GetTransform().SetPosition(at.GetTransform().Position());
    return effect->GetComponentInChildren<engine::ParticleSystem>(true);
}

void ShoreFire::RaiseBurn(engine::ParticleSystem& burning)
{
    burning.emissionRateOverTime = RAISED_RATE;
    burning.shapeRadius = RAISED_RADIUS;
}

void ShoreFire::StartFireSound(engine::GameObject& structure, const engine::AudioClipPtr& clip)
{
    auto& source = structure.AddComponent<engine::AudioSource>();
    source.loop = true;
    // Pan and volume are set before Play, so the loop does not start at the source's defaults.
    ShoreSound::CheckSoundData(source, structure);
    source.clip = clip;
    source.Play();
}

void ShoreFire::StopFire(engine::GameObject& structure, engine::Handle<engine::ParticleSystem>& burning)
{
    if (auto* source = structure.GetComponent<engine::AudioSource>())
    {
        source->Stop();
        structure.GetScene().Destroy(*source);
    }
    engine::ParticleSystem* effect = burning.Get();
    if (!effect)
        return;
    effect->Stop(true, engine::ParticleStop::StopEmitting);
    if (engine::GameObject* smoke = effect->GetObject().FindChild(SHIP_SMOKE))
    {
        // The smoke must change parent before the effect is detached below, or it would leave the
        // structure along with it.
        smoke->SetParent(&structure, true);
        if (auto* ps = smoke->GetComponent<engine::ParticleSystem>())
        {
            ps->Stop(true, engine::ParticleStop::StopEmitting);
            // The burn template's systems loop and so were built with this flag off.
            ps->destroyWhenFinished = true;
        }
    }
    effect->GetObject().SetParent(nullptr, true);
    // Left where it is, it would stay in the scene for the rest of the map.
    effect->destroyWhenFinished = true;
}

} // namespace game
