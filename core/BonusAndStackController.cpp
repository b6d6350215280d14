/*
 * Fills the two rows of stack buttons from a ship's storage, applies a used item to that ship, and
 * opens and closes the stack panel. GetStackCases builds the slots, and a filled slot's click goes
 * to the HUD's ActivateBonus with the item id. Bonus then does the work: it sets the fire buttons
 * for ammunition, plays sound and FX, runs the effect chosen by id, toggles an open panel shut and
 * asks for an upload where the mode calls for it. isStackDisplayed ties the panel methods
 * together, as the delayed hide reads it to learn whether the panel was opened again. The side
 * flags are raised here for both broadsides at once.
 */
#include "core/BonusAndStackController.h"

#include "core/ConsumableDefinition.h"
#include "core/GameConfigurationManager.h"
#include "core/GameGenericMethods.h"
#include "core/GameSettings.h"
#include "core/HealthController.h"
#include "core/PlayerCannonsManager.h"
#include "core/ShipItemsUploader.h"
#include "core/StackCase.h"
#include "core/UIController.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/services/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game
{

namespace
{

constexpr const char* TAG = "stack";
constexpr float HIDE_DELAY = 0.5f;
constexpr const char* SPRITE_FOLDER = "Bonus/images/";
constexpr const char* LEFT_FIRE_BACK = "GamePanel/BottomLeftColumn/LeftCannons/LeftFireBack";
constexpr const char* LEFT_FIRE_IMAGE = "GamePanel/BottomLeftColumn/LeftCannons/LeftFire/ImageLeftFire";
constexpr const char* RIGHT_FIRE_BACK = "GamePanel/BottomRightColumn/RightCannons/RightFireBack";
constexpr const char* RIGHT_FIRE_IMAGE = "GamePanel/BottomRightColumn/RightCannons/RightFire/ImageRightFire";
constexpr engine::Color NORMAL_FIRE_BACK{0.0f, 0.6f, 1.0f, 0.7f};
// White with zero alpha, so an empty slot keeps its image component but shows nothing. MakeSlot
// turns it to plain white once an item fills the slot.
constexpr engine::Color HIDDEN_SLOT{1.0f, 1.0f, 1.0f, 0.0f};

// Sound and ship FX of one consumable. The clip text is a key that PlayBonusClip compares letter
// by letter with its own table, so the two spellings must change together.
struct Effect
{
    int id;
    const char* clip;
    const char* fx;
    // When true, Bonus also starts a routine that stops the FX after the item's duration. When
    // false, nothing here schedules a stop.
    bool timed;
};
constexpr Effect EFFECTS[] = {
    {BonusAndStackController::HELL_FIRE_ID, "Hell Fire", "HellFire", false},
    {BonusAndStackController::CHAINED_ID, "Chained", "ChainedBullets", false},
    {BonusAndStackController::FIREBRAND_ID, "Firebrand", "Firebrand", false},
    {BonusAndStackController::DRAGON_SHOT_ID, "Dragon Shot", "DragonShot", false},
    {BonusAndStackController::MINES_ID, "Mines", "Mines", false},
    {BonusAndStackController::OIL_ID, "Oil", "Oil", false},
    {BonusAndStackController::HAMMER_ID, "Hammer", "HolyHammer", false},
    {BonusAndStackController::ARMOR_ID, "Armor", "ArmoredSoul", false},
    {BonusAndStackController::HOURGLASS_ID, "Hourglass", "HolyHourglass", true},
    {BonusAndStackController::BREATH_ID, "Breath", "DragonBreath", false},
    {BonusAndStackController::CHOIRS_ID, "Choirs", "Choirs", true},
    {BonusAndStackController::DAMAGE_ID, "Damage", "DamageBoost", true},
};

// Fire-button back colour for each special shot. ChangeCanons also uses this table as its list of
// weapons: an id without a row here arms nothing through it.
struct WeaponBack
{
    int id;
    engine::Color back;
};
constexpr WeaponBack WEAPON_BACKS[] = {
    {BonusAndStackController::HELL_FIRE_ID, {0.6f, 0.0f, 0.5f, 0.7f}},
    {BonusAndStackController::CHAINED_ID, {1.0f, 0.8f, 0.0f, 0.7f}},
    {BonusAndStackController::FIREBRAND_ID, {0.0f, 0.0f, 1.0f, 0.7f}},
    {BonusAndStackController::DRAGON_SHOT_ID, {0.5f, 0.0f, 0.0f, 0.7f}},
    {BonusAndStackController::MINES_ID, {1.0f, 0.5f, 1.0f, 0.7f}},
    {BonusAndStackController::OIL_ID, {0.25f, 0.25f, 0.25f, 0.7f}},
};

// The path is looked up from the HUD's own object. A missing object or a missing Image both give
// null, which callers skip, so a HUD without that button loses just the visual change.
engine::Image* ImageAt(UIController& hud, const char* path)
{
    engine::GameObject* o = hud.GetObject().FindChild(path);
    return o ? o->GetComponent<engine::Image>() : nullptr;
}

} // namespace

// The old slots are destroyed before new ones are made, so it can be called again for another
// ship. Both rows get the same number of slots whatever the storage holds, and MakeSlot leaves
// those without an item blank.
void BonusAndStackController::GetStackCases(UpgradableShipDefinition& upgradableShip, UIController& uIController)
{
    ResetStackCases();
    isStackDisplayed = false;
    const int max = upgradableShip.ItemStackNumber();
    // The ship's slots are shared equally between the rows, and an odd one is dropped: 7 gives 3
    // powers and 3 weapons. A negative number is raised to 0, since it would become a huge size in
    // the assign calls below.
    const int n = std::max(upgradableShip.itemSlotNumber / 2, 0);
    bonusButtons.assign(static_cast<std::size_t>(n), {});
    weaponsButtons.assign(static_cast<std::size_t>(n), {});
    for (int i = 0; i < n; ++i)
    {
        const auto index = static_cast<std::size_t>(i);
        bonusButtons[index] = MakeSlot(bonusPower, uIController.bonusPanel.Get(), "Bonus0" + std::to_string(i), max,
                                       upgradableShip.StoragePowerItemList, index, uIController);
        weaponsButtons[index] = MakeSlot(weaponsPower, uIController.weaponsPanel.Get(), "Weapon0" + std::to_string(i),
                                         max, upgradableShip.StorageWeaponItemList, index, uIController);
    }
    if (engine::GameObject* panel = stackPanel.Get())
        panel->SetActive(false);
}

// Makes one button, first as an empty slot and then, if storage has an entry at this index, as a
// filled one. With two stored items and three slots, index 2 stays transparent, cannot be clicked
// and reads "0/max". Null means that the template is missing or could not be instantiated; the row
// then holds an empty handle, which the other methods skip.
engine::GameObject* BonusAndStackController::MakeSlot(const std::string& templatePath, engine::GameObject* parent,
                                                      const std::string& name, int max,
                                                      const std::vector<std::pair<int, int>>& storage,
                                                      std::size_t index, UIController& uIController)
{
    if (templatePath.empty() || !Instance().GetResources().HasTemplate(templatePath))
    {
        engine::Log::Warning(TAG, "no stack button template " + templatePath);
        return nullptr;
    }
    engine::GameObject* slot = GetScene().Instantiate(templatePath, GetTransform().Position());
    if (!slot)
        return nullptr;
    auto* button = slot->GetComponent<engine::Button>();
    if (button)
        button->SetInteractable(false);
    if (parent)
        slot->SetParent(parent, true);
    // Set after the parent, so that the slot ends at scale 1 relative to the panel whatever the
    // change of parent did to it.
    slot->GetTransform().SetLocalScale({1.0f, 1.0f});
    engine::GameObject* imageObject = slot->FindChild("Image");
    auto* image = imageObject ? imageObject->GetComponent<engine::Image>() : nullptr;
    if (image)
        image->color = HIDDEN_SLOT;
    slot->SetName(name);
    auto* stackCase = slot->GetComponent<StackCase>();
    if (stackCase)
        stackCase->maxQuantity = max;

    int count = 0;
    if (index < storage.size())
    {
        // Each storage entry is an item id followed by the quantity held.
        const auto [entityID, stored] = storage[index];
        count = stored;
        if (image)
            image->color = engine::Color::White();
        if (stackCase)
            stackCase->EntityID = entityID;
        if (button)
        {
            button->SetInteractable(true);
            // The click can come long after this call, so the listener keeps a handle and checks
            // it instead of holding the reference. The id is captured by value for the same
            // reason.
            engine::Handle<UIController> hud = &uIController;
            button->onClick.AddListener(
                [hud, entityID]
                {
                    if (UIController* ui = hud.Get())
                        ui->ActivateBonus(entityID);
                });
        }
        // An unknown id or a missing sprite leaves the template's own picture on the slot, which
        // still works as a button.
        if (auto consumable = GameConfigurationManager::Get().GetConsumableById(entityID))
            if (engine::SpritePtr sprite =
                    Instance().GetResources().TryGetSprite(SPRITE_FOLDER + consumable->spriteName))
                if (image)
                    image->sprite = sprite;
    }
    if (engine::GameObject* textObject = slot->FindChild("Text"))
        if (auto* text = textObject->GetComponent<engine::Text>())
            text->text = std::to_string(count) + "/" + std::to_string(max);
    return slot;
}

// Handles whose object is already gone are skipped. Clearing the rows afterwards keeps later loops
// from walking over destroyed buttons.
void BonusAndStackController::ResetStackCases()
{
    for (auto* row : {&bonusButtons, &weaponsButtons})
    {
        for (const auto& button : *row)
            if (engine::GameObject* o = button.Get())
                GetScene().Destroy(*o);
        row->clear();
    }
}

// The steps are keyed by id and each checks for the ship's components, so without a ship the HUD
// part still runs. Storage is not touched here.
void BonusAndStackController::Bonus(int EntityID, UIController& uIController)
{
    auto consumable = GameConfigurationManager::Get().GetConsumableById(EntityID);
    if (!consumable)
        engine::Log::Warning(TAG, "unknown consumable " + std::to_string(EntityID));
    // A missing definition does not end the use. The effect still runs by its id, but with a
    // duration of 0 and without changing the fire buttons.
    const int duration = consumable ? consumable->Duration() : 0;
    HealthController* health = healthController.Get();
    PlayerCannonsManager* cannons = health ? health->GetComponent<PlayerCannonsManager>() : nullptr;
    if (cannons)
        cannons->FreezeWeapon();
    // This has to come before the switch: ChangeCanons clears every side flag, so running it later
    // would wipe the weapon that the switch arms.
    if (consumable && consumable->Type() == ConsumableDefinition::ConsumableType::BulletWeapon)
        ChangeCanons(EntityID, Instance().GetResources().TryGetSprite(SPRITE_FOLDER + consumable->spriteName),
                     uIController);

    for (const Effect& effect : EFFECTS)
    {
        if (effect.id != EntityID)
            continue;
        PlayBonusClip(SoundPlayerManager::AudioType::hit, effect.clip);
        if (health)
        {
            health->PlayerFXPlay(effect.fx);
            if (effect.timed)
                health->StartRoutine(health->PlayerFXStop(std::string(effect.fx), duration));
        }
        break;
    }

    // For ammunition that ChangeCanons has just armed, this sets the same flags to true again,
    // which changes nothing. Powers act on the ship's health or cannons, with the duration passed
    // on in seconds.
    switch (EntityID)
    {
    case HELL_FIRE_ID:
    case CHAINED_ID:
    case FIREBRAND_ID:
    case DRAGON_SHOT_ID:
    case MINES_ID:
    case OIL_ID:
        ArmWeapon(EntityID);
        break;
    case HAMMER_ID:
        if (health)
            health->FullRepairShip();
        break;
    case ARMOR_ID:
        if (health)
            health->FullArmor();
        break;
    case HOURGLASS_ID:
        if (cannons)
            cannons->ReduceTimers(duration);
        if (health)
            health->ReduceRepairTimer(static_cast<float>(duration));
        break;
    case BREATH_ID:
        // Queues a speed change of 3 together with its lifetime; the list belongs to the ship's
        // HealthController.
        if (health)
            health->deltaSpeedList.push_back({BREATH_SPEED_BONUS, static_cast<float>(duration)});
        break;
    case CHOIRS_ID:
        if (health)
            health->AdrenalineChoirs(duration);
        break;
    case DAMAGE_ID:
        if (health)
            health->DamageBoost(duration);
        break;
    default:
        break;
    }

    // The panel is open when an item is used from it; an item used otherwise must not open it.
    if (isStackDisplayed)
        DisplayStack();

    // Comes last, after the effect has been applied. Online play always asks for the upload, while
    // solo play does so in free mode alone.
    const GameSettings& settings = GameSettings::Get();
    if (settings.GameMode == game::GameMode::OnlineMode || settings.SoloMode == game::SoloMode::FreeMode)
        if (health)
            if (auto* uploader = health->GetComponent<ShipItemsUploader>())
                uploader->TryUpdateShipOnDataBase();
}

// A plain toggle on isStackDisplayed. Bonus relies on this to close the panel, and calls it only
// while the flag is true.
void BonusAndStackController::DisplayStack()
{
    if (isStackDisplayed)
        StackDisappear();
    else
        StackAppear();
}

// Switches the button components on or off without touching their interactable state, so empty
// slots stay unusable when the panel opens again.
void BonusAndStackController::SetButtonsEnabled(bool enabled)
{
    for (auto* row : {&bonusButtons, &weaponsButtons})
        for (const auto& slot : *row)
            if (engine::GameObject* o = slot.Get())
                if (auto* button = o->GetComponent<engine::Button>())
                    button->SetEnabled(enabled);
}

// The panel must be active before CheckStackValues runs, because that method returns at once for a
// panel that is not active in the hierarchy.
void BonusAndStackController::StackAppear()
{
    SetButtonsEnabled(true);
    isStackDisplayed = true;
    if (engine::GameObject* panel = stackPanel.Get())
    {
        panel->SetActive(true);
        if (auto* animator = panel->GetComponent<engine::Animator>())
            animator->SetTrigger("Appear");
    }
    CheckStackValues();
}

void BonusAndStackController::CheckStackValues()
{
    engine::GameObject* panel = stackPanel.Get();
    if (!panel || !panel->ActiveInHierarchy())
        return;
    // Finds the last interactable button of a row, or the first when last is false; empty slots
    // are passed over. With three filled weapons and two filled powers, the third weapon is
    // selected and then the first power replaces it.
    auto focusable = [panel](const char* row, bool last) -> engine::GameObject*
    {
        engine::GameObject* parent = panel->FindChild(row);
        if (!parent)
            return nullptr;
        engine::GameObject* found = nullptr;
        for (engine::Button* button : parent->GetComponentsInChildren<engine::Button>())
            if (button->IsInteractable())
            {
                found = &button->GetObject();
                if (!last)
                    break;
            }
        return found;
    };
    // A power wins over a weapon when there is one.
    GameGenericMethods::SelectGameObject(focusable("Weapons", true));
    GameGenericMethods::SelectGameObject(focusable("Bonus", false));
}

// Buttons go off at once so that no item can be used while the panel animates away. The flag is
// lowered now too, since HideStack takes a raised flag after its wait as a sign that the panel was
// reopened.
void BonusAndStackController::StackDisappear()
{
    SetButtonsEnabled(false);
    isStackDisplayed = false;
    StartRoutine(HideStack());
    if (engine::GameObject* panel = stackPanel.Get())
        if (auto* animator = panel->GetComponent<engine::Animator>())
            animator->SetTrigger("Disappear");
}

engine::Routine BonusAndStackController::HideStack()
{
    // The panel stays active for this half second, as deactivating it straight away would cut off
    // the animation started by the "Disappear" trigger.
    co_await engine::WaitSeconds(HIDE_DELAY);
    // Opened again meanwhile: it stays.
    if (isStackDisplayed)
        co_return;
    if (engine::GameObject* panel = stackPanel.Get())
        panel->SetActive(false);
}

void BonusAndStackController::ClearSideFlags()
{
    chainedBulletLeft = chainedBulletRight = false;
    dragonLeft = dragonRight = false;
    doubleFireLeft = doubleFireRight = false;
    firebrandLeft = firebrandRight = false;
    minesLeft = minesRight = false;
    oilLeft = oilRight = false;
}

// Raises the flags of one weapon on both sides and lowers none, so a caller that wants a single
// kind armed must clear first. Hell Fire is held in the doubleFire pair. Ids of powers fall
// through to the default and change nothing.
void BonusAndStackController::ArmWeapon(int EntityID)
{
    switch (EntityID)
    {
    case HELL_FIRE_ID:
        doubleFireLeft = doubleFireRight = true;
        break;
    case CHAINED_ID:
        chainedBulletLeft = chainedBulletRight = true;
        break;
    case FIREBRAND_ID:
        firebrandLeft = firebrandRight = true;
        break;
    case DRAGON_SHOT_ID:
        dragonLeft = dragonRight = true;
        break;
    case MINES_ID:
        minesLeft = minesRight = true;
        break;
    case OIL_ID:
        oilLeft = oilRight = true;
        break;
    default:
        break;
    }
}

void BonusAndStackController::ChangeCanons(int EntityID, const engine::SpritePtr& bulletImage,
                                           UIController& uIController)
{
    // Without this, kinds would pile up: using Oil while Chained is armed would leave both pairs
    // raised. After it, only the oil pair is true.
    ClearSideFlags();
    for (const char* path : {LEFT_FIRE_IMAGE, RIGHT_FIRE_IMAGE})
        if (engine::Image* image = ImageAt(uIController, path))
            image->sprite = bulletImage;
    // The icons above change for any id, but the flags and back colours change only for an id
    // found in this table.
    for (const WeaponBack& weapon : WEAPON_BACKS)
        if (weapon.id == EntityID)
        {
            ArmWeapon(EntityID);
            for (const char* path : {LEFT_FIRE_BACK, RIGHT_FIRE_BACK})
                if (engine::Image* back = ImageAt(uIController, path))
                    back->color = weapon.back;
        }
}

// Restores the look of one side's fire button, leaving the other side as it is. The side flags are
// not changed here. The text must match exactly: "left" in lower case does nothing.
void BonusAndStackController::ReturnToNormalCannons(const std::string& side, UIController& uIController)
{
    const bool left = side == "Left";
    if (!left && side != "Right")
        return;
    if (engine::Image* back = ImageAt(uIController, left ? LEFT_FIRE_BACK : RIGHT_FIRE_BACK))
        back->color = NORMAL_FIRE_BACK;
    if (engine::Image* icon = ImageAt(uIController, left ? LEFT_FIRE_IMAGE : RIGHT_FIRE_IMAGE))
        icon->sprite = left ? icoLeftCannons : icoRightCannons;
}

// The table holds pointers to the clip fields, so the current value of a field is read on each
// call. An unknown name leaves clip null, which ends the call silently, as does a missing ship or
// sound manager in the scene.
void BonusAndStackController::PlayBonusClip(SoundPlayerManager::AudioType /*audioType*/, const std::string& clipName)
{
    const std::pair<const char*, const engine::AudioClipPtr*> clips[] = {
        {"Hell Fire", &doubleFireClip},    {"Chained", &chainedClip}, {"Firebrand", &firebrandClip},
        {"Dragon Shot", &dragonShootClip}, {"Mines", &minesClip},     {"Oil", &oilClip},
        {"Hammer", &hammerClip},           {"Armor", &armorClip},     {"Hourglass", &hourglassClip},
        {"Breath", &dragonBreathClip},     {"Choirs", &choirsClip},   {"Damage", &damageClip},
    };
    engine::AudioClipPtr clip;
    for (const auto& [name, field] : clips)
        if (clipName == name)
            clip = *field;
    HealthController* health = healthController.Get();
    engine::GameObject* manager = GetScene().Find(SoundPlayerManager::OBJECT_NAME);
    auto* sound = manager ? manager->GetComponent<SoundPlayerManager>() : nullptr;
    if (!clip || !health || !sound)
        return;
    sound->PlayOneShot(SoundPlayerManager::AudioType::hit, clip, health->GetObject());
}

} // namespace game
