#pragma once
// The names of the solo scenes, spelled once for the scene builders, the components that ask which
// scene runs, and the tests.
namespace game::named::scene
{

constexpr const char* GOLDEN_RUN = "GoldenRun";
constexpr const char* LEGENDARY_CHALLENGE = "LegendaryChallenge";
constexpr const char* FREE_MODE = "FreeMode";

} // namespace game::named::scene
