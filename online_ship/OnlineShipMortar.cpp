/*
 * Runs the owner's mortar as a cycle shared by a loading gauge, an active flag and two HUD
 * widgets. MortarStep fills the gauge every frame, MortarOnAnchor shows or hides the button, and
 * GrosseBertha switches between aiming and idle, starting a delayed routine that creates the
 * pointer and range ring. The pointer's callbacks come back into GrosseBertha, and firing empties
 * the gauge. The two shot methods create network objects through the client and then announce them
 * by remote calls. The templates used as fallbacks have to be registered before that.
 */
#include "core/GameConfigurationManager.h"
#include "core/PlayerCannonsManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Mouse.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/Random.h"
#include "engine/services/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "input/InputManagerListener.h"
#include "net/Client.h"
#include "net/NetworkView.h"
#include "online_ship/BallisticBullet.h"
#include "online_ship/Bullet.h"
#include "online_ship/OnlineHudNames.h"
#include "online_ship/OnlineShip.h"
#include "online_ship/OnlineUIController.h"
#include "online_ship/StaticBullet.h"
#include "solo/PointerController.h"

// The heavy mortar (aimed while anchored, one shell per loading) and the dropped shots (mines,
// oil slicks): each shot is a network object, so every client sees it.
namespace game
{
namespace
{

constexpr const char* TAG = "online_ship";
constexpr const char* ACTIVATE = "Activate";
constexpr const char* RELOADING = "Reloading";
constexpr const char* POINTER_OFF = "PointerOff";
constexpr const char* DEACTIVATE = "Deactivate";
constexpr const char* SAIL_SPRITE = "SailSprite";
constexpr const char* MARKER_TEMPLATE = "Online/MortarMarker";
// Seconds between pressing the button and the pointer appearing, in which aiming can still be
// called off.
constexpr float POINTER_DELAY = 0.5f;
constexpr float VIEW_BACK_DELAY = 1.0f;
constexpr float ZOOM_LANDSCAPE = 1.2f;
constexpr float ZOOM_PORTRAIT = 3.0f;
// These two are compared with the configuration's screenOrient; with a different value the aiming
// zoom is left alone.
constexpr int PORTRAIT = 1;
constexpr int LANDSCAPE = 3;
// World units from the ship, straight up the map whatever its heading. The length equals
// RANGE_RING, so the pointer starts on a ring of that radius.
constexpr engine::Vec2 POINTER_OFFSET{0.0f, 30.0f};
// Works together with the divisor below: a speed of distance / 5 held for 5 seconds covers the
// distance. Changing one without the other moves the point where shells end.
constexpr float SHELL_LIFE = 5.0f;
constexpr int SHELL_SPEED_DIVISOR = 5;
constexpr float DROP_ASTERN = 4.0f; // units behind the hull's centre, without a drop point
constexpr float RANGE_RING = 30.0f;
constexpr int POINTER_LAYER = 35;

OnlineUIController* Hud(const engine::Scene& scene)
{
    engine::GameObject* canvas = scene.Find(OnlineUIController::OBJECT_NAME);
    return canvas ? canvas->GetComponent<OnlineUIController>() : nullptr;
}

// A null object, or one without a button beneath it, is ignored, so callers can pass an unchecked
// HUD lookup.
void SetInteractable(engine::GameObject* o, bool on)
{
    if (auto* button = o ? o->GetComponentInChildren<engine::Button>(true) : nullptr)
        button->SetInteractable(on);
}

// The template a cannon names when the instance has it, else the match's own.
std::string TemplateOr(engine::GameInstance& instance, const std::string& named, const char* fallback)
{
    return !named.empty() && instance.GetResources().HasTemplate(named) ? named : std::string(fallback);
}

} // namespace

// A negative gauge means MortarStep has not run yet, and counts as loaded because the first step
// fills the gauge to the full value anyway.
bool OnlineShip::MortarLoaded() const
{
    return berthaGauge < 0.0f || berthaGauge >= GameConfigurationManager::Of(Instance()).GrosseBerthaLoading;
}

// May be called again: widgets already found are kept and missing ones are looked up, while the
// HUD's callback is replaced each time. The callback holds a handle, so a press after the ship is
// gone does nothing.
void OnlineShip::FindMortarHud()
{
    engine::GameObject* canvas = GetScene().Find(OnlineUIController::OBJECT_NAME);
    if (!canvas)
        return;
    if (!grosseBerthaButton)
        grosseBerthaButton = canvas->FindChild(online_hud::MORTAR_BUTTON);
    // The HUD's mortar button aims this ship's mortar when it is loaded.
    if (auto* hud = canvas->GetComponent<OnlineUIController>())
        hud->onMortar = [self = engine::Handle<OnlineShip>(*this)]
        {
            if (OnlineShip* ship = self.Get(); ship && ship->MortarLoaded())
                ship->GrosseBertha(ACTIVATE);
        };
    if (!grosseBerthaLoader)
        if (engine::GameObject* loader = canvas->FindChild(online_hud::MORTAR_LOADER))
            grosseBerthaLoader = loader->GetComponent<engine::Slider>();
}

// Called by OwnerStep after the anchor step. The gauge moves first, so the slider and the button
// below show this frame's value.
void OnlineShip::MortarStep(float dt)
{
    const float full = GameConfigurationManager::Of(Instance()).GrosseBerthaLoading;
    // Only the first step sees a negative gauge, so the HUD lookup is made once here and not every
    // frame.
    if (berthaGauge < 0.0f)
    {
        // The mortar starts loaded, and hidden until the anchor holds.
        berthaGauge = full;
        FindMortarHud();
        if (engine::GameObject* mortar = grosseBerthaButton.Get())
            mortar->SetActive(false);
    }
    // Loading counts seconds and stops exactly at full: with full at 10, a gauge of 9.99 and a
    // frame of 0.02 gives 10, not 10.01. MortarLoaded then turns true.
    if (berthaGauge <= full)
        berthaGauge = std::min(berthaGauge + dt, full);
    if (engine::Slider* loader = grosseBerthaLoader.Get())
    {
        // The maximum goes first, so that the gauge lies within the slider's range when it is set.
        loader->SetMaxValue(full);
        loader->SetValueWithoutNotify(berthaGauge);
    }
    engine::GameObject* mortar = grosseBerthaButton.Get();
    auto* button = mortar ? mortar->GetComponentInChildren<engine::Button>(true) : nullptr;
    // GrosseBertha turns the button off on every call, and this is what turns it on again after a
    // reload. While aiming, isBerthaActive keeps it off.
    if (!isBerthaActive && button && !button->Interactable() && MortarLoaded())
        button->SetInteractable(true);
}

// Called by AnchorFinished: 0 means the anchor now holds, 1 that it was raised. Other values
// change nothing.
void OnlineShip::MortarOnAnchor(int anchorState)
{
    engine::GameObject* mortar = grosseBerthaButton.Get();
    OnlineUIController* hud = Hud(GetScene());
    engine::GameObject* mapButton = hud ? hud->mapBtn.Get() : nullptr;
    if (anchorState == 0)
    {
        if (mortar)
            mortar->SetActive(true);
        // With a shell ready the map button gives way to the mortar. During loading the map button
        // is left as it was.
        if (MortarLoaded())
        {
            SetInteractable(mortar, true);
            SetInteractable(mapButton, false);
        }
    }
    else if (anchorState == 1)
    {
        if (mortar)
            mortar->SetActive(false);
        // Raising the anchor in the middle of aiming puts the mortar away, which also removes the
        // pointer and the ring and starts the camera's return.
        if (isBerthaActive)
        {
            Instance().Service<engine::InputDevices>().GetMouse().SetCursor("");
            GrosseBertha(DEACTIVATE);
        }
        if (MortarLoaded())
            SetInteractable(mapButton, true);
    }
}

// Lets go of the anchor without AnchorFinished, so no anchor sounds are sent. The mortar is put
// away even if the anchor was not down.
void OnlineShip::ReleaseAnchorAndMortar()
{
    if (isAnchorOn)
    {
        isAnchorOn = false;
        if (net::NetworkView* view = View())
            view->Rpc("ReloadSpriteShip", net::Target::All, std::string(SAIL_SPRITE));
        GrosseBertha(DEACTIVATE);
        if (engine::GameObject* mortar = grosseBerthaButton.Get())
            mortar->SetActive(false);
    }
    GrosseBertha(DEACTIVATE);
}

// ACTIVATE starts aiming, RELOADING and DEACTIVATE end it, and POINTER_OFF only removes the aiming
// objects. The last one leaves isBerthaActive as it is, so it does not end aiming by itself.
void OnlineShip::GrosseBertha(const std::string& state)
{
    // Remote copies have no mortar button: nothing is aimed there.
    engine::GameObject* mortar = grosseBerthaButton.Get();
    if (!mortar)
        return;
    auto* button = mortar->GetComponentInChildren<engine::Button>(true);
    // Off first in every state; the POINTER_OFF branch or MortarStep turns it on again once a
    // shell is loaded.
    if (button)
        button->SetInteractable(false);
    OnlineUIController* hud = Hud(GetScene());
    const GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    if (state == ACTIVATE)
    {
        const bool loaded = MortarLoaded();
        for (engine::Image* image : mortar->GetComponentsInChildren<engine::Image>(true))
            image->color.a = loaded ? 1.0f : 0.5f;
        // Aiming starts only loaded; otherwise the mortar stays idle so its loader can free it.
        if (!loaded)
            return;
        isBerthaActive = true;
        if (hud)
        {
            if (hud->isMapDislayed)
                hud->DisplayMinimapCamera();
            // A positive configured size wins over the HUD's own. A widest view of 20 becomes 24
            // in landscape and 60 in portrait.
            const float widest = config.InGameOrthoSizeMax > 0.0f ? config.InGameOrthoSizeMax : hud->inGameOrthoSizeMax;
            if (config.screenOrient == LANDSCAPE)
                hud->ChangeCameraZoom(0, widest * ZOOM_LANDSCAPE);
            else if (config.screenOrient == PORTRAIT)
                hud->ChangeCameraZoom(0, widest * ZOOM_PORTRAIT);
        }
        // A second activation restarts the delay; without the stop, two routines would each create
        // a pointer.
        if (berthaPointerRoutine_)
            StopRoutine(berthaPointerRoutine_);
        berthaPointerRoutine_ = StartRoutine(GrosseBerthaPointer());
    }
    else if (state == RELOADING || state == DEACTIVATE)
    {
        // A pointer still on its way must not arrive after the mortar was put away.
        if (berthaPointerRoutine_)
            StopRoutine(berthaPointerRoutine_);
        berthaPointerRoutine_ = 0;
        // Calls itself to destroy the pointer and the ring before the active flag drops. If the
        // routine had not created them yet, that call returns early.
        GrosseBertha(POINTER_OFF);
        isBerthaActive = false;
        // Input goes back to the ship. OwnerStep polls the mouse for steering only while the ship
        // is the current listener, so clicks would not steer without this.
        InputManagerListener::Of(Instance()).SetCurrentInputListener(this);
        StartRoutine(ReturnToPlayerView(VIEW_BACK_DELAY));
        if (hud)
            SetInteractable(hud->mapBtn.Get(), true);
    }
    else if (state == POINTER_OFF)
    {
        // Nothing to remove, so the button stays off here and MortarStep decides when it comes
        // back.
        if (!GBPointer && !GBCanvas)
            return;
        if (engine::GameObject* pointer = GBPointer.Get())
            GetScene().Destroy(*pointer);
        if (engine::GameObject* range = GBCanvas.Get())
            GetScene().Destroy(*range);
        GBPointer = {};
        GBCanvas = {};
        // After a cancelled aim the gauge is still full and the button returns at once. After a
        // shot the gauge is 0 and it stays off.
        if (button && MortarLoaded())
            button->SetInteractable(true);
    }
}

engine::Routine OnlineShip::GrosseBerthaPointer()
{
    co_await engine::WaitSeconds(POINTER_DELAY);
    // The wait is over, so the id is cleared: from here on, putting the mortar away destroys the
    // objects instead of stopping this routine.
    berthaPointerRoutine_ = 0;
    // Read after the wait, so the pointer and the ring start from where the ship is now, not where
    // it was at the press.
    const engine::Vec2 at = GetTransform().Position();
    engine::Resources& resources = Instance().GetResources();
    if (!grosseBethaPointer.empty() && resources.HasTemplate(grosseBethaPointer))
        if (engine::GameObject* pointerObject = GetScene().Instantiate(grosseBethaPointer, at + POINTER_OFFSET))
        {
            GBPointer = pointerObject;
            if (auto* pointer = pointerObject->GetComponent<PointerController>())
            {
                const engine::Handle<OnlineShip> self(*this);
                pointer->mainPlayer = &GetObject();
                // Both callbacks hold a handle to the ship, because the pointer is an object of
                // its own and could outlive it.
                pointer->onFired = [self]
                {
                    if (OnlineShip* ship = self.Get())
                    {
                        // The gauge must be emptied before DEACTIVATE. In the other order
                        // POINTER_OFF would still find the mortar loaded and enable the button for
                        // another shot.
                        ship->berthaGauge = 0.0f;
                        ship->GrosseBertha(DEACTIVATE);
                    }
                };
                // Cancelling keeps the gauge, so the shell is not lost. StopButtonUp then toggles
                // the anchor; when it was down, raising it reaches MortarOnAnchor, which sees the
                // active flag still set and finishes putting the mortar away.
                pointer->onCancelled = [self]
                {
                    if (OnlineShip* ship = self.Get())
                    {
                        ship->GrosseBertha(POINTER_OFF);
                        ship->StopButtonUp();
                    }
                };
            }
        }
    if (!grosseBethaCanvas.empty() && resources.HasTemplate(grosseBethaCanvas))
        if (engine::GameObject* range = GetScene().Instantiate(grosseBethaCanvas, at, 0.0f, &GetObject()))
        {
            // The ship's object was handed to Instantiate too, so the world pose is set again:
            // centred on the ship and unrotated whatever its heading.
            range->GetTransform().SetPosition(at);
            range->GetTransform().SetRotation(0.0f);
            GBCanvas = range;
        }
}

engine::Routine OnlineShip::ReturnToPlayerView(float duration)
{
    co_await engine::WaitSeconds(duration);
    OnlineUIController* hud = Hud(GetScene());
    // Checked after the wait: if the player opened the map in the meantime, its view is left
    // alone.
    if (!hud || hud->isMapDislayed)
        co_return;
    const float config = GameConfigurationManager::Of(Instance()).InGameOrthoSizeMin;
    hud->ChangeCameraZoom(1, config > 0.0f ? config : hud->inGameOrthoSizeMin);
}

// Creates the shell through the client and fills in its flight on this copy. Without a client, a
// network view or a ballistic component it stops quietly at that point.
void OnlineShip::CannonBallisticShot(const std::string& bullet, engine::Transform& spawnPoint,
                                     engine::Vec2 destinationPoint, float distance, float directionX, float directionY)
{
    net::Client* client = net::Client::Of(Instance());
    if (!client)
        return;
    engine::GameObject* object =
        client->Instantiate(TemplateOr(Instance(), bullet, BallisticBullet::TEMPLATE), spawnPoint.Position(), 0.0f);
    auto* view = object ? object->GetComponent<net::NetworkView>() : nullptr;
    if (!view)
        return;
    // The shooter's id goes to every client, this one included, before the target and sound calls.
    view->Rpc("GetPlayerID", net::Target::All, NetWorkId());
    auto* shell = object->GetComponent<BallisticBullet>();
    if (!shell)
        return;
    shell->destinationPoint = destinationPoint;
    shell->hasDestinationPoint = true;
    shell->isGrosseBertha = true;
    shell->bulletLife = SHELL_LIFE;
    shell->direction = {directionX, directionY};
    // Whole units only: the shell lands up to a unit per second of flight short of the aim.
    shell->bulletSpeed = static_cast<float>(static_cast<int>(distance) / SHELL_SPEED_DIVISOR);
    view->Rpc("DisplayGroundTarget", net::Target::Others);
    view->Rpc("TreatRealTimeSound", net::Target::All);
}

// Drops a shot at the ship's drop point; the spawn point and the direction arguments are not used.
// A type other than oil falls back to the mines template.
void OnlineShip::CannonStaticShot(const std::string& bullet, engine::Transform&, float life, float, float,
                                  const std::string& type)
{
    net::Client* client = net::Client::Of(Instance());
    if (!client)
        return;
    const char* fallback =
        type == PlayerCannonsManager::OIL ? StaticBullet::OIL_TEMPLATE : StaticBullet::MINES_TEMPLATE;
    // The drop point is searched for once and kept in a handle; a ship without one is searched
    // again at each drop.
    if (!minesDropPoint)
        minesDropPoint = GetObject().FindChild(MINES_DROP_POINT);
    const engine::GameObject* drop = minesDropPoint.Get();
    // Up is the bow's direction, so subtracting it goes astern: a ship at (10, 10) with its bow up
    // the map drops at (10, 6).
    const engine::Vec2 at =
        drop ? drop->GetTransform().Position() : GetTransform().Position() - GetTransform().Up() * DROP_ASTERN;
    engine::GameObject* object = client->Instantiate(TemplateOr(Instance(), bullet, fallback), at, 0.0f);
    auto* view = object ? object->GetComponent<net::NetworkView>() : nullptr;
    if (!view)
        return;
    view->Rpc("GetPlayerID", net::Target::All, NetWorkId());
    // The random number keeps shots of one type apart by name, for example in the log. It is not
    // checked for duplicates.
    object->SetName(type + "_" + std::to_string(Instance().GetRandom().Range(10000, 9999999)));
    if (auto* ball = object->GetComponent<Bullet>())
        ball->durationUpgraded = life;
    engine::Log::Info(TAG, "dropped " + object->Name());
}

// The shell and static shot registrations run on every call. The three templates below are added
// together, so finding the pointer's is enough to skip them all.
void RegisterMortarTemplates(engine::GameInstance& instance)
{
    RegisterOnlineShellTemplates(instance);
    RegisterOnlineStaticShotTemplates(instance);
    engine::Resources& resources = instance.GetResources();
    if (resources.HasTemplate(OnlineShip::MORTAR_POINTER_TEMPLATE))
        return;
    resources.RegisterTemplate(OnlineShip::MORTAR_POINTER_TEMPLATE,
                               [](engine::GameObject& root)
                               {
                                   root.AddComponent<engine::Rigidbody2D>(engine::BodyType::Kinematic);
                                   root.AddComponent<engine::SpriteRenderer>();
                                   auto& ring = root.AddComponent<engine::ShapeRenderer>();
                                   ring.kind = engine::ShapeKind::Circle;
                                   ring.radius = 1.5f;
                                   ring.filled = false;
                                   ring.color = engine::Color::Rgba8(255, 80, 60, 220);
                                   ring.sortingLayer = POINTER_LAYER;
                                   // Only the marker's name is stored here, which is why its
                                   // template can be registered further down.
                                   root.AddComponent<PointerController>().destinationPointer = MARKER_TEMPLATE;
                               });
    resources.RegisterTemplate(OnlineShip::MORTAR_RANGE_TEMPLATE,
                               [](engine::GameObject& root)
                               {
                                   auto& ring = root.AddComponent<engine::ShapeRenderer>();
                                   ring.kind = engine::ShapeKind::Circle;
                                   ring.radius = RANGE_RING;
                                   ring.filled = false;
                                   ring.color = engine::Color::Rgba8(255, 255, 255, 90);
                                   // One layer below the pointer, so the pointer's ring is not
                                   // hidden where the two cross.
                                   ring.sortingLayer = POINTER_LAYER - 1;
                               });
    resources.RegisterTemplate(MARKER_TEMPLATE,
                               [](engine::GameObject& root)
                               {
                                   auto& ring = root.AddComponent<engine::ShapeRenderer>();
                                   ring.kind = engine::ShapeKind::Circle;
                                   ring.radius = 0.8f;
                                   ring.filled = false;
                                   ring.color = engine::Color::Rgba8(255, 255, 255, 200);
                                   ring.sortingLayer = POINTER_LAYER;
                               });
}

} // namespace game
