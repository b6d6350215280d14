#pragma once
// The HUD widgets the player's ship drives: fire, repair, anchor, pause, map and stack buttons,
// the loaders, the hull gauges, and in the gold run the banker's, shop's and gain panels. The
// scene fills it from the HUD it built (PlayerController::SetHud); a ship whose scene did not
// finds them by their names when it is created.
#include "engine/core/Handle.h"

namespace engine
{
class Button;
class GameObject;
class Scene;
class Slider;
class Text;
} // namespace engine

namespace game
{

struct PlayerHud
{
    engine::Handle<engine::Button> leftCannon;
    engine::Handle<engine::Button> rightCannon;
    engine::Handle<engine::Button> repairBtn;
    engine::Handle<engine::Button> pauseBtn;
    engine::Handle<engine::Button> mapBtn;
    engine::Handle<engine::Button> stackBtn;
    engine::Handle<engine::Button> anchorBtn;
    engine::Handle<engine::Slider> leftLoader;
    engine::Handle<engine::Slider> rightLoader;
    engine::Handle<engine::Slider> anchorLoader;
    engine::Handle<engine::Slider> grosseBerthaLoader;
    engine::Handle<engine::Slider> repairLoader;
    engine::Handle<engine::Slider> healthSlider;
    engine::Handle<engine::Slider> armorSlider;
    engine::Handle<engine::Text> healthValue;
    engine::Handle<engine::Text> armorValue;
    engine::Handle<engine::GameObject> grosseBerthaButton;
    engine::Handle<engine::GameObject> simpleTriggers;
    engine::Handle<engine::GameObject> doubleTriggers;
    engine::Handle<engine::GameObject> moneyPanel;     // gold run
    engine::Handle<engine::GameObject> shopPanel;      // gold run
    engine::Handle<engine::GameObject> shopEnterPanel; // gold run
    engine::Handle<engine::GameObject> goldAnim;       // gold run: animator "Gold" and its text

    // The widgets of the scene's HUD by their names, shown or hidden; the gold run's panels only
    // when asked. Missing ones stay empty.
    static PlayerHud Find(engine::Scene& scene, bool goldRun);
};

} // namespace game
