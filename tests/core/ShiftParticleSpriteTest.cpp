/*
 * Checks how a ship-death effect picks its wreck and scales its crew particles, and how an effect
 * not meant for ships picks only a material. Wreck builds the effect object with its children and
 * fills in the component's fields without running a frame. A test can therefore still change those
 * fields, and the component acts on them during the first Step.
 */
#include "core/ShiftParticleSprite.h"

#include "engine/render/ParticleSystem.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

namespace
{

using game::ShipDefinition;

class ShiftParticleSpriteTest : public testing_support::HeadlessFixture
{
protected:
    // The crew starts with 8 particles at a rate of 8, the base that the expected counts are
    // measured against. The variants are children of the effect, in the order given.
    game::ShiftParticleSprite& Wreck(ShipDefinition::ShipType type, const std::vector<std::string>& variants)
    {
        engine::GameObject& effect = GetScene().CreateObject("ShipDeath");
        auto& particles = effect.AddComponent<engine::ParticleSystem>();
        particles.playOnAwake = false;
        engine::GameObject& generic = GetScene().CreateObject("GenericWreck", &effect);
        engine::GameObject& crew = GetScene().CreateObject("Sailors", &effect);
        auto& sailors = crew.AddComponent<engine::ParticleSystem>();
        sailors.maxParticles = 8;
        sailors.emissionRateOverTime = 8.0f;
        auto& shift = effect.AddComponent<game::ShiftParticleSprite>();
        shift.forShips = true;
        shift.ShipType = type;
        shift.genericShipDeath = &generic;
        shift.sailors = &crew;
        for (const std::string& name : variants)
            shift.shipsObjects.emplace_back(&GetScene().CreateObject(name, &effect));
        return shift;
    }
    static int ActiveVariants(const game::ShiftParticleSprite& shift)
    {
        // Counts variants that still exist and are switched on; an empty reference is skipped.
        int n = 0;
        for (const auto& v : shift.shipsObjects)
            n += v && v->ActiveSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(ShiftParticleSpriteTest, WreckMatchesTheHullClassElseTheGenericOne)
{
    struct Case
    {
        ShipDefinition::ShipType type;
        std::vector<std::string> variants;
        std::size_t kept;
        bool generic;
        int sailors;
    };
    const std::vector<std::string> mixed = {"Wreck_Sloop_A", "Wreck_Corvette", "Wreck_Sloop_B"};
    // From the base of 8, a sloop halves the crew to 4, a corvette keeps 8 and a galleon doubles
    // it to 16. A galleon without a matching variant shows the generic wreck and stays at 8.
    const Case cases[] = {
        {ShipDefinition::ShipType::Sloop, mixed, 2, false, 4},
        {ShipDefinition::ShipType::Corvette, mixed, 1, false, 8},
        {ShipDefinition::ShipType::Galleon, mixed, 0, true, 8},
        {ShipDefinition::ShipType::Galleon, {"Wreck_Galleon"}, 1, false, 16},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.type));
        game::ShiftParticleSprite& shift = Wreck(c.type, c.variants);
        std::vector<engine::GameObject*> all;
        for (const auto& v : shift.shipsObjects)
            all.push_back(v.Get());
        Step();
        EXPECT_EQ(shift.shipsObjects.size(), c.kept);
        // Kept and shown are different things: both sloop wrecks stay in the list, but only one of
        // them is active.
        EXPECT_EQ(ActiveVariants(shift), c.kept ? 1 : 0);
        EXPECT_EQ(shift.genericShipDeath->ActiveSelf(), c.generic);
        for (const auto& v : shift.shipsObjects)
            EXPECT_NE(v->Name().find(c.type == ShipDefinition::ShipType::Sloop      ? "Sloop"
                                     : c.type == ShipDefinition::ShipType::Corvette ? "Corvette"
                                                                                    : "Galleon"),
                      std::string::npos);
        const auto* sailors = shift.sailors->GetComponent<engine::ParticleSystem>();
        EXPECT_EQ(sailors->maxParticles, c.sailors);
        EXPECT_FLOAT_EQ(sailors->emissionRateOverTime, static_cast<float>(c.sailors));
        // Removes this case's effect, and the Step after it lets the removal take place before the
        // next case builds objects with the same names.
        GetScene().Destroy(shift.GetObject());
        Step();
    }
}

TEST_F(ShiftParticleSpriteTest, RandomMaterialAndNothingElseForOtherEffects)
{
    game::ShiftParticleSprite& shift = Wreck(ShipDefinition::ShipType::Sloop, {"Wreck_Sloop_A"});
    // Wreck set this to true; turning it off before the first Step selects the material branch, so
    // a matching sloop variant no longer matters.
    shift.forShips = false;
    shift.hasMaterials = true;
    shift.materials = {std::make_shared<engine::Sprite>(), std::make_shared<engine::Sprite>()};
    Step();
    const auto chosen = shift.GetComponent<engine::ParticleSystem>()->material;
    // The choice is random, so either sprite is accepted.
    EXPECT_TRUE(chosen == shift.materials[0] || chosen == shift.materials[1]);
    EXPECT_TRUE(shift.genericShipDeath->ActiveSelf()) << "an impact effect keeps its children as they are";
    EXPECT_EQ(shift.sailors->GetComponent<engine::ParticleSystem>()->maxParticles, 8);
}

} // namespace
