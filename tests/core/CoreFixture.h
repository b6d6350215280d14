/*
 * Prepares a game instance for tests that call configuration and catalogue code directly, without
 * building scenes first. SetUp opens a scope on the game and registers the texts; TearDown closes
 * the scope before the base fixture takes the game down. The two catalogue helpers are not called
 * by SetUp, so the catalogue gets their entries only in tests that ask for them.
 */
#pragma once
// A headless game instance made current for the whole test, with small English and French
// tables, so configuration, catalogue and save code can be called directly.
#include "core/ConsumableDefinition.h"
#include "core/GameConfigurationManager.h"
#include "core/ShipDefinition.h"
#include "engine/core/GameInstance.h"
#include "engine/services/Resources.h"
#include "tests/support/HeadlessFixture.h"

#include <memory>
#include <optional>

namespace core_tests
{

inline void RegisterTestTexts(engine::GameInstance& game)
{
    // The French table leaves out Stack and both BoatCorvette01 keys, so a test can look up a text
    // that exists only in English. The keys that begin with a dot are what a lookup with an empty
    // keyword in front would ask for.
    game.GetResources().RegisterText("localisation/en.json", R"json({
        "Repair": "Repair", "Stack": "Stack",
        "BoatCorvette01.Name": "Corvette", "BoatCorvette01.Description": "A light corvette",
        "BoatTest.Name": "Test ship", "BoatTest.Description": "Built for tests",
        ".Name": "(no name)", ".Description": "(no description)"})json");
    game.GetResources().RegisterText("localisation/fr.json", R"json({
        "Repair": "Réparer", "BoatTest.Name": "Navire d'essai", "BoatTest.Description": "Fait pour les tests"})json");
}

class CoreFixture : public testing_support::HeadlessFixture
{
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        scope_.emplace(Game());
        RegisterTestTexts(Game());
    }
    void TearDown() override
    {
        // The scope refers to the game, so it has to end before the base TearDown.
        scope_.reset();
        HeadlessFixture::TearDown();
    }

    game::GameConfigurationManager& Config() { return game::GameConfigurationManager::Of(Game()); }

    // The consumable catalogue of the item table: six weapons 100101101..106, six powers 100101201..206.
    void FillConsumables()
    {
        // Weapons and powers are added in turn: 100101101, 100101201, 100101102 and so on. Each
        // call appends, so a second call would leave every id in the list twice.
        for (int k = 1; k <= 6; ++k)
        {
            auto weapon = std::make_shared<game::ConsumableDefinition>(100101100 + k);
            weapon->type = game::ConsumableDefinition::ConsumableType::BulletWeapon;
            Config().consumableDefinitionList.push_back(weapon);
            auto power = std::make_shared<game::ConsumableDefinition>(100101200 + k);
            power->type = game::ConsumableDefinition::ConsumableType::Power;
            Config().consumableDefinitionList.push_back(power);
        }
    }

    // The catalogue ship of the worked example: hull 200, armour 100, speed 3.5, turn 90, reload
    // 3 s, repair 6 s, stack 1, cannons 6.
    std::shared_ptr<game::ShipDefinition> AddExampleShip(int id = 100100301, int slots = 4, int tier = 1)
    {
        // The returned pointer and the catalogue entry are the same object, so changes made by a
        // test show up in the catalogue. Give a different id when adding a second ship.
        auto ship = std::make_shared<game::ShipDefinition>(id);
        ship->entityKeyword = "BoatTest";
        ship->spriteName = "Pirate_Test_01";
        ship->ShipPhysicDefine(200, 250, 100, 120, 1.5f, 3.5f, 90);
        ship->shield = 40;
        ship->speedForDisplay = 100.0f;
        ship->ShipWeaponAndStackDefinition(150.0f, 6, 3.0f, 6.0f, slots, 1, 60000);
        ship->reloadSpeedForDisplay = 100.0f;
        ship->repairSpeedForDisplay = 50.0f;
        ship->tierNumber = tier;
        ship->bulletDamage = 20;
        ship->bulletSpeed = 10;
        ship->repairCapacity = 20;
        ship->type = game::ShipDefinition::ShipType::Corvette;
        ship->userType = game::ShipDefinition::UserTypeAvailable::Player;
        Config().shipDefinitionList.push_back(ship);
        return ship;
    }

private:
    // Optional because the scope needs the game, which is ready only after the base SetUp has run.
    std::optional<engine::GameInstance::Scope> scope_;
};

} // namespace core_tests
