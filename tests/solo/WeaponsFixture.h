#pragma once
// The small solo sea with the weapons loaded: ball, long shot, chained, dragon and firebrand
// templates, the mortar shell, pointer and range display, mines and slicks, the "SoundManager"
// hub, the item stack on the canvas, and static hulks to shoot at.
#include "core/BonusAndStackController.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Layers.h"
#include "tests/solo/SoloSceneFixture.h"

#include <string>

namespace solo_testing
{

constexpr const char* BALL_TEMPLATE = "Tests/Ball";
constexpr const char* LONG_BALL_TEMPLATE = "Tests/LongBall";
constexpr const char* CHAINED_TEMPLATE = "Tests/ChainedBall";
constexpr const char* DRAGON_TEMPLATE = "Tests/DragonShot";
constexpr const char* FIREBRAND_TEMPLATE = "Tests/Firebrand";
constexpr const char* SHELL_TEMPLATE = "Tests/Shell";
constexpr const char* MINE_TEMPLATE = "Tests/Mine";
constexpr const char* OIL_TEMPLATE = "Tests/Oil";
constexpr const char* POINTER_TEMPLATE = "Tests/Pointer";
constexpr const char* RANGE_TEMPLATE = "Tests/RangeDisplay";
constexpr const char* MISS_WATER_CLIP = "miss-water";
constexpr const char* MISS_LAND_CLIP = "miss-land";
constexpr const char* MISS_CITY_CLIP = "miss-city";
constexpr const char* BOAT_HIT_CLIP = "hit-boat";
constexpr const char* ROCK_HIT_CLIP = "hit-rock";
constexpr const char* SHELL_BLAST_CLIP = "shell-blast";
constexpr const char* MINE_BLAST_CLIP = "mine-blast";
constexpr const char* OIL_FIRE_CLIP = "oil-fire";
constexpr float SHELL_RANGE = 20.0f;
constexpr engine::Color BALL_COLOR{1.0f, 0.5f, 0.0f, 1.0f};

struct HulkDef
{
    engine::Vec2 at{};
    int layer = engine::layer::Ennemy;
    std::string tag{};
    int health = 100;
    int armor = 50;
    engine::Vec2 size{1.0f, 4.0f};
};

class WeaponsFixture : public SoloSceneFixture
{
protected:
    // The solo sea, then the weapons on top of it.
    void BuildWeapons(SoloSceneDef def = {});

    // A still hull with its own live state (bots and merchants stand in here).
    game::HealthController& AddHulk(const HulkDef& def);
    // A solid block of the default layer with a tag ("Rock", "Land", "City", "Water").
    engine::GameObject& AddBlock(engine::Vec2 centre, engine::Vec2 size, const std::string& tag);
    game::BonusAndStackController& Stack() { return *stack_.Get(); }

    // Holds a fire key for a frame and lets it go: a short press fires a plain broadside.
    void TapFireKey(bool left);
    // Lets the sides reload fully.
    void Reload();

    engine::AudioDevice& Audio() { return Game().Service<engine::AudioDevice>(); }
    // One-shots and plays of the clip recorded so far.
    int SoundCount(const std::string& clip);
    int Count(const char* templatePath);

private:
    engine::Handle<game::BonusAndStackController> stack_;
};

} // namespace solo_testing
