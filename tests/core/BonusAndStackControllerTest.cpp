/*
 * Builds a headless scene with a fake HUD, a stack panel, fire-button images and a ship, then
 * drives BonusAndStackController through item use and panel display. SetUp fills the consumable
 * catalogue first, then creates the HUD, the sound hub, the controller and the ship, and steps
 * once so that the tests begin with a running scene. The tests call GetStackCases, DisplayStack or
 * Bonus and read the outcome from the cannon flags, the HUD images, the ship's health values, the
 * recorded audio calls and the fake HUD. Timed effects are read while they run and again shortly
 * after their duration has passed.
 */
#include "core/BonusAndStackController.h"

#include "core/GameSettings.h"
#include "core/PlayerCannonsManager.h"
#include "core/SoundPlayerManager.h"
#include "core/StackCase.h"
#include "engine/audio/AudioDevice.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/core/ShipTestSupport.h"

#include <gtest/gtest.h>

namespace core_tests
{
namespace
{

using game::BonusAndStackController;
using Stack = BonusAndStackController;

// Paths below the HUD object. SetUp splits them at each slash to build the nodes and HudImage
// resolves them again. The controller has to reach the same nodes, so a renamed HUD node must be
// changed here as well.
constexpr const char* LEFT_BACK = "GamePanel/BottomLeftColumn/LeftCannons/LeftFireBack";
constexpr const char* LEFT_ICON = "GamePanel/BottomLeftColumn/LeftCannons/LeftFire/ImageLeftFire";
constexpr const char* RIGHT_BACK = "GamePanel/BottomRightColumn/RightCannons/RightFireBack";
constexpr const char* RIGHT_ICON = "GamePanel/BottomRightColumn/RightCannons/RightFire/ImageRightFire";

// Registers the look of one slot under a resource path. The function fills the root of a new slot,
// so each slot gets its own button, StackCase, image and text. The two children must be called
// Image and Text, since the tests look them up by those names.
void AddSlotTemplate(engine::Resources& resources, const char* path)
{
    resources.RegisterTemplate(path,
                               [](engine::GameObject& root)
                               {
                                   root.AddComponent<engine::Button>();
                                   root.AddComponent<game::StackCase>();
                                   root.GetScene().CreateObject("Image", &root).AddComponent<engine::Image>();
                                   root.GetScene().CreateObject("Text", &root).AddComponent<engine::Text>();
                               });
}

class BonusAndStackControllerTest : public ShipFixture
{
protected:
    void SetUp() override
    {
        ShipFixture::SetUp();
        ExpectErrors("save"); // the sound hub reads a save record that a fresh game has not written
        engine::Resources& resources = Game().GetResources();
        AddSlotTemplate(resources, "UI/BonusPower");
        AddSlotTemplate(resources, "UI/WeaponPower");

        struct Item
        {
            int id;
            game::ConsumableDefinition::ConsumableType type;
            int duration;
        };
        using Type = game::ConsumableDefinition::ConsumableType;
        // The last four powers carry a duration of 4, 3, 5 and 2 seconds. The powers test waits
        // 0.1 s longer than each, for example 3.1 s for BREATH_ID, so a duration changed here
        // needs a changed wait there.
        const Item items[] = {
            {Stack::HELL_FIRE_ID, Type::BulletWeapon, 0}, {Stack::CHAINED_ID, Type::BulletWeapon, 0},
            {Stack::FIREBRAND_ID, Type::BulletWeapon, 0}, {Stack::DRAGON_SHOT_ID, Type::BulletWeapon, 0},
            {Stack::MINES_ID, Type::BulletWeapon, 0},     {Stack::OIL_ID, Type::BulletWeapon, 0},
            {Stack::HAMMER_ID, Type::Power, 0},           {Stack::ARMOR_ID, Type::Power, 0},
            {Stack::HOURGLASS_ID, Type::Power, 4},        {Stack::BREATH_ID, Type::Power, 3},
            {Stack::CHOIRS_ID, Type::Power, 5},           {Stack::DAMAGE_ID, Type::Power, 2}};
        for (const Item& item : items)
        {
            auto def = std::make_shared<game::ConsumableDefinition>(item.id);
            def->type = item.type;
            def->duration = item.duration;
            // The name is built from the id, and the sprite is registered under Bonus/images/ with
            // that same name. Without the registration the checks for a non-null slot or
            // fire-button sprite would have nothing to find.
            def->spriteName = "Item" + std::to_string(item.id);
            Config().consumableDefinitionList.push_back(def);
            resources.RegisterSprite("Bonus/images/" + def->spriteName, std::make_shared<engine::Sprite>());
        }

        // The HUD with its two rows inside the stack panel and the fire buttons.
        engine::GameObject& hudObject = GetScene().CreateObject("HUD");
        hud_ = &hudObject.AddComponent<FakeHud>();
        engine::GameObject& panel = GetScene().CreateObject("StackPanel", &hudObject);
        panel.AddComponent<engine::Animator>();
        hud_->bonusPanel = &GetScene().CreateObject("Bonus", &panel);
        hud_->weaponsPanel = &GetScene().CreateObject("Weapons", &panel);
        for (const char* path : {LEFT_BACK, LEFT_ICON, RIGHT_BACK, RIGHT_ICON})
        {
            engine::GameObject* parent = &hudObject;
            std::string rest = path;
            // Walks one path and creates only the nodes that do not exist yet. LEFT_BACK makes
            // GamePanel, BottomLeftColumn and LeftCannons; LEFT_ICON then reuses these three and
            // adds LeftFire and ImageLeftFire. On the last name find returns npos, substr takes
            // the whole rest, and the loop ends with parent at the leaf, which receives the image.
            for (std::size_t cut = rest.find('/');; cut = rest.find('/'))
            {
                const std::string name = rest.substr(0, cut);
                engine::GameObject* next = parent->FindChild(name);
                parent = next ? next : &GetScene().CreateObject(name, parent);
                if (cut == std::string::npos)
                    break;
                rest = rest.substr(cut + 1);
            }
            parent->AddComponent<engine::Image>();
        }
        GetScene().CreateObject("EventSystem").AddComponent<engine::EventSystem>();
        GetScene().CreateObject(game::SoundPlayerManager::OBJECT_NAME).AddComponent<game::SoundPlayerManager>();

        stack_ = &GetScene().CreateObject("Stack").AddComponent<BonusAndStackController>();
        stack_->bonusPower = "UI/BonusPower";
        stack_->weaponsPower = "UI/WeaponPower";
        stack_->stackPanel = &panel;
        stack_->icoLeftCannons = std::make_shared<engine::Sprite>();
        stack_->icoRightCannons = std::make_shared<engine::Sprite>();
        // Only these three clips are given to the controller, so they are the only item sounds
        // ClipsPlayed can be expected to list. The clip names are what the tests compare.
        stack_->hammerClip = engine::AudioClip::Silence("hammer", 0.5f);
        stack_->choirsClip = engine::AudioClip::Silence("choirs", 0.5f);
        stack_->minesClip = engine::AudioClip::Silence("mines", 0.5f);

        game::UpgradableShipDefinition def = MakeShip(100, 40, 0);
        // Six slots make three power cells and three weapon cells, each with room for three items.
        // The storage below fills one power cell and two weapon cells, so both rows keep an empty
        // cell to check.
        def.itemSlotNumber = 6;
        def.itemStackNumber = 3;
        def.StoragePowerItemList = {{Stack::HAMMER_ID, 2}};
        def.StorageWeaponItemList = {{Stack::MINES_ID, 1}, {Stack::OIL_ID, 3}};
        // shipDef_ and CurrentShipInGame are separate copies. A test can derive another definition
        // from shipDef_ without changing the one the game holds.
        shipDef_ = def;
        Config().CurrentShipInGame = std::make_shared<game::UpgradableShipDefinition>(def);
        ship_ = &AddShip("Ship", def);
        ship_->AddComponent<game::PlayerCannonsManager>();
        // The health controller comes from the ship, so this link can only be made after AddShip.
        // It has to stand before the first Step, in which the controller may already run.
        stack_->healthController = &Health(*ship_);
        Step();
        // Set after the first Step so that it overrides whatever volume was put in place while the
        // scene started.
        Config().SFXVolumeSetting = 1.0f;
    }

