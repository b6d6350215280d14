/*
 * Holds the timings, limits and object names used by the solo ship's code, along with helpers that
 * take null checks off its callers. Pointer helpers accept null and then do nothing, or return
 * null or false, so lookups can be passed straight in. SpawnProjectile builds on ComponentOf, and
 * InvokeNamed builds on Contains. The constants are constexpr and the functions inline or
 * templates, so several sources can include them without clashing definitions.
 */
#pragma once
// What the sources of PlayerController share: its tuning numbers, names and small helpers. Only
// PlayerController's own sources include it.
#include "core/Bonus.h"
#include "core/BonusAndStackController.h"
#include "core/BulletSpawnsPointManager.h"
#include "core/ConsumableOnMapController.h"
#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/HealthController.h"
#include "core/PlayerCannonsManager.h"
#include "core/ShiftParticleSprite.h"
#include "core/ShipItemsUploader.h"
#include "core/StringExtensions.h"
#include "core/UIController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDevices.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/services/Random.h"
#include "engine/services/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "input/InputManagerListener.h"
#include "solo/BallisticBulletMove.h"
#include "solo/CannonBulletMove.h"
#include "solo/CanvasController.h"
#include "solo/GoldTracker.h"
#include "solo/InteractiveTutorial.h"
#include "solo/PlayerGoldRunShip.h"
#include "solo/StaticBulletMove.h"
#include "solo/StoreManager.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace game::player_parts
{

constexpr const char* TAG = "solo";
constexpr const char* MINES_DROP_POINT = "MinesDropPoint"; // child at the stern

constexpr float MARKER_SECONDS = 1.2f;
constexpr float NAV_VOICE_EVERY = 10.0f; // seconds between two navigation voice lines
// Ten turns of this size make a full circle. JoysticLeft adds it to the heading and JoysticRight
// subtracts it.
constexpr float STICK_TURN_DEGREES = 36.0f;
// Vectors shorter than this count as having no direction, which keeps NormalisedOrZero from
// dividing by zero or nearly zero.
constexpr float ZERO_DIRECTION = 1e-5f;
constexpr float MIN_SAILING_SPEED = 0.01f;
constexpr float BOARDING_MIN_ORTHO = 10.0f;
constexpr float MEGALODON_GAME_OVER_DELAY = 5.0f;
constexpr float INVENTORY_NOTICE_SECONDS = 4.0f;
// Also the time challengeUpgrade stays raised after a draw, so it sets the shortest gap between
// two upgrades.
constexpr float POPUP_SECONDS = 3.0f;
// Both offsets are local to the game panel the notice is spawned under, not positions in the
// world.
constexpr engine::Vec2 NOTICE_PORTRAIT{0.0f, -800.0f};
constexpr engine::Vec2 NOTICE_LANDSCAPE{0.0f, -200.0f};
// Compared with screenOrient from the configuration, so the number must match the one stored
// there.
constexpr int PORTRAIT = 1;
constexpr int LANDSCAPE = 3;

constexpr int GOLDEN_RUN_HEALTH = 100;
constexpr int GOLDEN_RUN_ARMOR = 50;
constexpr int CHALLENGE_HEALTH = 30;
constexpr int CHALLENGE_ARMOR = 30;
constexpr int DEV_HEALTH_AND_ARMOR = 500;
constexpr int DEV_GOLD = 20000;
constexpr int DEV_GOLD_MULTIPLIER = 13;

constexpr int SIMPLE_BALL_LIFE = 3;
constexpr int LONG_BALL_LIFE = 5;
constexpr int FIREBRAND_LIFE = 5;
constexpr float SHELL_LIFE = 5.0f;
constexpr float MINE_LIFE = 10.0f;
constexpr int LONG_SHOT_BALLS = 5;
constexpr float RELOAD_SIGNAL_EARLY = 0.5f;   // seconds before a side is loaded
constexpr float RELOAD_SIGNAL_MARGIN = 0.75f; // a side this close to loaded counts as loaded

constexpr const char* BERTHA_ACTIVATE = "Activate";
constexpr const char* BERTHA_POINTER_OFF = "PointerOff";
constexpr const char* BERTHA_RELOADING = "Reloading";
constexpr const char* BERTHA_DEACTIVATE = "Deactivate";
constexpr float BERTHA_POINTER_DELAY = 0.5f;
constexpr float BERTHA_VIEW_BACK = 1.0f;
constexpr engine::Vec2 BERTHA_POINTER_OFFSET{0.0f, 30.0f};
constexpr float BERTHA_ZOOM_LANDSCAPE = 1.2f;
constexpr float BERTHA_ZOOM_PORTRAIT = 3.0f;

// Must equal the highest case in ApplyChallengeUpgrade. A larger number would draw upgrades that
// fall to its default branch and change nothing.
constexpr int CHALLENGE_UPGRADES = 8;
// The opening draw covers upgrades 1 to 4 only: hull, armour, repair amount and cannons.
constexpr int CHALLENGE_OPENING_UPGRADES = 4;
// Multiplied by killThreshold and compared with goldMultiplier: at a threshold of 3 the next
// upgrade comes at 30.
constexpr float CHALLENGE_KILLS_PER_UPGRADE = 10.0f;
constexpr float CHALLENGE_MIN_RELOAD = 1.0f;
constexpr float CHALLENGE_RELOAD_STEP = 0.5f;
// Inclusive, since the draw passes this value plus one as its exclusive upper end.
constexpr int CHALLENGE_TURN_MAX = 5;
constexpr float CHALLENGE_SPEED_MIN = 0.01f;
constexpr float CHALLENGE_SPEED_MAX = 0.11f;

constexpr const char* PLAYER_TAG = "Player";
constexpr const char* CANVAS_TAG = "Canvas";
constexpr const char* MERCHANT_TAG = "Merchant";
// Compared with the whole object name, so "PlayerLairTutorial" does not match and can have its own
// branch.
constexpr const char* PLAYER_LAIR = "PlayerLair";
constexpr const char* STORE_ZONE = "StoreZone";
// Looked for with Contains, so it matches anywhere in an object's name, not only at the start.
constexpr const char* BONUS_PREFIX = "Bonus_";
constexpr const char* INVENTORY_FULL_KEY = "Game.InventoryFull";

constexpr const char* UI_SOURCE = "UI_Source";
constexpr const char* PLAYER_SOURCE = "Player_Source";
constexpr const char* ENEMY_VOICE_SOURCE = "EnemyVoice_Source";
constexpr const char* PLAYER_VOICE_SOURCE = "PlayerVoice_Source";
constexpr const char* BONUS_SOURCE = "Bonus_Source";

inline bool Contains(std::string_view text, std::string_view part)
{
    // Case counts, and an empty part is found in any text.
    return text.find(part) != std::string_view::npos;
}

inline engine::Vec2 NormalisedOrZero(engine::Vec2 v)
{
    // For {3, 4} the length is 5 and the result {0.6, 0.8}. A vector too short to have a direction
    // gives {0, 0}, which callers must accept as a result.
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length < ZERO_DIRECTION)
        return {};
    return {v.x / length, v.y / length};
}

