#pragma once
// The item stack of the in-play HUD, solo and online: a row of power buttons and a row of weapon
// buttons built from the sailed ship's storage, the effect of each consumable when used, and the
// per-side flags that arm the next special shot of each broadside.
#include "core/SoundPlayerManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
}

namespace game
{

class HealthController;
class UIController;
class UpgradableShipDefinition;

class BonusAndStackController : public engine::Component
{
public:
    static constexpr int HELL_FIRE_ID = 100101101;
    static constexpr int CHAINED_ID = 100101102;
    static constexpr int FIREBRAND_ID = 100101103;
    static constexpr int DRAGON_SHOT_ID = 100101104;
    static constexpr int MINES_ID = 100101105;
    static constexpr int OIL_ID = 100101106;
    static constexpr int HAMMER_ID = 100101201;
    static constexpr int ARMOR_ID = 100101202;
    static constexpr int HOURGLASS_ID = 100101203;
    static constexpr int BREATH_ID = 100101204;
    static constexpr int CHOIRS_ID = 100101205;
    static constexpr int DAMAGE_ID = 100101206;
    static constexpr float BREATH_SPEED_BONUS = 3.0f;

    // Rebuilds both rows from the ship's storage under the HUD's panels; the panel ends hidden.
    void GetStackCases(UpgradableShipDefinition& upgradableShip, UIController& uIController);
    void ResetStackCases();
    // Applies one consumable to the ship of healthController. The HUD has taken it from storage.
    void Bonus(int EntityID, UIController& uIController);
    void DisplayStack();
    void StackAppear();
    void CheckStackValues();
    void StackDisappear();
    engine::Routine HideStack();
    // Clears every side flag, then arms both sides with the weapon (any other id changes only
    // the fire-button icons).
    void ChangeCanons(int EntityID, const engine::SpritePtr& bulletImage, UIController& uIController);
    // side: "Left" or "Right".
    void ReturnToNormalCannons(const std::string& side, UIController& uIController);
    // The item's clip as a hit sound at the ship; audioType is not used.
    void PlayBonusClip(SoundPlayerManager::AudioType audioType, const std::string& clipName);

    bool isStackDisplayed = false;
    std::vector<engine::Handle<engine::GameObject>> bonusButtons;
    std::vector<engine::Handle<engine::GameObject>> weaponsButtons;
    std::string bonusPower; // button templates, set in the scene
    std::string weaponsPower;
    engine::Handle<engine::GameObject> stackPanel;
    engine::Handle<HealthController> healthController;
    engine::SpritePtr icoLeftCannons;
    engine::SpritePtr icoRightCannons;
    engine::AudioClipPtr choirsClip;
    engine::AudioClipPtr damageClip;
    engine::AudioClipPtr hourglassClip;
    engine::AudioClipPtr dragonBreathClip;
    engine::AudioClipPtr armorClip;
    engine::AudioClipPtr hammerClip;
    engine::AudioClipPtr doubleFireClip;
    engine::AudioClipPtr chainedClip;
    engine::AudioClipPtr oilClip;
    engine::AudioClipPtr minesClip;
    engine::AudioClipPtr dragonShootClip;
    engine::AudioClipPtr firebrandClip;
    bool boatDamagedPowered = false;
    bool chainedBulletLeft = false;
    bool chainedBulletRight = false;
    bool dragonLeft = false;
    bool dragonRight = false;
    bool doubleFireLeft = false;
    bool doubleFireRight = false;
    bool firebrandLeft = false;
    bool firebrandRight = false;
    bool minesLeft = false;
    bool minesRight = false;
    bool oilLeft = false;
    bool oilRight = false;

private:
    engine::GameObject* MakeSlot(const std::string& templatePath, engine::GameObject* parent, const std::string& name,
                                 int max, const std::vector<std::pair<int, int>>& storage, std::size_t index,
                                 UIController& uIController);
    void SetButtonsEnabled(bool enabled);
    void ArmWeapon(int EntityID);
    void ClearSideFlags();
};

} // namespace game