    engine::Image& HudImage(const char* path)
    {
        return *hud_->GetObject().FindChild(path)->GetComponent<engine::Image>();
    }
    engine::Animator& PanelAnimator() { return *stack_->stackPanel->GetComponent<engine::Animator>(); }
    // False while the ship has no effect displayer yet. Once there is one, the name must be one of
    // its children with a particle system, because the result of FindChild is used without a
    // check.
    bool EffectShowing(const std::string& name)
    {
        engine::GameObject* fx = Health(*ship_).playerFXDisplayer.Get();
        return fx && fx->FindChild(name)->GetComponent<engine::ParticleSystem>()->IsEmitting();
    }
    // Clip names in the order they were started. Stop calls are left out, so an effect that ends
    // does not add a second entry for its clip.
    std::vector<std::string> ClipsPlayed()
    {
        std::vector<std::string> out;
        for (const engine::AudioCall& call : Game().Service<engine::AudioDevice>().Calls())
            if (call.kind != engine::AudioCallKind::Stop)
                out.push_back(call.clip);
        return out;
    }
    // The twelve cannon flags as left and right pairs, in the order double fire, chained,
    // firebrand, dragon, mines, oil. Mines therefore sit at indexes 8 and 9. Comparing the whole
    // list also proves that no other weapon stayed armed.
    std::vector<bool> Flags() const
    {
        const Stack& s = *stack_;
        return {s.doubleFireLeft, s.doubleFireRight, s.chainedBulletLeft, s.chainedBulletRight,
                s.firebrandLeft,  s.firebrandRight,  s.dragonLeft,        s.dragonRight,
                s.minesLeft,      s.minesRight,      s.oilLeft,           s.oilRight};
    }