template <class T> T* ComponentOf(engine::GameObject* object)
{
    return object ? object->GetComponent<T>() : nullptr;
}

// The flight component of a new projectile, or null when the template is missing or has none. A
// projectile without its flight still goes after `life` seconds, rather than pile up.
template <class Move>
Move* SpawnProjectile(engine::Scene& scene, const std::string& bullet, engine::Vec2 at, float rotation, float life)
{
    // An unset or unknown template is an ordinary case here, so callers must test the result
    // before setting up the flight.
    if (bullet.empty() || !scene.Instance().GetResources().HasTemplate(bullet))
        return nullptr;
    engine::GameObject* projectile = scene.Instantiate(bullet, at, rotation);
    Move* move = ComponentOf<Move>(projectile);
    // Only the projectile without a flight component gets its lifetime here. When a component is
    // returned, no removal has been scheduled.
    if (!move && projectile)
        scene.Destroy(*projectile, life);
    return move;
}

inline void SetInteractable(engine::Button* button, bool on)
{
    if (button)
        button->SetInteractable(on);
}

inline bool Usable(engine::Button* button)
{
    // Both flags are needed: the code switches some buttons with SetEnabled and others with
    // SetInteractable.
    return button && button->IsEnabled() && button->Interactable();
}

// The first button under a panel whose name holds the word, pressed as a click would.
inline void InvokeNamed(engine::GameObject* panel, std::string_view word)
{
    if (!panel)
        return;
    for (engine::Button* button : panel->GetComponentsInChildren<engine::Button>(true))
        if (Contains(button->GetObject().Name(), word))
        {
            // Invokes the handler directly without asking Usable, so a greyed-out button would
            // still act.
            button->onClick.Invoke();
            // Stopping at the first match means one call runs one handler, even when several names
            // hold the word.
            return;
        }
}

// By name, shown or hidden: panels are often hidden in the scene until they are needed.
inline engine::GameObject* FindAny(engine::Scene& scene, std::string_view name)
{
    // When several objects share the name, the first in the scene's list is taken.
    const auto found = scene.FindAllNamed(name, true);
    return found.empty() ? nullptr : found.front();
}

inline const engine::AudioClipPtr* RandomClip(const std::vector<engine::AudioClipPtr>& clips, engine::Random& random)
{
    // An empty list has no index to draw, so it is answered with null before the random call.
    if (clips.empty())
        return nullptr;
    // The upper end is exclusive: three clips give indices 0 to 2. The pointer leads into the
    // caller's vector and holds only while that vector is unchanged.
    return &clips[static_cast<std::size_t>(random.Range(0, static_cast<int>(clips.size())))];
}

} // namespace game::player_parts
