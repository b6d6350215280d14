/*
 * Culls the map around the local player's ship in periodic passes. TimedUpdate, or a toggle of the
 * minimap, calls RefreshBuffer, which finds the ship if it has none and starts RefreshCulling; a
 * frame later Pass measures the gathered objects against the ship and switches them on or off.
 * HitBuilding feeds the same loop: it queues an impact and shortens the delay, and the next Pass
 * applies the queue before clearing it. The handles are gathered in OnCreate, so an object put
 * under the root later is not picked up here. Pass has to set distance before CullBuildings, which
 * reads it.
 */
#include "world/Buffer.h"

#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/SoundPlayerManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TargetGroup.h"
#include "solo/CanvasController.h"
#include "world/BufferedElements.h"
#include "world/BuildingCollider.h"
#include "world/CavernCollider.h"
#include "world/FortressCollider.h"
#include "world/PeopleController.h"
#include "world/SpriteShadow.h"

namespace game
{
namespace
{
constexpr const char* TAG = "buffer";
constexpr float PERIOD = 2.0f; // a pass every 4 s
constexpr float SOON = 0.2f;   // the next pass 0.4 s away
constexpr float FADE_SECONDS = 2.0f;

float Planar(const engine::GameObject& a, const engine::GameObject& b)
{
    return engine::Vec2::Distance(a.GetTransform().Position(), b.GetTransform().Position());
}

template <class T> void Gather(const engine::GameObject& root, std::vector<engine::Handle<T>>& into)
{
    for (T* c : root.GetComponentsInChildren<T>(false))
        into.emplace_back(c);
}
} // namespace

void Buffer::OnCreate()
{
    damagebufferQueue.clear();
    Gather(GetObject(), allBuildings);
    Gather(GetObject(), allPeople);
    Gather(GetObject(), allElements);
    Gather(GetObject(), fortressColliders);
    Gather(GetObject(), cavernColliders);
    Period = PERIOD;
}

void Buffer::OnUpdate(float dt)
{
    // The solo HUD's minimap: the decor takes the map's radius while it is shown.
    if (!hud_)
        if (engine::GameObject* hud = GetScene().FindWithTag("Canvas"))
            hud_ = hud->GetComponent<CanvasController>();
    if (const CanvasController* canvas = hud_.Get(); canvas && canvas->isMapDislayed != minimapSeen_)
    {
        minimapSeen_ = canvas->isMapDislayed;
        const GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
        if (minimapSeen_)
        {
            distance = config.MinimapBufferDistance;
            // Asked for before isMapActive is set, since RefreshBuffer refuses while the flag is
            // true; the pass itself runs a frame later, sees the flag and gives the decor the
            // minimap radius.
            RefreshBuffer();
            isMapActive = true;
        }
        else
        {
            distance = config.ClassicBufferDistance;
            // Cleared first, or the refresh on the next line would be refused and the decor would
            // keep the minimap radius until the next timed pass.
            isMapActive = false;
            RefreshBuffer();
        }
    }
    TimedUpdateClass::OnUpdate(dt);
}

void Buffer::TimedUpdate(float /*globalDeltaTime*/)
{
    RefreshBuffer();
}

bool Buffer::PassOpen() const
{
    const GameSettings& settings = GameSettings::Of(Instance());
    if (settings.GameMode == GameMode::SoloMode)
        return true;
    return settings.GameMode == GameMode::OnlineMode && settings.GameStatus == GameStatus::InGame;
}

void Buffer::RefreshBuffer()
{
    const bool open = PassOpen();
    // The handle is kept once found and looked up again only when it is empty. Online, the local
    // ship is accepted only if it is also among the objects tagged Player.
    if (!mainPlayer && open)
    {
        const GameMode mode = GameSettings::Of(Instance()).GameMode;
        if (mode == GameMode::SoloMode)
            mainPlayer = GetScene().FindWithTag("Player");
        else if (mode == GameMode::OnlineMode)
            if (const engine::GameObject* local = SoundPlayerManager::LocalShip(GetScene()))
                for (engine::GameObject* p : GetScene().FindAllWithTag("Player"))
                    if (p == local)
                        mainPlayer = p;
    }
    // While the minimap is up the timed passes stop here, so impacts queued meanwhile wait for a
    // pass after it closes.
    if (mainPlayer && open && !isMapActive)
        StartRoutine(RefreshCulling());
}

engine::Routine Buffer::RefreshCulling()
{
    co_await engine::NextFrame();
    Pass();
}

void Buffer::Pass()
{
    engine::GameObject* ship = mainPlayer.Get();
    if (!ship)
        return;
    ++passes_;
    int targets = 0;
    if (engine::GameObject* group = GetScene().Find("CameraTargetGroup"))
        if (auto* framing = group->GetComponent<engine::TargetGroup>())
            targets = framing->MemberCount();
    // With the default radii, a camera framing 0 or 1 targets gives 85 and one framing 2 or more
    // gives 120. This also replaces the radius OnUpdate took from the configuration.
    distance = targets < 2 ? selfFocusDistance : groupFocusDistance;
    timer = 0.0f;

    CullBuildings(*ship);
    // Impacts go after one pass whether or not they reached a building, so none is applied twice.
    damagebufferQueue.clear();
    damagebufferQueueSize = 0;

    // Segments and people are hidden rather than deactivated: they keep their timers, so a
    // segment still falls silent and repairs and a burning person still dies while out of sight.
    for (const auto& handle : fortressColliders)
        if (FortressCollider* segment = handle.Get())
            segment->SetCulled(Planar(segment->GetObject(), *ship) >= distance);
    for (const auto& handle : cavernColliders)
        if (CavernCollider* cavern = handle.Get())
            cavern->GetObject().SetActive(Planar(cavern->GetObject(), *ship) < distance);
    for (const auto& handle : allPeople)
        if (PeopleController* person = handle.Get())
            person->SetCulled(Planar(person->GetObject(), *ship) >= distance);

    const bool solo = GameSettings::Of(Instance()).GameMode != GameMode::OnlineMode;
    const float minimap = GameConfigurationManager::Of(Instance()).MinimapBufferDistance;
    for (const auto& handle : allElements)
    {
        BufferedElements* element = handle.Get();
        if (!element)
            continue;
        engine::GameObject& o = element->GetObject();
        const float d = Planar(o, *ship);
        // Decor ignores distance: it has its own radius, or the minimap's while the map is shown.
        distancebuffered = isMapActive ? minimap : element->distanceMax;
        if (d >= distancebuffered)
        {
            // While transitionDone is true the element has not begun to fade out. The fade waits a
            // frame before clearing the flag, so this pass leaves by the continue below; a later
            // one finds it false and switches the element off.
            if (element->hasAlpha && element->transitionDone)
            {
                if (o.ActiveInHierarchy())
                    element->StartRoutine(element->ChangeAlpha(FADE_SECONDS, BufferedElements::TRANSPARENT));
                if (element->transitionDone)
                    continue; // still fading: switched off by a later pass
            }
            if (solo)
                o.SetActive(false);
            else
                SetEnabledBufferElement(o, false);
            continue;
        }
        if (solo)
            o.SetActive(true);
        else
            SetEnabledBufferElement(o, true);
        // False here means a fade-out has run, so the element fades back in. ChangeAlpha leaves
        // the flag alone when fading to opaque, hence the reset by hand.
        if (element->hasAlpha && !element->transitionDone)
        {
            element->StartRoutine(element->ChangeAlpha(FADE_SECONDS, BufferedElements::OPAQUE));
            element->transitionDone = true;
        }
    }
}

void Buffer::CullBuildings(engine::GameObject& ship)
{
    for (const auto& handle : allBuildings)
    {
        BuildingCollider* building = handle.Get();
        if (!building)
            continue;
        engine::GameObject& o = building->GetObject();
        auto* shadow = o.GetComponent<SpriteShadow>();
        // Taken before the queued hits, so it gives the shadow only a first setting; standing is
        // worked out afresh below because those hits may have ruined the building.
        const bool intact = building->hitNbr < building->maxHits;
        if (shadow)
            shadow->ShadowState(intact);
        // One impact can damage several buildings, as each one nearer than IMPACT_REACH takes it:
        // a point 3 units from one and 3.9 from another hits both, while a building exactly 4 away
        // is spared.
        for (const BulletImpact& impact : damagebufferQueue)
        {
            const float d = engine::Vec2::Distance(o.GetTransform().Position(), {impact.positionX, impact.positionY});
            if (d >= IMPACT_REACH)
                continue;
            engine::Log::Info(TAG, "distanceImpact  : " + std::to_string(d));
            // The limit is tested again for each impact, so a building ruined by one ignores the
            // rest and collapses only once. With maxHits 10 and hitNbr 8, two impacts of 3 leave
            // it at 11, not 14.
            if (impact.impactDamage >= 1 && building->hitNbr < building->maxHits)
            {
                building->hitNbr += impact.impactDamage;
                building->TreatDisplayStatus();
            }
        }
        boatDistance = Planar(o, ship);
        auto* collider = o.GetComponent<engine::Collider>();
        auto* renderer = o.GetComponent<engine::SpriteRenderer>();
        const bool standing = building->hitNbr < building->maxHits;
        // At exactly the radius a building counts as out of range, matching HitBuilding, which
        // queues from that same distance on. In range, ruins get back only their renderer, as
        // Collapse has switched the collider off.
        if (boatDistance >= distance)
        {
            if (collider)
                collider->SetEnabled(false);
            if (renderer)
                renderer->SetEnabled(false);
            if (shadow)
                shadow->ShadowState(false);
        }
        else if (standing)
        {
            if (collider)
                collider->SetEnabled(true);
            if (renderer)
                renderer->SetEnabled(true);
            if (shadow)
                shadow->ShadowState(true);
        }
        else if (renderer)
            renderer->SetEnabled(true);
    }
}

void Buffer::HitBuilding(float x, float y, int bulletDamage)
{
    const engine::GameObject* ship = mainPlayer.Get();
    if (!ship)
        return;
    boatDistance = engine::Vec2::Distance(ship->GetTransform().Position(), {x, y});
    if (boatDistance < distance)
        return;
    currentDelay = SOON;
    damagebufferQueue.push_back({x, y, bulletDamage});
    damagebufferQueueSize = static_cast<int>(damagebufferQueue.size());
}

void Buffer::SetEnabledBufferElement(engine::GameObject& element, bool enable)
{
    auto withCollider = [enable](engine::Component& drawn)
    {
        drawn.SetEnabled(enable);
        // Ruins stay passable: shown again, they take no collider back.
        const auto* b = drawn.GetObject().GetComponent<BuildingCollider>();
        if (enable && b && b->hitNbr >= b->maxHits)
            return;
        if (auto* collider = drawn.GetObject().GetComponent<engine::Collider>())
            collider->SetEnabled(enable);
    };
    for (auto* r : element.GetComponentsInChildren<engine::SpriteRenderer>(true))
        withCollider(*r);
    for (auto* r : element.GetComponentsInChildren<engine::ShapeRenderer>(true))
        withCollider(*r);
    for (auto* b : element.GetComponentsInChildren<BuildingCollider>(true))
        b->SetEnabled(enable);
    // Covers colliders on child objects that have no renderer, which the loops above do not reach;
    // it is skipped when the root building is in ruins.
    if (auto* root = element.GetComponent<BuildingCollider>(); enable && root && root->hitNbr < root->maxHits)
        for (auto* c : element.GetComponentsInChildren<engine::Collider>(true))
            c->SetEnabled(true);
    for (auto* c : element.GetComponentsInChildren<PeopleController>(true))
        c->SetEnabled(enable);
    for (auto* c : element.GetComponentsInChildren<CavernCollider>(true))
        c->SetEnabled(enable);
    for (auto* c : element.GetComponentsInChildren<FortressCollider>(true))
        c->SetEnabled(enable);
    for (auto* c : element.GetComponentsInChildren<BufferedElements>(true))
        c->SetEnabled(enable);
    for (auto* s : element.GetComponentsInChildren<SpriteShadow>(true))
    {
        const auto* b = s->GetComponent<BuildingCollider>();
        const bool destroyed = b && b->hitNbr >= b->maxHits;
        s->ShadowState(destroyed ? !enable : enable);
    }
}

} // namespace game