    FakeHud* hud_ = nullptr;
    BonusAndStackController* stack_ = nullptr;
    engine::GameObject* ship_ = nullptr;
    game::UpgradableShipDefinition shipDef_;
};

TEST_F(BonusAndStackControllerTest, RowsShowTheStoredItemsAndEmptySlots)
{
    stack_->GetStackCases(shipDef_, *hud_);
    ASSERT_EQ(stack_->bonusButtons.size(), 3u);
    ASSERT_EQ(stack_->weaponsButtons.size(), 3u);
    EXPECT_FALSE(stack_->stackPanel->ActiveSelf());
    EXPECT_FALSE(stack_->isStackDisplayed);

    struct Case
    {
        bool power;
        std::size_t index;
        const char* name;
        int id;
        const char* text;
    };
    // The text is the stored amount over itemStackNumber, so two hammers with a stack of three
    // read 2/3. Id 0 stands for an empty cell, which must have no sprite, a fully transparent
    // image and a button that cannot be used.
    const Case cases[] = {{true, 0, "Bonus00", Stack::HAMMER_ID, "2/3"},
                          {true, 1, "Bonus01", 0, "0/3"},
                          {true, 2, "Bonus02", 0, "0/3"},
                          {false, 0, "Weapon00", Stack::MINES_ID, "1/3"},
                          {false, 1, "Weapon01", Stack::OIL_ID, "3/3"},
                          {false, 2, "Weapon02", 0, "0/3"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine::GameObject* slot = (c.power ? stack_->bonusButtons : stack_->weaponsButtons)[c.index].Get();
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->Name(), c.name);
        EXPECT_EQ(slot->Parent(), c.power ? hud_->bonusPanel.Get() : hud_->weaponsPanel.Get());
        const auto* stackCase = slot->GetComponent<game::StackCase>();
        EXPECT_EQ(stackCase->maxQuantity, 3);
        EXPECT_EQ(stackCase->EntityID, c.id);
        EXPECT_EQ(slot->FindChild("Text")->GetComponent<engine::Text>()->text, c.text);
        const auto* image = slot->FindChild("Image")->GetComponent<engine::Image>();
        EXPECT_FLOAT_EQ(image->color.a, c.id ? 1.0f : 0.0f);
        EXPECT_EQ(image->sprite != nullptr, c.id != 0);
        EXPECT_EQ(slot->GetComponent<engine::Button>()->Interactable(), c.id != 0);
    }

    // Cell 1 holds oil and cell 2 is empty. Both are pressed, but only the oil id may reach the
    // HUD, which shows that an empty cell ignores the press.
    stack_->StackAppear();
    stack_->weaponsButtons[1]->GetComponent<engine::Button>()->Press();
    stack_->weaponsButtons[2]->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(hud_->activated, (std::vector<int>{Stack::OIL_ID}));

    // A rebuild replaces the rows; a one-slot ship has none.
    game::UpgradableShipDefinition small = shipDef_;
    // The slots are shared between two rows, so a single slot leaves neither row with a cell.
    small.itemSlotNumber = 1;
    // Fetched before the rebuild, because GetStackCases empties bonusButtons and the old cell
    // could no longer be reached through it.
    engine::GameObject* old = stack_->bonusButtons[0].Get();
    stack_->GetStackCases(small, *hud_);
    EXPECT_TRUE(old->IsDestroyed());
    EXPECT_TRUE(stack_->bonusButtons.empty());
    EXPECT_TRUE(stack_->weaponsButtons.empty());
}

TEST_F(BonusAndStackControllerTest, PanelAppearsWithFocusAndHidesHalfASecondAfterClosing)
{
    // DisplayStack works as a toggle: the first call opens the panel and the second closes it.
    // Closing clears isStackDisplayed and disables the buttons at once, while the panel object
    // itself stays active for its closing animation.
    stack_->GetStackCases(shipDef_, *hud_);
    stack_->DisplayStack();
    EXPECT_TRUE(stack_->isStackDisplayed);
    EXPECT_TRUE(stack_->stackPanel->ActiveSelf());
    EXPECT_TRUE(PanelAnimator().IsTriggerSet("Appear"));
    auto* events = engine::EventSystem::Current(Game());
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->CurrentSelectedGameObject(), stack_->bonusButtons[0].Get()) << "a power wins the focus";

