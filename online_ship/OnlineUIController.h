#pragma once
// The match HUD on "CanvasHUDOnline": its panels, buttons, texts and bars, held for the match
// manager and the scoring, which show, hide and fill them. Any of them may be missing.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class AudioSource;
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
class UpgradableShipDefinition;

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
    // The mortar button: the local ship aims its mortar when it is loaded.
    void GrosseBertha();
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

    // ---- the respawn ship shop: "Rent" (match gold, priced by the master's scoring) or "Owned"
    void DisplayShopType(const std::string& shopType);
    void DisplayShopForReSpawn();
    void SwitchToCategory(int number);
    void SwitchToPreviousPage();
    void SwitchToNextPage();
    // The ships of the category ("Small", "Medium", "Large") in the open list, tier above 0.
    void SetBoatList(const std::string& categoryName);
    void DisplayShipInformation(std::shared_ptr<UpgradableShipDefinition> definition);
    // Shows the next (1) or previous (-1) ship of the open list, wrapping.
    void StepShip(int delta);
    void ConfirmBuyShip();
    void CancelBuyShip();
    void BackFromShop();
    // What a rent costs now: its price while locked in this match, else 0.
    static int RentPrice(const UpgradableShipDefinition& ship);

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
    engine::Handle<engine::GameObject> shipGrid;
    engine::Handle<engine::Text> shipInfoText;
    engine::Handle<engine::Text> goldDisplayText;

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
};

} // namespace game
