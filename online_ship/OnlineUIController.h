#pragma once
// The match HUD on "CanvasHUDOnline": its panels, buttons, texts and bars, held for the match
// manager and the scoring, which show, hide and fill them, and the respawn ship shop. Any of its
// widgets may be missing. It takes the player's buttons while the shop is in front.
#include "core/UIController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "input/InputManagerListenerInterface.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class AudioSource;
class Button;
class Camera;
class GameObject;
class Slider;
class Text;
class Toggle;
class VirtualCamera;
} // namespace engine

namespace game
{

class FPSDisplay;
class ShipDefinition;
class UpgradableShipDefinition;

// One player's line on a board, as the scoring ranks them.
struct ScoreLine
{
    std::string playerId;
    std::string nickName;
    int kills = 0;
    int deaths = 0;
    int ping = 0;
    int gold = 0;
    int goldInBank = 0;
    int team = 0;
};

class OnlineUIController final : public UIController, public InputManagerListenerInterface
{
public:
    static constexpr const char* OBJECT_NAME = "CanvasHUDOnline";
    // The ship buttons of the shop's grid (registered by the match scene).
    static constexpr const char* RENT_BUTTON_TEMPLATE = "Store_ShipRent";
    static constexpr const char* OWNED_BUTTON_TEMPLATE = "Store_ShipBought";
    // Rows of the boards: 16 on the single board, 8 a side on the team board.
    static constexpr int SCORE_ROWS = 16;
    static constexpr int TEAM_ROWS = 8;
    // Fills the boards' row places with rows of these templates (the single board's and the
    // team board's); rows already there are kept.
    void MakeScoreRows(const std::string& rowTemplate, const std::string& teamRowTemplate);

    // Shows or hides a panel when it exists.
    static void Show(const engine::Handle<engine::GameObject>& panel, bool on);
    static bool Shown(const engine::Handle<engine::GameObject>& panel);
    static void SetText(const engine::Handle<engine::Text>& text, const std::string& value);

    // The boards: every row hidden, then the players of the scoring's list, in its order, take
    // the next rows (named by their ids, so the stats broadcast updates them); players beyond the
    // rows are not listed. The team board splits them by team. Each shows its panel.
    void DisplayAndUpdateUniqueScoreList();
    void DisplayAndUpdateTeamsScoreList();
    // The board rows' DisplayStats, in scene order: the single board's, or one team's (1, else 2).
    std::vector<engine::GameObject*> ScoreRows() const;
    std::vector<engine::GameObject*> TeamRows(int team) const;

    // The ping each frame; on the master the local ship's gold texts each frame (other clients
    // get them at each stats broadcast).
    void OnUpdate(float dt) override;
    // The follow camera takes the in-game framing limits of the configuration (its own when the
    // tables have none).
    void OnStart() override;

    // ---- overlays: the pause closes the board and the minimap; the board and the minimap close
    // each other. The match keeps running under all of them.
    void GoToPause();
    void ReturnToGame();
    void DisplayScore();
    void DisplayMinimapCamera();
    // The pause's sliders: each sets its sources at once; the effects and voices sliders play
    // their sample at most once every SAMPLE_EVERY seconds. The volumes are saved on leaving the pause.
    void MusicVolume();
    void EffectsVolume();
    void VoicesVolume();
    static constexpr float SAMPLE_EVERY = 2.0f;
    // The frame-rate counter shows exactly while the pause's toggle is on.
    void DisplayFPSCounter();
    // State 1: the normal framing from camDistance up to the in-game maximum; 0: fixed at camDistance.
    void ChangeCameraZoom(int state, float camDistance);
    // State 0 removes, 1 adds the first `number` named layers to the main camera's culling mask.
    void ChangeCameraCulling(int state, int number, std::span<const std::string_view> layerNames);
    // The item stack: only in play, through the canvas's stack controller (none: nothing).
    void DisplayStack();
    // A stack slot used: one item taken from the sailed ship's storage, applied, slots rebuilt.
    void ActivateBonus(int entityID) override;
    // The HUD's anchor, repair and mortar buttons forward to the local ship.
    void RepairShip();
    void Anchorage();
    void GrosseBertha();

    // ---- input while the shop or the spawn panel is in front (the HUD is then the listener)
    bool IsMenu() override { return false; }
    bool IsPlayerMoveAvailable() override { return false; }
    bool IsAnyButtonActionAvailable() override;
    void FireOneButtonUp() override;
    void FireTwoButtonUp() override;
    void PowerStackButtonUp() override;
    void OptionsButtonUp() override;
    void JoysticTop() override {}
    void JoysticBottom() override {}
    void JoysticVerticallNeutral() override {}
    void FireOneButtonDown() override {}
    void FireTwoButtonDown() override {}
    void JoysticLeft() override {}
    void JoysticRight() override {}
    void JoysticHorizontalNeutral() override {}
    void ClickOnScreen() override {}
    void RepairButtonUp() override {}
    void MiniMapButtonUp() override {}
    void StopButtonUp() override {}
    void SelectPadButtonUp() override {}