    stack_->DisplayStack();
    EXPECT_FALSE(stack_->isStackDisplayed);
    EXPECT_TRUE(PanelAnimator().IsTriggerSet("Disappear"));
    EXPECT_FALSE(stack_->bonusButtons[0]->GetComponent<engine::Button>()->IsEnabled());
    // The two waits add up to 0.6 s and so fall on either side of the half second after which the
    // panel is switched off.
    StepSeconds(0.4f);
    EXPECT_TRUE(stack_->stackPanel->ActiveSelf()) << "the panel plays its way out first";
    StepSeconds(0.2f);
    EXPECT_FALSE(stack_->stackPanel->ActiveSelf());
}

TEST_F(BonusAndStackControllerTest, WeaponItemArmsBothSidesAndReplacesTheLastOne)
{
    // Arming CHAINED_ID sets indexes 2 and 3 of Flags. Using MINES_ID next must clear those and
    // set 8 and 9, so a new weapon replaces the old one instead of adding to it.
    stack_->Bonus(Stack::CHAINED_ID, *hud_);
    EXPECT_EQ(Flags(),
              (std::vector<bool>{false, false, true, true, false, false, false, false, false, false, false, false}));
    EXPECT_EQ(HudImage(LEFT_BACK).color, (engine::Color{1.0f, 0.8f, 0.0f, 0.7f}));

    stack_->Bonus(Stack::MINES_ID, *hud_);
    EXPECT_EQ(Flags(),
              (std::vector<bool>{false, false, false, false, false, false, false, false, true, true, false, false}));
    EXPECT_EQ(HudImage(LEFT_BACK).color, (engine::Color{1.0f, 0.5f, 1.0f, 0.7f}));
    EXPECT_EQ(HudImage(RIGHT_BACK).color, (engine::Color{1.0f, 0.5f, 1.0f, 0.7f}));
    EXPECT_NE(HudImage(LEFT_ICON).sprite, nullptr);
    EXPECT_EQ(HudImage(LEFT_ICON).sprite, HudImage(RIGHT_ICON).sprite);
    EXPECT_EQ(ClipsPlayed(), (std::vector<std::string>{"mines"})) << "the chained clip is not set in this scene";
    Step();
    EXPECT_TRUE(EffectShowing("Mines"));

    // Only the named side goes back to its normal colour and icon. The right side must keep the
    // colour of the mines, so the two sides have to be reset separately.
    stack_->ReturnToNormalCannons("Left", *hud_);
    EXPECT_EQ(HudImage(LEFT_BACK).color, (engine::Color{0.0f, 0.6f, 1.0f, 0.7f}));
    EXPECT_EQ(HudImage(LEFT_ICON).sprite, stack_->icoLeftCannons);
    EXPECT_EQ(HudImage(RIGHT_BACK).color, (engine::Color{1.0f, 0.5f, 1.0f, 0.7f}));
}

TEST_F(BonusAndStackControllerTest, PowersActAndTheirEndsRestoreTheExactValues)
{
    // The powers run one after another on the same ship, and each timed one is stepped past its
    // end before the next begins. Keep that order of use and wait, or two effects overlap and the
    // restored values no longer show which of them was undone.
    game::HealthController& health = Health(*ship_);
    auto* cannons = ship_->GetComponent<game::PlayerCannonsManager>();
    auto& loader = GetScene().CreateObject("RepairLoader").AddComponent<engine::Slider>();
    health.repairLoader = &loader;
    loader.SetMaxValue(4.0f);
    game::PlayerCannonsManager::SetGenericCoolDownForShoooting(3.0f);

    // Using an item cancels a charge.
    cannons->timePressedL = 1.2f;
    health.Health = 30;
    stack_->Bonus(Stack::HAMMER_ID, *hud_);
    EXPECT_EQ(cannons->timePressedL, 0.0f);
    StepSeconds(5.5f);
    EXPECT_EQ(health.Health, 100);

    health.Armor = 0;
    stack_->Bonus(Stack::ARMOR_ID, *hud_);
    EXPECT_EQ(health.Armor, 40);

    // The speed is read before the item is used, so the check holds for whatever speed the ship
    // starts with. The end must give back exactly this value.
    const float speed = health.CurrentSpeed;
    stack_->Bonus(Stack::BREATH_ID, *hud_);
    Step();
    EXPECT_FLOAT_EQ(health.CurrentSpeed, speed + 3.0f);
    StepSeconds(3.1f);
    EXPECT_FLOAT_EQ(health.CurrentSpeed, speed);

    // HOURGLASS_ID halves two values together: the cool-down goes from 3 to 1.5 and the loader's
    // maximum from 4 to 2. Both must return after its 4 s, or the repair bar and the reload would
    // stay shortened.
    stack_->Bonus(Stack::HOURGLASS_ID, *hud_);
    EXPECT_FLOAT_EQ(game::PlayerCannonsManager::GenericCoolDownForShoooting(), 1.5f);
    EXPECT_FLOAT_EQ(loader.MaxValue(), 2.0f);
    Step();
    EXPECT_TRUE(EffectShowing("HolyHourglass"));
    StepSeconds(4.1f);
    EXPECT_FLOAT_EQ(game::PlayerCannonsManager::GenericCoolDownForShoooting(), 3.0f);
    EXPECT_FLOAT_EQ(loader.MaxValue(), 4.0f);
    EXPECT_FALSE(EffectShowing("HolyHourglass")) << "a timed effect stops with its item";

    // The maximum rises from 100 to 150 for 5 s. Afterwards the health must be 100 as well, so
    // nothing above the normal maximum is left over.
    stack_->Bonus(Stack::CHOIRS_ID, *hud_);
    EXPECT_EQ(health.MaxHealth, 150);
    StepSeconds(5.1f);
    EXPECT_EQ(health.MaxHealth, 100);
    EXPECT_EQ(health.Health, 100);

    stack_->Bonus(Stack::DAMAGE_ID, *hud_);
    EXPECT_EQ(Controller(*ship_).boostStarts, 1);
    StepSeconds(2.1f);
    EXPECT_EQ(Controller(*ship_).boostEnds, 1);

    EXPECT_EQ(ClipsPlayed(), (std::vector<std::string>{"hammer", "choirs"}));
    EXPECT_EQ(Controller(*ship_).uploads, 0) << "a gold run keeps its items on this machine";
}

TEST_F(BonusAndStackControllerTest, StorageIsUploadedOnlyOnlineOrInFreeSailing)
{
    struct Case
    {
        game::GameMode mode;
        game::SoloMode solo;
        int uploads;
    };
    // The last row keeps GoldenRun as the solo mode but plays online, and still expects an upload.
    // Online play therefore counts whatever solo mode happens to be set.
    const Case cases[] = {{game::GameMode::SoloMode, game::SoloMode::GoldenRun, 0},
                          {game::GameMode::SoloMode, game::SoloMode::Challenge, 0},
                          {game::GameMode::SoloMode, game::SoloMode::FreeMode, 1},
                          {game::GameMode::OnlineMode, game::SoloMode::GoldenRun, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.solo));
        // The fake controller adds up its uploads, so the count starts from zero for each row.
        Controller(*ship_).uploads = 0;
        game::GameSettings::Of(Game()).GameMode = c.mode;
        game::GameSettings::Of(Game()).SoloMode = c.solo;
        stack_->Bonus(Stack::ARMOR_ID, *hud_);
        EXPECT_EQ(Controller(*ship_).uploads, c.uploads);
    }
}

TEST_F(BonusAndStackControllerTest, UsedItemClosesAnOpenPanelOnly)
{
    // The first Bonus call comes while the panel is closed. Because DisplayStack toggles, calling
    // it without looking at isStackDisplayed would open the panel here.
    stack_->GetStackCases(shipDef_, *hud_);
    stack_->Bonus(Stack::ARMOR_ID, *hud_);
    EXPECT_FALSE(stack_->isStackDisplayed) << "an item used with the panel closed does not open it";
    stack_->DisplayStack();
    stack_->Bonus(Stack::ARMOR_ID, *hud_);
    EXPECT_FALSE(stack_->isStackDisplayed);
}

TEST_F(BonusAndStackControllerTest, UnknownItemIsRefusedQuietly)
{
    // The id is not in the catalogue filled by SetUp. The call must leave one warning and arm
    // nothing, so all twelve flags stay false.
    stack_->Bonus(123456789, *hud_);
    EXPECT_EQ(Logs().Count(engine::LogLevel::Warning, "stack", "unknown consumable"), 1u);
    EXPECT_EQ(Flags(), std::vector<bool>(12, false));
}

} // namespace
} // namespace core_tests
