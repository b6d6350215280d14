#pragma once
// What the three solo scenes share: the player's ship with its cannons and weapon templates, the
// audio hub, the HUD canvas with its pause, options, language and end screens, the camera rig,
// the leaderboard manager, and the placeholder sea art (coasts, rocks, waves).
#include "engine/core/MapLoader.h"
#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class GameInstance;
class GameObject;
class Scene;
class Text;
} // namespace engine

namespace game
{

struct SoloShipDef
{
    engine::Vec2 at{0.0f, 0.0f};
    float rotation = 0.0f; // degrees counter-clockwise; 0 has the bow to +y
    int merchantPrime = 0; // gold a treasure chest pays before the multiplier
};

// The templates every solo scene uses (balls, shell, mine, slick, pointer, markers, pop-ups).
// Registered once per instance.
void RegisterSoloTemplates(engine::GameInstance& instance);

// The body of a pop-up template: "Upgrade", and "Damages" with its "DamagesText" and gold
// "DamagesArrow", shown by the "Event" trigger. Returns the damages text for the caller to style.
engine::Text& BuildSoloPopup(engine::GameObject& root);

// Call inside a scene batch. The ship is tagged "Player".
engine::GameObject& BuildSoloShip(engine::Scene& scene, const SoloShipDef& def);
// "AUDIO_SOURCES" with its sound hub and generated clips, and "SoundManager" for positional hits.
void BuildSoloAudio(engine::Scene& scene, bool goldRun);
// "SoundManager" alone: the positional hit sounds with their generated clips, and the player loop
// source "Player_Source" when the scene has none. The online match uses it for the ships' sounds.
void BuildPositionalSounds(engine::Scene& scene);
// The HUD canvas "Canvas" (tagged so) with the HUD's widgets from "ui/solo_hud.json".
engine::GameObject& BuildSoloCanvas(engine::Scene& scene);
// The HUD's behaviour on that canvas: the layout fit, the controller with its pause, options,
// language and end screens (from their UI files, wired to it), and the item stack.
engine::GameObject& BuildSoloHud(engine::Scene& scene, engine::GameObject& canvas);
// Wires the HUD buttons to the ship; call after both exist.
void WireSoloHud(engine::Scene& scene, engine::GameObject& canvas, engine::GameObject& ship);
// "Main Camera" with its rig "CM vcam1" following "CameraTargetGroup" around the ship.
void BuildSoloCamera(engine::Scene& scene, engine::GameObject& ship, float minOrtho, float maxOrtho);
// "LeaderboardManager" and the map root of the mode.
void BuildSoloServices(engine::Scene& scene, const std::string& mapName);
// The player's side of a solo scene with no gold-run economy, inside a batch: "MouseTarget", the
// audio, the services, a new HUD canvas and the ship wired to it. Returns the ship.
engine::GameObject& BuildSoloPlayer(engine::Scene& scene, const std::string& mapName, const SoloShipDef& ship);
// The mode's goal (a localisation key) under the run timer for the first seconds of the run.
void BuildSoloGoal(engine::Scene& scene, const char* key);
// After the batch: the camera starts on the ship instead of gliding to it.
void SnapSoloCamera(engine::Scene& scene);

// The map file of a solo scene, placed; empty (with an error logged naming the file and the place
// in it) when it does not load, and the scene then builds nothing more.
std::optional<engine::MapInfo> LoadSoloMap(engine::Scene& scene, std::string_view path);
// Reads and checks the UI files of the solo HUD and its screens (and the gold run's own); false,
// with an error naming the file and the place in it, when one does not read. The scene then
// builds nothing.
bool CheckSoloScreens(engine::Scene& scene, bool goldRun);
// Wave crests scattered at random over an area: "from", "to" (corners), "count".
constexpr const char* SOLO_WAVES_TEMPLATE = "Solo/Waves";

// Placeholder sea art.
std::vector<engine::Vec2> SoloScaled(const std::vector<engine::Vec2>& points, float factor);
// A closed wobbly outline round the origin, `points` corners; the same phase gives the same shape.
std::vector<engine::Vec2> SoloBlob(engine::Vec2 radii, int points, float wobble, float phase);
// A "Land"-tagged island with shallows, beach (its edge collider), grass; returned to add to it.
engine::GameObject& SoloCoast(engine::Scene& scene, const std::string& name, engine::Vec2 at,
                              const std::vector<engine::Vec2>& outline);
void SoloRock(engine::Scene& scene, engine::Vec2 at, float radius);
void SoloWaves(engine::Scene& scene, engine::Vec2 from, engine::Vec2 to, int count);

} // namespace game
