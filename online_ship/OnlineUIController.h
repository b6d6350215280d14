#pragma once
// The match HUD on "CanvasHUDOnline": its panels, buttons, texts and bars, held for the match
// manager and the scoring, which show, hide and fill them. Any of them may be missing.
#include "engine/Component.h"
#include "engine/Handle.h"

#include <string>

namespace engine
{
class GameObject;
class Slider;
class Text;
} // namespace engine

namespace game
{

class OnlineUIController final : public engine::Component
{
public:
    static constexpr const char* OBJECT_NAME = "CanvasHUDOnline";

    // Shows or hides a panel when it exists.
    static void Show(const engine::Handle<engine::GameObject>& panel, bool on);
    static bool Shown(const engine::Handle<engine::GameObject>& panel);
    static void SetText(const engine::Handle<engine::Text>& text, const std::string& value);

    // The boards show their panel; the rows are kept by the scoring.
    void DisplayAndUpdateUniqueScoreList();
    void DisplayAndUpdateTeamsScoreList();

    // ---- panels
    engine::Handle<engine::GameObject> infoModePanel;
    engine::Handle<engine::GameObject> FFAInfos;
    engine::Handle<engine::GameObject> GoldenRunInfos;
    engine::Handle<engine::GameObject> TDMInfos;
    engine::Handle<engine::GameObject> btn_FFAInfos;
    engine::Handle<engine::GameObject> btn_GoldenRunInfos;
    engine::Handle<engine::GameObject> btn_TDMInfos;
    engine::Handle<engine::GameObject> spawnPanel;
    engine::Handle<engine::GameObject> pausePanel;
    engine::Handle<engine::GameObject> gamePanel;
    engine::Handle<engine::GameObject> shipsPanel;
    engine::Handle<engine::GameObject> confirmPanel;
    engine::Handle<engine::GameObject> victoryPanel;
    engine::Handle<engine::GameObject> respawnUI;
    engine::Handle<engine::GameObject> chatPanel;
    engine::Handle<engine::GameObject> EndGamePanel;
    engine::Handle<engine::GameObject> scorePanel;
    engine::Handle<engine::GameObject> teamScoreboardPanel;
    engine::Handle<engine::GameObject> VictoryRoadPanel;
    // ---- buttons
    engine::Handle<engine::GameObject> shopBtn;
    engine::Handle<engine::GameObject> ownedShopBtn;
    engine::Handle<engine::GameObject> buyBtn;
    engine::Handle<engine::GameObject> spawnBtn;
    engine::Handle<engine::GameObject> reSpawnBtn;
    engine::Handle<engine::GameObject> leaveBtn;
    engine::Handle<engine::GameObject> restartGameBtn;
    engine::Handle<engine::GameObject> restartGameAndRandMapBtn;
    // ---- texts and bars
    engine::Handle<engine::Text> spawnTimer;
    engine::Handle<engine::Text> scoreboardTitle;
    engine::Handle<engine::Text> victoryText;
    engine::Handle<engine::Slider> canvasHealthSlider;
    engine::Handle<engine::Text> healthValue;
    engine::Handle<engine::Slider> canvasArmorSlider;
    engine::Handle<engine::Text> armorValue;

    bool isScoreDisplayed = false;
    // The map's culling buffer; a plain object until the world's buffer exists.
    engine::Handle<engine::GameObject> bufferObject;
};

} // namespace game
