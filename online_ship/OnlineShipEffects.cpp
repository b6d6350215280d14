/*
 * Builds the ship's sounds, particles, plate colours and minimap mark, and switches them during
 * play. AddShipEffectParts creates named children and RegisterOnlineShipEffectTemplates the
 * templates; FirstFrameEffects then looks the children up by the same names, keeps them in
 * members, starts the wake and colours the plate. Later calls such as WaveParticleState and
 * SteerFromScreen work through those members and test them first, because a part may be missing.
 * The short spawn, hit and click effects are timed for removal as they are made.
 */
#include "core/BonusAndStackController.h"
#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/HealthController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/services/Random.h"
#include "engine/services/Resources.h"
#include "net/NetworkView.h"
#include "online_ship/OnlineShip.h"
#include "online_ship/OnlineUIController.h"
#include "online_ship/PlayerCanvasView.h"

#include <string>

// The ship's looks beyond its hull: the appearance, wake, hit and click effects, the floating
// plate's colours and badge slots, the minimap mark, the helmsman's voice and the pad's rumble.
namespace game
{
namespace
{

using engine::Color;
using engine::GameObject;

// Base of the drawing order: the wake sits two below at 17, the megalodon's jaws at 20 and the
// wreck in them at 21.
constexpr int EFFECT_LAYER = 19;
constexpr float SPAWN_FX_SECONDS = 3.0f;
constexpr float HIT_FX_SECONDS = 1.0f;
constexpr const char* MAP_ICON = "MapIcon";
constexpr const char* PLAYER_FX_SOURCE = "PlayerFX";
constexpr const char* PLAYER_VOICE_SOURCE = "PlayerVoice";
constexpr const char* CANVAS_TAG = "Canvas";

// One puff and no stream: the rate is 0 and a single burst gives all particles at time 0, with
// maxParticles set to the same count. Speed and size are upper ends: 4 and 0.5 spread over 2 to 4
// and 0.3 to 0.5. A particle lives 1 second at most, which the removal time of the effect has to
// cover.
engine::ParticleSystem& Burst(GameObject& root, Color from, Color to, int count, float speed, float size)
{
    auto& ps = root.AddComponent<engine::ParticleSystem>();
    ps.simulationSpace = engine::ParticleSpace::World;
    ps.looping = false;
    ps.duration = 0.5f;
    ps.emissionRateOverTime = 0.0f;
    ps.bursts = {{0.0f, count}};
    ps.startLifetime = {0.5f, 1.0f};
    ps.startSpeed = {speed * 0.5f, speed};
    ps.startSize = {size * 0.6f, size};
    ps.startColor = {from, to};
    ps.colorOverLifetime = true;
    ps.sortingLayer = EFFECT_LAYER;
    ps.maxParticles = count;
    return ps;
}

template <class T> T* OnTagged(engine::Scene& scene, const char* tag)
{
    GameObject* o = scene.FindWithTag(tag);
    return o ? o->GetComponent<T>() : nullptr;
}

} // namespace

// The child names are the link to FirstFrameEffects, which finds the parts by them; a renamed
// child leaves its member unset without any error. The mark gets no fill colour here, since
// ColourPlate chooses it by friend or enemy.
void AddShipEffectParts(GameObject& root)
{
    engine::Scene& scene = root.GetScene();
    GameObject& icon = scene.CreateObject(MAP_ICON, &root);
    icon.SetLayer(engine::layer::Minimap);
    auto& mark = icon.AddComponent<engine::ShapeRenderer>();
    mark.points = {{0.0f, 5.0f}, {3.5f, -3.5f}, {-3.5f, -3.5f}};
    mark.outlineColor = Color::Rgba8(10, 10, 10);
    mark.outlineWidth = 1.5f;
    mark.sortingLayer = 50;
    for (const char* name : {PLAYER_FX_SOURCE, PLAYER_VOICE_SOURCE})
    {
        auto& source = scene.CreateObject(name, &root).AddComponent<engine::AudioSource>();
        // Compares pointers, not letters; it holds because the loop runs over the very same
        // constants.
        source.group = name == PLAYER_VOICE_SOURCE ? engine::AudioGroup::Voice : engine::AudioGroup::Sfx;
    }
}

// The wake template stands for the whole set: if it is there, the others are taken as registered
// too, so a repeated call changes nothing.
void RegisterOnlineShipEffectTemplates(engine::GameInstance& instance)
{
    engine::Resources& r = instance.GetResources();
    if (r.HasTemplate(OnlineShip::WAKE_TEMPLATE))
        return;
    r.RegisterTemplate(OnlineShip::WAKE_TEMPLATE,
                       [](GameObject& root)
                       {
                           auto& trail = root.AddComponent<engine::ParticleSystem>();
                           // World space leaves the foam behind the moving ship. At 16 a second
                           // and at most 1.4 seconds of life, about 22 are alive at once, well
                           // under the limit of 70.
                           trail.simulationSpace = engine::ParticleSpace::World;
                           trail.emissionRateOverTime = 16.0f;
                           trail.startLifetime = {0.8f, 1.4f};
                           trail.startSpeed = {0.1f, 0.4f};
                           trail.startSize = {0.2f, 0.45f};
                           trail.startColor = {Color::Rgba8(235, 245, 255, 170), Color::Rgba8(210, 230, 245, 110)};
                           trail.colorOverLifetime = true;
                           trail.sortingLayer = EFFECT_LAYER - 2;
                           trail.maxParticles = 70;
                       });
    r.RegisterTemplate(
        OnlineShip::SPAWN_FX_TEMPLATE, [](GameObject& root)
        { Burst(root, Color::Rgba8(255, 255, 255, 220), Color::Rgba8(150, 210, 255, 160), 40, 4.0f, 0.5f); });
    r.RegisterTemplate(
        OnlineShip::HIT_FX_TEMPLATE, [](GameObject& root)
        { Burst(root, Color::Rgba8(255, 200, 90, 230), Color::Rgba8(120, 100, 90, 170), 18, 3.0f, 0.35f); });
    r.RegisterTemplate(OnlineShip::CLICK_MARKER_TEMPLATE,
                       [](GameObject& root)
                       {
                           for (float radius : {0.6f, 1.2f})
                           {
                               auto& ring = root.AddComponent<engine::ShapeRenderer>();
                               ring.kind = engine::ShapeKind::Circle;
                               ring.radius = radius;
                               ring.filled = false;
                               ring.lineWidth = 2.0f;
                               ring.color = Color::Rgba8(255, 255, 255, 200);
                               ring.sortingLayer = EFFECT_LAYER;
                           }
                       });
    // The megalodon's kill, seen by every client: the wreck in the jaws, its hull copied on "BoatSprite".
    r.RegisterTemplate(OnlineShip::MEGALODON_FX_TEMPLATE,
                       [](GameObject& root)
                       {
                           // Needed because MegalodonKill creates this through the network client
                           // and removes it by its view id.
                           root.AddComponent<net::NetworkView>();
                           auto& jaws = root.AddComponent<engine::ShapeRenderer>();
                           jaws.kind = engine::ShapeKind::Circle;
                           jaws.radius = 3.2f;
                           jaws.color = Color::Rgba8(40, 45, 55, 220);
                           jaws.sortingLayer = EFFECT_LAYER + 1;
                           // Gets no points here: the outline comes from CopyHullLook, and this
                           // child is found by its name. It has no SpriteRenderer, so only the
                           // shape and rotation are taken over.
                           GameObject& boat = root.GetScene().CreateObject("BoatSprite", &root);
                           boat.AddComponent<engine::ShapeRenderer>().sortingLayer = EFFECT_LAYER + 2;
                       });
}

void OnlineShip::FirstFrameEffects()
{
    engine::Scene& scene = GetScene();
    if (GameObject* spawn = scene.Instantiate(SPAWN_FX_TEMPLATE, GetTransform().Position()))
        scene.Destroy(*spawn, SPAWN_FX_SECONDS);
    const GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    if (GameObject* o = GetObject().FindChild(PLAYER_FX_SOURCE))
        if (auto* source = o->GetComponent<engine::AudioSource>())
        {
            playerFX = source;
            source->SetVolume(config.SFXVolumeSetting);
        }
    if (GameObject* o = GetObject().FindChild(PLAYER_VOICE_SOURCE))
        if (auto* source = o->GetComponent<engine::AudioSource>())
        {
            playerVoice = source;
            source->SetVolume(config.VoicesVolumeSetting);
        }
    // Has to be stored before ColourPlate runs at the end, which paints the mark through it.
    if (GameObject* o = GetObject().FindChild(MAP_ICON))
        mapIcon = o->GetComponent<engine::ShapeRenderer>();
    timerNavAudio = 0.0f;
    // The badge slots: each "Gold" sprite's parent, placed by the digit that ends its name.
    playerWantedDisplay = {};
    if (GameObject* canvas = playerCanvas.Get())
        for (auto* sprite : canvas->GetComponentsInChildren<engine::SpriteRenderer>(true))
        {
            if (sprite->GetObject().Name() != PlayerCanvasView::GOLD_BADGE)
                continue;
            GameObject* slot = sprite->GetObject().Parent();
            const std::string& name = slot ? slot->Name() : std::string();
            // A slot whose name ends in 3 goes to index 2. A missing or empty name gives 0 and is
            // left out, as is a final 0, so at most nine slots can be told apart by digit. The
            // range test keeps any other result from being written outside the array.
            const int n = name.empty() ? 0 : name.back() - '0';
            if (n >= 1 && n <= static_cast<int>(playerWantedDisplay.size()))
                playerWantedDisplay[static_cast<std::size_t>(n - 1)] = slot;
        }
    // No badge shows before the treasure says so.
    for (const auto& slot : playerWantedDisplay)
        if (GameObject* s = slot.Get())
            for (auto* sprite : s->GetComponentsInChildren<engine::SpriteRenderer>(true))
                sprite->SetEnabled(false);
    WaveParticleState(0);
    ColourPlate();
}

void OnlineShip::ColourPlate()
{
    const GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    const bool teamMatch = GameSettings::Of(Instance()).OnlineMode == OnlineMode::TDM;
    auto teamOf = [](const OnlineShip& s)
    {
        const auto* health = s.GetComponent<HealthController>();
        return health ? health->CurrentTeamNumber : 0;
    };
    // The own ship is a friend at once. In a TDM match the local player's ship is looked up and
    // the teams compared: 1 and 1 is a friend, 1 and 2 an enemy. In other modes, or while the
    // local ship is not in the scene, everyone else counts as an enemy.
    bool friendly = IsMine();
    if (!friendly && teamMatch)
        for (GameObject* o : GetScene().FindAllWithTag(TAG_PLAYER))
            if (const auto* other = o->GetComponent<OnlineShip>(); other && other->IsMine())
                friendly = teamOf(*other) == teamOf(*this);
    const PlayerCanvasView* plate = playerCanvas ? playerCanvas->GetComponent<PlayerCanvasView>() : nullptr;
    if (engine::TextRenderer* name = plate ? plate->NameLabel() : nullptr)
    {
        name->color = friendly ? config.FriendlyPlayerNameColor : config.EnemyPlayerNameColor;
        name->fontSize = IsMine() ? PlayerCanvasView::OWN_NAME_SIZE : PlayerCanvasView::NAME_SIZE;
    }
    if (engine::ShapeRenderer* icon = mapIcon.Get())
        icon->color = icons[friendly ? 0 : 1];
}

// 0 starts a fresh wake, 1 removes it, other values do nothing. Starting removes the old wake
// first, so repeated calls with 0 leave just one, and a second stop finds the handle already
// empty.
void OnlineShip::WaveParticleState(int state)
{
    if (state == 0)
    {
        if (GameObject* old = trailParticle.Get())
            GetScene().Destroy(*old);
        trailParticle = GetScene().Instantiate(WAKE_TEMPLATE, GetTransform().Position(), 0.0f, &GetObject());
        if (GameObject* wake = trailParticle.Get())
            wake->GetTransform().SetLocalPosition({0.0f, -2.0f});
    }
    else if (state == 1)
    {
        if (GameObject* wake = trailParticle.Get())
            GetScene().Destroy(*wake);
        trailParticle = {};
    }
}

void OnlineShip::SteerFromScreen(engine::Vec2 world)
{
    if (timerNavAudio >= NAV_VOICE_EVERY && !sounds.navClips.empty())
    {
        if (engine::AudioSource* voice = playerVoice.Get())
        {
            // The list was tested for being empty above, so there is something to pick from. The
            // index is valid only as long as Range leaves out its upper bound.
            const auto pick = Instance().GetRandom().Range(0, static_cast<int>(sounds.navClips.size()));
            voice->PlayOneShot(sounds.navClips[static_cast<std::size_t>(pick)]);
        }
        timerNavAudio = 0.0f;
    }
    SteerToward(world);
    if (GameObject* marker = GetScene().Instantiate(CLICK_MARKER_TEMPLATE, world))
        GetScene().Destroy(*marker, CLICK_MARKER_SECONDS);
    CloseHudOverlays();
}

// Each Display call is made only while its flag says the panel is up, so a panel already closed is
// left as it is. Used when steering and when the owner's ship sinks.
void OnlineShip::CloseHudOverlays()
{
    engine::Scene& scene = GetScene();
    if (auto* hud = OnTagged<OnlineUIController>(scene, CANVAS_TAG))
    {
        if (hud->isMapDislayed)
            hud->DisplayMinimapCamera();
        if (hud->isScoreDisplayed)
            hud->DisplayScore();
    }
    if (auto* stack = OnTagged<BonusAndStackController>(scene, CANVAS_TAG); stack && stack->isStackDisplayed)
        stack->DisplayStack();
}

// Checks ownership itself, so it does nothing on another player's ship; Rumble has no such test
// and relies on its callers having passed HullInPlay.
void OnlineShip::RumbleOwnerPad(float leftMotor, float rightMotor, float seconds)
{
    GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    if (IsMine() && config.RumbleSetting)
        StartRoutine(config.PlayHaptics(leftMotor, rightMotor, seconds));
}

// The name is that of a child under playerFXDisplayer. The call is noted in heard before the
// lookups, so a request for a missing effect is recorded though nothing plays.
void OnlineShip::PlayerFXDisplay(const std::string& fxName, bool play)
{
    heard.push_back("PlayerFXDisplay:" + fxName + (play ? ":play" : ":stop"));
    auto* health = GetComponent<HealthController>();
    GameObject* display = health ? health->playerFXDisplayer.Get() : nullptr;
    GameObject* child = display ? display->FindChild(fxName) : nullptr;
    auto* effect = child ? child->GetComponent<engine::ParticleSystem>() : nullptr;
    if (!effect)
        return;
    if (play)
        effect->Play(true);
    else
        effect->Stop(true);
}

void OnlineShip::PlayHitEffect()
{
    // Made on this client only and removed after 1 second, the longest life Burst gives a
    // particle.
    if (GameObject* hit = GetScene().Instantiate(HIT_FX_TEMPLATE, GetTransform().Position()))
        GetScene().Destroy(*hit, HIT_FX_SECONDS);
}

} // namespace game