    // ---- the respawn ship shop: "Rent" (match gold, priced by the master's scoring) or "Owned"
    void DisplayShopType(const std::string& shopType);
    void DisplayShopForReSpawn();
    void SwitchToCategory(int number);
    void SwitchToPreviousPage();
    void SwitchToNextPage();
    // The chosen category button (1 to 3) looks highlighted, the two others disabled.
    void GetTexture(int number);
    void SwitchToSmallShipList();
    void SwitchToMediumShipList();
    void SwitchToLargeShipList();
    // The grid of ship buttons for the ships of shipList, in the category ("Small", "Medium",
    // "Large"); the ship in use is shown when it is there.
    void SetBoatList(const std::string& categoryName);
    void ResetBoatList();
    void ResetImageIconsShip();
    // Nothing for no ship.
    void DisplayShipInformation(std::shared_ptr<UpgradableShipDefinition> definition);
    // The owned ship's stored items in the slots "Weapon0k" and "Bonus0k" under stacks.
    void LoadShipStackAvailable(engine::GameObject* stacks, const UpgradableShipDefinition& ship);
    // A button's price (rent) or condition (owned).
    void GetShipValues(const UpgradableShipDefinition& ship, engine::GameObject& shipObject);
    void GetMaxValueSliders();
    // Opens the confirm panel for the displayed ship.
    void BuyShip();
    // The confirm panel, only for a ship the purse covers.
    void BuyShipForReSpawn();
    void ConfirmBuyShip();
    void CancelBuyShip();
    void BackFromShop();
    void SelectIcon() {}
    void DeselectIcons() {}
    // Shows the next (1) or previous (-1) ship of the open list, wrapping.
    void StepShip(int delta);
    // What a rent costs now: its price while locked in this match, else 0.
    static int RentPrice(const UpgradableShipDefinition& ship);
    // The grid content's height for n ships on `columns` columns.
    static float GridHeight(int shipCount, int columns, float cellHeight, float spacing);

    // Set by the match: the scoring's players in its order, and how a board row shows one of
    // them with the gold given.
    std::function<std::vector<ScoreLine>()> scoreLines;
    std::function<void(engine::GameObject& row, const ScoreLine& line, int gold)> fillScoreRow;
    // Set by the match: the gold the local player may spend (0 without stats), the respawn
    // countdown's seconds left, and what to do when the shop closes during a countdown.
    std::function<int()> spendableGold;
    std::function<float()> respawnTimeLeft;
    std::function<void()> onCountdownResumed;

    std::string storeType = "Rent";
    std::string category = "Medium";
    int CurrentCategoryIndex = 1;
    int CurrentCategoryMaxIndex = 3;
    bool shipSelected = false;
    bool shipReady = false;
    bool listReady = false;
    std::vector<std::shared_ptr<UpgradableShipDefinition>> shipList;
    std::shared_ptr<UpgradableShipDefinition> displayedShip;
    engine::Handle<engine::GameObject> killsList;
    // Found when the HUD starts, under shipsPanel unless said.
    engine::Handle<engine::GameObject> goldDisplay;
    engine::Handle<engine::GameObject> stacksDisplay;
    engine::Handle<engine::GameObject> sloopCategory;
    engine::Handle<engine::GameObject> corvetteCategory;
    engine::Handle<engine::GameObject> galleonCategory;
    engine::Handle<engine::GameObject> shipScrollRect;
    engine::Handle<engine::GameObject> shipScrollContent;
    engine::Handle<engine::GameObject> shipDisplay; // the object "ShipDisplay"
    engine::Handle<engine::GameObject> rentDisplay; // confirmPanel's "Background/PanelRent"
    engine::Handle<engine::GameObject> useDisplay;  // confirmPanel's "Background/PanelOwned"
    engine::Handle<engine::Text> goldDisplayText;
    engine::Handle<engine::GameObject> stackBtn;
    engine::Handle<engine::GameObject> grosseBerthaBtn; // shown by the ship while anchored
    // What the mortar button does once the mortar is there (set by the mortar's code).
    std::function<void()> onMortar;

    // The local player's ship: the one of this client among the ships tagged "Player".
    engine::GameObject* mainPlayer() const;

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
    bool isPauseDisplayed = false;
    bool isMapDislayed = false;
    engine::Handle<engine::Text> pingrate;
    engine::Handle<engine::GameObject> btn_Pause;
    engine::Handle<engine::GameObject> mapBtn;
    // The follow camera's depth damping, taken the first time the zoom changes (negative: not yet).
    float camDamping = -1.0f;
    engine::Handle<engine::Slider> sliMusic;
    engine::Handle<engine::Slider> sliSFX;
    engine::Handle<engine::Slider> sliVoices;
    engine::Handle<engine::AudioSource> music;
    engine::Handle<engine::AudioSource> ambientFX;
    engine::Handle<engine::AudioSource> uiFX;
    engine::Handle<engine::AudioSource> choeursVoice;
    engine::AudioClipPtr sfxClip;
    engine::AudioClipPtr voiceClip;
    engine::Handle<engine::Toggle> fpsToggle;
    engine::Handle<FPSDisplay> fpsDisplay;
    float sfxTime = 0.0f;
    float voiceTime = 0.0f;
    float inGameOrthoSizeMin = 0.0f;
    float inGameOrthoSizeMax = 0.0f;
    float miniMapViewOrthoSize = 0.0f;
    static constexpr float DEFAULT_MINIMAP_ORTHO_SIZE = 140.0f;
    // The map's culling buffer; a plain object until the world's buffer exists.
    engine::Handle<engine::GameObject> bufferObject;

private:
    engine::Routine RestoreDamping(engine::Handle<engine::VirtualCamera> vcam);
    bool InGame() const;
    void WriteGoldTexts(const engine::GameObject& ship);
    void ApplyVolumes();
    int SpendableGold() const { return spendableGold ? spendableGold() : 0; }
    void SendRent(int entityId);
    void CloseShopPanels();
    void FindShopWidgets();
    void TakeInput();
    void GiveInputBack();
    void FillBoard(const std::vector<engine::GameObject*>& rows, const std::vector<const ScoreLine*>& lines,
                   bool bankGold);
    void RefreshBoards();
    std::vector<engine::Handle<engine::GameObject>> shipButtons_;
    int scoreRefresh_ = 0;
    std::string rowTemplate_;
    std::string teamRowTemplate_;
};

} // namespace game
