/*
 * Finds the gold run's scene objects by name, path or tag and acts on the component found there.
 * Named lookups go through FindAny, which also sees inactive objects, so a panel's button can be
 * reached before the panel opens. No result is kept between calls: each lookup searches the scene
 * again, and a missing object or component makes the helper do nothing or return null or false.
 */
#include "solo/GoldRunUi.h"

#include "core/HealthController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Localisation.h"
#include "engine/services/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "solo/GoldRunShip.h"
#include "solo/names/SoloHudNames.h"

namespace game
{

GoldRunShip* FindGoldRunShip(engine::Scene& scene)
{
    // Null covers two cases for the caller: nothing carries the tag, or the tagged object has no
    // GoldRunShip.
    engine::GameObject* ship = scene.FindWithTag("Player");
    return ship ? ship->GetComponent<GoldRunShip>() : nullptr;
}

HealthController* FindGoldRunShipHealth(engine::Scene& scene)
{
    engine::GameObject* ship = scene.FindWithTag("Player");
    return ship ? ship->GetComponent<HealthController>() : nullptr;
}

namespace goldrun
{
namespace
{
constexpr const char* HUD_BUTTONS[] = {named::solo_hud::PAUSE_BUTTON, named::solo_hud::LEFT_FIRE,
                                       named::solo_hud::RIGHT_FIRE, named::solo_hud::MAP_BUTTON};

engine::AudioSource* Source(engine::Scene& scene, std::string_view name)
{
    engine::GameObject* o = FindAny(scene, name);
    return o ? o->GetComponent<engine::AudioSource>() : nullptr;
}
} // namespace

engine::GameObject* FindAny(engine::Scene& scene, std::string_view nameOrPath)
{
    if (nameOrPath.empty())
        return nullptr;
    // Splits at the first slash: "Money/DepositButton" looks for objects named "Money", then for
    // "DepositButton" below them. Without a slash find gives npos, and substr(0, npos) keeps the
    // whole name.
    const std::size_t slash = nameOrPath.find('/');
    const std::string first(nameOrPath.substr(0, slash));
    // Several objects may share the first name, so one that lacks the child does not end the
    // search; the next one is tried.
    for (engine::GameObject* o : scene.FindAllNamed(first, true))
    {
        if (slash == std::string_view::npos)
            return o;
        if (engine::GameObject* child = o->FindChild(nameOrPath.substr(slash + 1)))
            return child;
    }
    return nullptr;
}

engine::Button* FindButton(engine::Scene& scene, std::string_view nameOrPath)
{
    engine::GameObject* o = FindAny(scene, nameOrPath);
    return o ? o->GetComponent<engine::Button>() : nullptr;
}

void BringToFront(engine::GameObject* panel)
{
    // Climbs until the parent holds a Canvas: for Canvas/Hud/Panel it is Hud that moves, together
    // with everything else under it. With no canvas above, the climb ends at the root object.
    engine::GameObject* top = panel;
    while (top && top->Parent() && !top->Parent()->GetComponent<engine::Canvas>())
        top = top->Parent();
    if (top)
        top->SetSiblingIndex(std::numeric_limits<int>::max());
}

void SetHudButtonsInteractable(engine::Scene& scene, bool interactable)
{
    for (const char* name : HUD_BUTTONS)
        if (engine::Button* b = FindButton(scene, name))
            b->SetInteractable(interactable);
}

void Select(engine::Scene& scene, engine::GameObject* object)
{
    if (engine::EventSystem* events = engine::EventSystem::Current(scene.Instance()))
        events->SetSelectedGameObject(object);
}

std::string Tr(engine::Scene& scene, std::string_view key)
{
    return scene.Instance().Service<engine::Localisation>().Text(key);
}

void SetText(engine::Text* text, std::string value)
{
    if (text)
        text->text = std::move(value);
}

void PlayRandom(engine::Scene& scene, std::string_view source, const std::vector<engine::AudioClipPtr>& clips)
{
    if (clips.empty())
        return;
    // The upper bound must be left out of the draw: with 3 clips the index has to be 0, 1 or 2.
    const int i = scene.Instance().GetRandom().Range(0, static_cast<int>(clips.size()));
    PlayOnce(scene, source, clips[static_cast<std::size_t>(i)]);
}

void PlayOnce(engine::Scene& scene, std::string_view source, const engine::AudioClipPtr& clip)
{
    if (engine::AudioSource* s = Source(scene, source); s && clip)
        s->PlayOneShot(clip);
}

void PlaySource(engine::Scene& scene, std::string_view source)
{
    if (engine::AudioSource* s = Source(scene, source))
        s->Play();
}

void StopSource(engine::Scene& scene, std::string_view source)
{
    if (engine::AudioSource* s = Source(scene, source))
        s->Stop();
}

bool IsSourcePlaying(engine::Scene& scene, std::string_view source)
{
    // A missing source counts as silent.
    engine::AudioSource* s = Source(scene, source);
    return s && s->IsPlaying();
}

} // namespace goldrun
} // namespace game
