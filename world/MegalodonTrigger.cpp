/*
 * Sends a giant shark after a ship that leaves a circular safe zone. OnUpdate measures the ship's
 * distance from this object; outside, it spawns the shadow, steers it and starts the dive, while
 * coming back inside starts the retreat. The slow parts are routines that run over many frames, so
 * attack_ numbers the attacks and lets a routine notice that a newer one has begun. megalodonNear
 * holds the current shadow, transition marks a dive and death marks the kill. Online the kill is
 * requested through a network call; offline it is played here.
 */
#include "world/MegalodonTrigger.h"

#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/HealthController.h"
#include "core/LifeGeneralController.h"
#include "core/OnlineShipPowers.h"
#include "core/SoundPlayerManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/services/Random.h"
#include "engine/services/Resources.h"
#include "net/Client.h"
#include "net/NetworkView.h"
#include "solo/CanvasController.h"
#include "solo/SoundManager.h"
#include "world/RaycastHandler.h"

#include <algorithm>

namespace game
{
namespace
{
constexpr const char* TAG = "megalodon";
constexpr const char* GAME_PANEL = "GamePanel";
constexpr const char* MUSIC_SOURCE = "Music_Source";
constexpr const char* BOAT_SPRITE = "BoatSprite";
constexpr const char* CAMERA_RIG = "Main Camera/CM vcam1";
constexpr const char* NORTH_WEST = "North West";
constexpr float RESET_GAP = 5.0f;
constexpr float DIVE_AFTER = 6.0f;
constexpr float VEER_OFF = 15.0f;
constexpr float FADE_IN = 3.0f;
constexpr float DIVE_WAIT = 1.0f;
constexpr float DIVE_FADE = 3.0f;
constexpr float SINK_WAIT = 0.5f;
constexpr float KILL_WAIT = 4.0f;
constexpr float ESCAPE_FADE = 2.0f;
constexpr float DEATH_SCENE = 14.0f;
// The view closes in on the kill by 0.25 a frame at 60 frames a second, whatever the frame rate.
constexpr float CLOSE_IN_PER_SECOND = 15.0f;
constexpr float CLOSEST_VIEW = 10.0f;

void Fade(const std::vector<engine::Handle<engine::SpriteRenderer>>& sprites, engine::Color c)
{
    for (const auto& s : sprites)
        if (engine::SpriteRenderer* r = s.Get())
            r->color = c;
}

// Blends all four channels, alpha included: t = 0 gives a and t = 1 gives b. It does not limit t,
// so the caller clamps it.
engine::Color Lerp(engine::Color a, engine::Color b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
} // namespace

bool MegalodonTrigger::IsOnline() const
{
    return GameSettings::Of(Instance()).GameMode == GameMode::OnlineMode;
}

void MegalodonTrigger::OnStart()
{
    if (!IsOnline())
    {
        mainPlayer = GetScene().FindWithTag("Player");
        soundMana = SoundManager::Find(GetScene());
    }
    distanceExitPoints.assign(MegalodonExitPoints.size(), 0.0f);
    // Starts above RESET_GAP, so the first attack need not wait out the gap.
    resetTrigger = 6.0f;
    outZone = false;
}

// True only when the tracked ship carries the id of this client's own user. A missing ship, client
// or OnlineShipPowers gives false.
bool MegalodonTrigger::IsHuntingClient() const
{
    const engine::GameObject* ship = mainPlayer.Get();
    const net::Client* client = net::Client::Of(Instance());
    const auto* online = ship ? ship->GetComponent<OnlineShipPowers>() : nullptr;
    return client && online && client->LocalPlayer().userId == online->NetWorkId();
}

bool MegalodonTrigger::ShipAlive() const
{
    const engine::GameObject* ship = mainPlayer.Get();
    const auto* health = ship ? ship->GetComponent<HealthController>() : nullptr;
    return health && health->Health > 0;
}

void MegalodonTrigger::OnUpdate(float dt)
{
    // OnStart sets no ship in online mode, so the search is repeated here until the local one
    // turns up during the game. The loop finds the tagged object that is the same as the local
    // ship, because local itself is held as const.
    if (IsOnline() && !mainPlayer && GameSettings::Of(Instance()).GameStatus == GameStatus::InGame)
    {
        if (const engine::GameObject* local = SoundPlayerManager::LocalShip(GetScene()))
            for (engine::GameObject* p : GetScene().FindAllWithTag("Player"))
                if (p == local)
                    mainPlayer = p;
        if (engine::GameObject* m = GetScene().Find(MUSIC_SOURCE))
            music = m->GetComponent<engine::AudioSource>();
    }
    engine::GameObject* ship = mainPlayer.Get();
    if (!ship)
        return;
    toSafeZoneCenter = engine::Vec2::Distance(ship->GetTransform().Position(), GetTransform().Position());
    // Online, only the client that owns the ship starts a hunt. The outZone test makes this run
    // once per exit, so the dive timer is not set back to zero each frame.
    if (toSafeZoneCenter >= safeZoneRay && !outZone && (!IsOnline() || IsHuntingClient()))
    {
        outZone = true;
        transition = false;
        transitionTimer = 0.0f;
    }
    else if (toSafeZoneCenter < safeZoneRay && megalodonNear)
    {
        // Clearing both flags calls off a dive that is still waiting, since its last check needs
        // them both. Even if the ship slips out again at once, transition stays false and the old
        // dive does not kill.
        outZone = false;
        transition = false;
        // One retreat per attack, however many frames the shadow takes to go.
        if (destroying_ != attack_)
        {
            destroying_ = attack_;
            StartRoutine(MegalodonDestroy(attack_));
        }
        DestroyWarning();
    }
    if (outZone)
    {
        // A new attack needs 5 s since the last spawn, counted only while outZone is set, and no
        // shadow, dive or kill in progress.
        if (resetTrigger >= RESET_GAP && !megalodonNear && !transition && !death)
            MegalodonSpawn();
        if (megalodonNear)
        {
            transitionTimer += dt;
            if (const engine::GameObject* pursuit = megalodonPursuit.Get())
                distance = engine::Vec2::Distance(pursuit->GetTransform().Position(), ship->GetTransform().Position());
            // Within 15 units the shark is sent towards an exit point instead of the ship, and
            // nothing here turns it back to the ship during the same attack. The choice is
            // repeated each frame while it stays this close.
            if (distance <= VEER_OFF)
                GetExitWaypoint();
            if (transitionTimer >= DIVE_AFTER && !transition)
                StartRoutine(MegalodonTransition(attack_));
        }
        if (resetTrigger < RESET_GAP)
            resetTrigger += dt;
    }
    if (!IsOnline() && death)
    {
        const engine::GameObject* hud = GetScene().FindWithTag("Canvas");
        const auto* canvas = hud ? hud->GetComponent<CanvasController>() : nullptr;
        engine::GameObject* rig = GetScene().Find(CAMERA_RIG);
        auto* camera = rig ? rig->GetComponent<engine::VirtualCamera>() : nullptr;
        // Starting from 25, the view takes one second to reach the limit of 10. While the map is
        // open the closing in pauses.
        if (camera && !(canvas && canvas->isMapDislayed))
            camera->minimumOrthoSize = std::max(CLOSEST_VIEW, camera->minimumOrthoSize - CLOSE_IN_PER_SECOND * dt);
    }
}

// Offsets the ship's position by dx and dy with the signs of the quadrant, y pointing north. A
// ship at (100, 50) with dx 20 and dy 30 gives (120, 80) for the north-east and (80, 20) for the
// south-west. An unknown name gives the world's origin, whatever the ship's position.
engine::Vec2 MegalodonTrigger::SurfacingPoint(const std::string& quadrant, engine::Vec2 ship, int dx, int dy)
{
    const float x = static_cast<float>(dx);
    const float y = static_cast<float>(dy);
    if (quadrant == NORTH_WEST)
        return {ship.x - x, ship.y + y};
    if (quadrant == "North East")
        return {ship.x + x, ship.y + y};
    if (quadrant == "South West")
        return {ship.x - x, ship.y - y};
    if (quadrant == "South East")
        return {ship.x + x, ship.y - y};
    return {0.0f, 0.0f};
}

void MegalodonTrigger::MegalodonSpawn()
{
    engine::GameObject* ship = mainPlayer.Get();
    if (!ship || megalodonShadow.empty() || !Instance().GetResources().HasTemplate(megalodonShadow))
        return;
    // From here on, routines of the earlier attack hold an outdated number, so they cannot kill in
    // the name of this one.
    ++attack_;
    resetTrigger = 0.0f;
    engine::Random& random = Instance().GetRandom();
    // The quadrant is drawn among those in use; with none in use the shark comes from the
    // north-west.
    std::vector<const Quadrants*> open;
    // The pointers lead into megalodonQuadrants, which is not changed before the chosen name is
    // copied out.
    for (const Quadrants& q : megalodonQuadrants)
        if (q.state)
            open.push_back(&q);
    const std::string quadrant =
        open.empty() ? NORTH_WEST
                     : open[static_cast<std::size_t>(random.Range(0, static_cast<int>(open.size())))]->name;
    // The upper end is exclusive: with spawnMin 20 and spawnMax 30, each offset is 20 to 29. The
    // two axes are drawn separately.
    const int dx = random.Range(spawnMin, spawnMax);
    const int dy = random.Range(spawnMin, spawnMax);
    const engine::Vec2 at = SurfacingPoint(quadrant, ship->GetTransform().Position(), dx, dy);
    engine::GameObject* shadow = GetScene().Instantiate(megalodonShadow, at, ship->GetTransform().Rotation());
    // Must be set before MegalodonAppearance starts, because that routine takes its shadow from
    // this handle.
    megalodonNear = shadow;
    if (!shadow)
        return;
    StartRoutine(MegalodonAppearance(spawnMegalodon, baseMegalodon, FADE_IN));
    if (auto* hunter = shadow->GetComponentInChildren<RaycastHandler>(true))
    {
        hunter->target = ship;
        // The hunter may sit on a child, so its own object, not the root of the shadow, is the one
        // whose distance is measured and whose target is changed.
        megalodonPursuit = &hunter->GetObject();
    }
    // The handle can hold only one warning, so an older one is removed before it is overwritten.
    DestroyWarning();
    if (engine::GameObject* panel = GetScene().Find(GAME_PANEL))
        if (!megalodonWarning.empty() && Instance().GetResources().HasTemplate(megalodonWarning))
            if (engine::GameObject* w =
                    GetScene().Instantiate(megalodonWarning, panel->GetTransform().Position(), 0.0f, panel))
            {
                w->SetSiblingIndex(0);
                warning = w;
            }
    const GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    engine::Log::Warning(TAG, std::to_string(config.screenWidth) + "//" + std::to_string(config.screenHeight));
    megalodonParticle = shadow->GetComponentInChildren<engine::ParticleSystem>(true);
    megalodonTrail = shadow->GetComponentInChildren<engine::TrailRenderer>(true);
    if (IsOnline())
    {
        // The music's blend is raised for the attack; MegalodonDestroy sets it back to 0 when the
        // ship escapes.
        if (engine::AudioSource* m = music.Get())
            m->spatialBlend = 1.0f;
        auto& source = GetObject().AddComponent<engine::AudioSource>();
        source.clip = megalodonSound;
        source.Play();
        // Kept so that MegalodonDestroy can remove this extra source again.
        addedSource_ = &source;
    }
    else if (SoundManager* sounds = soundMana.Get())
    {
        if (engine::AudioSource* m = sounds->gameMusic.Get())
            m->spatialBlend = 1.0f;
        if (engine::AudioSource* s = sounds->playerSounds.Get(); s && megalodonSound)
            s->PlayOneShot(megalodonSound);
    }
}

// Picks the exit nearest to the shark, not to the ship, and makes it the hunter's target. Empty
// handles are passed over, and of two equally near exits the later one wins. If no exit is usable
// the target stays as it was.
void MegalodonTrigger::GetExitWaypoint()
{
    engine::GameObject* shadow = megalodonPursuit.Get();
    auto* hunter = shadow ? shadow->GetComponent<RaycastHandler>() : nullptr;
    if (!hunter || MegalodonExitPoints.empty())
        return;
    // With a single exit point the shark leaves by it.
    engine::GameObject* best = nullptr;
    float nearest = 0.0f;
    for (std::size_t i = 0; i < MegalodonExitPoints.size(); ++i)
    {
        engine::GameObject* exit = MegalodonExitPoints[i].Get();
        if (!exit)
            continue;
        const float d = engine::Vec2::Distance(exit->GetTransform().Position(), shadow->GetTransform().Position());
        // The list got its size in OnStart; the test covers exit points added after that.
        if (i < distanceExitPoints.size())
            distanceExitPoints[i] = d;
        if (!best || d <= nearest)
        {
            best = exit;
            nearest = d;
        }
    }
    if (best)
        hunter->target = best;
}

// Serves both directions: from the spawn colour to the base colour when the shark surfaces, and
// the other way round when it dives or retreats. With a duration of 3 s, the colour is halfway at
// 1.5 s.
engine::Routine MegalodonTrigger::MegalodonAppearance(engine::Color start, engine::Color end, float duration)
{
    engine::GameObject* shadow = megalodonNear.Get();
    if (!shadow)
        co_return;
    const engine::Handle<engine::GameObject> mine = shadow;
    megalodonSprites.clear();
    for (engine::SpriteRenderer* r : shadow->GetComponentsInChildren<engine::SpriteRenderer>(true))
        megalodonSprites.emplace_back(r);
    // A copy of its own, because the next fade refills megalodonSprites while this one may still
    // be running.
    const auto sprites = megalodonSprites;
    co_await engine::NextFrame();
    float t = 0.0f;
    // mine turns empty once the shadow is destroyed, which ends the fade early.
    while (t < duration && mine)
    {
        Fade(sprites, Lerp(start, end, std::clamp(t / duration, 0.0f, 1.0f)));
        co_await engine::NextFrame();
        t += GetTime().deltaTime;
    }
}

// The dive in order: 1 s of waiting, 3 s of fading, 0.5 s until the shadow is dropped and 4 s
// until the kill, 8.5 s in all. As OnUpdate starts it once its timer reaches 6 s, the kill falls
// about 14.5 s after that timer began.
engine::Routine MegalodonTrigger::MegalodonTransition(int attack)
{
    // Set before the first wait, because OnUpdate would start another dive each frame while it is
    // false.
    transition = true;
    const engine::Handle<engine::GameObject> shadow = megalodonNear;
    co_await engine::WaitSeconds(DIVE_WAIT);
    if (attack == attack_ && shadow == megalodonNear && megalodonNear)
        StartRoutine(MegalodonAppearance(baseMegalodon, spawnMegalodon, DIVE_FADE));
    co_await engine::WaitSeconds(DIVE_FADE);
    // The object is fetched from the handle again after each wait, as a retreat may have destroyed
    // it in the meantime.
    if (engine::GameObject* s = shadow.Get(); s && attack == attack_)
    {
        if (engine::TrailRenderer* trail = megalodonTrail.Get())
            trail->emitting = true;
        if (engine::ParticleSystem* ps = megalodonParticle.Get())
        {
            ps->Stop(true, engine::ParticleStop::StopEmitting);
            // Detached so that the particles do not vanish together with the shadow;
            // destroyWhenFinished then clears them away once they are done.
            ps->GetObject().SetParent(nullptr, true);
            ps->destroyWhenFinished = true;
        }
        co_await engine::WaitSeconds(SINK_WAIT);
        if (engine::GameObject* still = shadow.Get(); still && attack == attack_)
            DropShadow();
    }
    co_await engine::WaitSeconds(KILL_WAIT);
    // Only the attack that is still under way kills: one the ship escaped has nothing left to say.
    if (attack != attack_ || !outZone || !transition)
        co_return;
    // The ship was lost in some other way during the dive, so no second death is due and only the
    // warning has to go.
    if (!ShipAlive())
    {
        DestroyWarning();
        co_return;
    }
    if (IsOnline())
    {
        if (!IsHuntingClient())
            co_return;
        death = true;
        // The request goes to the master client through the ship's own network view, and only the
        // owning client gets this far, so it is sent once.
        if (engine::GameObject* ship = mainPlayer.Get())
            if (auto* view = ship->GetComponent<net::NetworkView>())
                view->Rpc(DEATH_CALL, net::Target::MasterClient);
        co_return;
    }
    death = true;
    StartRoutine(MegalodonDeath());
}

// The retreat after an escape: the sound is put back, the shadow fades for 2 s and is destroyed
// 0.5 s later. The shadow is remembered before the first wait, so a newer one is not destroyed by
// mistake.
engine::Routine MegalodonTrigger::MegalodonDestroy(int attack)
{
    const engine::Handle<engine::GameObject> shadow = megalodonNear;
    co_await engine::NextFrame();
    transitionTimer = 0.0f;
    if (IsOnline())
    {
        if (engine::AudioSource* m = music.Get())
            m->spatialBlend = 0.0f;
        if (engine::AudioSource* added = addedSource_.Get())
            GetScene().Destroy(*added);
    }
    else if (SoundManager* sounds = soundMana.Get())
    {
        if (engine::AudioSource* s = sounds->playerSounds.Get())
            s->Stop();
        if (engine::AudioSource* m = sounds->gameMusic.Get())
            m->spatialBlend = 0.0f;
    }
    DestroyWarning();
    // Without a trail, or when another shadow has taken over, the fade is skipped and only the
    // short wait below remains.
    if (megalodonTrail && shadow == megalodonNear)
    {
        if (engine::ParticleSystem* ps = megalodonParticle.Get())
        {
            ps->GetObject().SetParent(nullptr, true);
            ps->Stop(true, engine::ParticleStop::StopEmitting);
            ps->destroyWhenFinished = true;
        }
        if (engine::TrailRenderer* trail = megalodonTrail.Get())
            trail->emitting = false;
        StartRoutine(MegalodonAppearance(baseMegalodon, spawnMegalodon, ESCAPE_FADE));
        co_await engine::WaitSeconds(ESCAPE_FADE);
    }
    co_await engine::WaitSeconds(SINK_WAIT);
    if (engine::GameObject* s = shadow.Get())
    {
        GetScene().Destroy(*s);
        // Cleared only if it still refers to this shadow; otherwise a newer attack would lose its
        // own.
        if (shadow == megalodonNear)
            megalodonNear = {};
    }
    if (attack == attack_)
    {
        megalodonTrail = {};
        megalodonParticle = {};
    }
}

engine::Routine MegalodonTrigger::MegalodonDeath()
{
    co_await engine::NextFrame();
    death = true;
    engine::GameObject* ship = mainPlayer.Get();
    if (!ship)
        co_return;
    engine::GameObject* scene = nullptr;
    if (!megalodonDeath.empty() && Instance().GetResources().HasTemplate(megalodonDeath))
        scene = GetScene().Instantiate(megalodonDeath, ship->GetTransform().Position());
    // Held as a handle across the 14 s wait, during which the death scene may be removed by
    // something else.
    const engine::Handle<engine::GameObject> deathScene = scene;
    DestroyWarning();
    if (scene)
        if (engine::GameObject* boat = scene->FindChild(BOAT_SPRITE))
            if (auto* sprite = boat->GetComponent<engine::SpriteRenderer>())
            {
                // The boat in the death scene takes the sprite and the heading of the player's
                // ship, so that it looks like the ship being lost.
                boatSprite = sprite;
                if (const auto* shipSprite = ship->GetComponent<engine::SpriteRenderer>())
                    sprite->sprite = shipSprite->sprite;
                boat->GetTransform().SetRotation(ship->GetTransform().Rotation());
            }
    if (auto* life = ship->GetComponent<LifeGeneralController>())
        life->MegalodonDeath();
    co_await engine::WaitSeconds(DEATH_SCENE);
    if (engine::GameObject* s = deathScene.Get())
        GetScene().Destroy(*s);
    // Ends the closing in of the camera in OnUpdate and lifts one of the bars to a new attack.
    death = false;
}

void MegalodonTrigger::DestroyWarning()
{
    if (engine::GameObject* w = warning.Get())
        GetScene().Destroy(*w);
    warning = {};
}

// The trail and the particles were found under the shadow, so their handles are cleared along with
// it. The empty megalodonNear also tells OnUpdate that there is nothing left to steer.
void MegalodonTrigger::DropShadow()
{
    if (engine::GameObject* s = megalodonNear.Get())
        GetScene().Destroy(*s);
    megalodonNear = {};
    megalodonTrail = {};
    megalodonParticle = {};
}

} // namespace game
