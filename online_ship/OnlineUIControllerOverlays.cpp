// The match HUD's overlays (pause, score board, minimap), the camera's zoom and culling, and the
// texts it keeps up each frame.
#include "core/GameConfigurationManager.h"
#include "core/GameGenericMethods.h"
#include "core/GameSettings.h"
#include "core/SaveDataManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "net/Client.h"
#include "online_ship/OnlineShip.h"
#include "online_ship/OnlineUIController.h"
#include "world/Buffer.h"
#include "world/FPSDisplay.h"

#include <array>
#include <string>

namespace game
{

namespace
{
// The world seen at sea; the minimap shows its own layer instead.
constexpr std::array<std::string_view, 7> WORLD_LAYERS{"Clouds",       "Land",     "Player", "Enemy",
                                                       "PlayerBullet", "Merchant", "NPC"};
constexpr std::array<std::string_view, 1> MINIMAP_LAYER{"Minimap"};
// Seconds between a zoom change, which zeroes the follow camera's depth damping, and the moment
// RestoreDamping writes the stored value back.
constexpr float DAMPING_RESTORE_DELAY = 0.3f;
} // namespace

// Searches the tagged ships anew on each call and keeps no pointer, so a ship replaced at respawn
// is picked up by the next call. Null while none of them belongs to this client.
engine::GameObject* OnlineUIController::mainPlayer() const
{
    for (engine::GameObject* o : GetScene().FindAllWithTag(OnlineShip::TAG_PLAYER))
        if (const OnlineShip* ship = o->GetComponent<OnlineShip>(); ship && ship->IsMine())
            return o;
    return nullptr;
}

bool OnlineUIController::InGame() const
{
    return GameSettings::Of(GetScene().Instance()).GameStatus == GameStatus::InGame;
}

void OnlineUIController::OnStart()
{
    const GameConfigurationManager& config = GameConfigurationManager::Of(GetScene().Instance());
    engine::VirtualCamera* vcam = engine::VirtualCamera::Active(GetScene().Instance());
    // Each limit falls back on its own: a positive configured value, else the active camera's,
    // else 0. With no configured minimum and a camera minimum of 5, the result is 5 even if the
    // maximum comes from the configuration.
    inGameOrthoSizeMin = config.InGameOrthoSizeMin > 0.0f ? config.InGameOrthoSizeMin
                         : vcam                           ? vcam->minimumOrthoSize
                                                          : 0.0f;
    inGameOrthoSizeMax = config.InGameOrthoSizeMax > 0.0f ? config.InGameOrthoSizeMax
                         : vcam                           ? vcam->maximumOrthoSize
                                                          : 0.0f;
    miniMapViewOrthoSize =
        config.MiniMapViewOrthoSize > 0.0f ? config.MiniMapViewOrthoSize : DEFAULT_MINIMAP_ORTHO_SIZE;
    sfxTime = voiceTime = 0.0f;
    Show(reSpawnBtn, false);
    FindShopWidgets();
    // Until the local ship sails, the HUD takes the player's buttons.
    TakeInput();
    // The sliders take the saved volumes without sampling; the sources follow them.
    const std::pair<engine::Handle<engine::Slider>*, float> saved[] = {{&sliMusic, config.MusicVolumeSetting},
                                                                       {&sliSFX, config.SFXVolumeSetting},
                                                                       {&sliVoices, config.VoicesVolumeSetting}};
    for (auto [slider, value] : saved)
        if (engine::Slider* s = slider->Get())
            s->SetValueWithoutNotify(value);
    // Must follow the loop, because it copies the sliders into the configuration: run earlier, it
    // would replace the saved volumes there with whatever the sliders held at the start.
    ApplyVolumes();
    // The limits are written only as a usable pair. With a minimum of 10 and a maximum of 8 the
    // camera keeps its own limits and its own group framing.
    if (vcam && inGameOrthoSizeMin > 0.0f && inGameOrthoSizeMax >= inGameOrthoSizeMin)
    {
        vcam->minimumOrthoSize = inGameOrthoSizeMin;
        vcam->maximumOrthoSize = inGameOrthoSizeMax;
        if (config.InGameGroupFarmingSize > 0.0f)
            vcam->groupFramingSize = config.InGameGroupFarmingSize;
    }
}

void OnlineUIController::OnUpdate(float dt)
{
    // These two clocks only measure the time since the last sample; EffectsVolume and VoicesVolume
    // compare them with SAMPLE_EVERY and set them back to 0.
    sfxTime += dt;
    voiceTime += dt;
    RefreshBoards();
    const net::Client* client = net::Client::Of(GetScene().Instance());
    if (client)
        SetText(pingrate, "Ping : " + std::to_string(client->RoundTripMs()));
    if (!client || !client->IsMasterClient())
        return;
    if (const engine::GameObject* ship = mainPlayer())
        WriteGoldTexts(*ship);
}

void OnlineUIController::WriteGoldTexts(const engine::GameObject& shipObject)
{
    const OnlineShip* ship = shipObject.GetComponent<OnlineShip>();
    if (!ship)
        return;
    const std::string root = std::string(OBJECT_NAME) + "/GamePanel/Texts/";
    // Looks the column up by its full path, such as "CanvasHUDOnline/GamePanel/Texts/LeftColumn",
    // and writes to its direct children of the given name. A missing column or text is skipped.
    auto write = [&](const std::string& column, const char* name, const std::string& value)
    {
        if (engine::GameObject* c = GetScene().Find(root + column))
            for (engine::GameObject* child : c->Children())
                if (child->Name() == name)
                    if (auto* t = child->GetComponent<engine::Text>())
                        t->text = value;
    };
    write("LeftColumn", "GoldText", std::to_string(ship->gold));
    if (GameSettings::Of(GetScene().Instance()).OnlineMode == OnlineMode::GoldenRun)
    {
        write("CentralColumn", "LairGoldText", std::to_string(ship->goldInBank));
        write("CentralColumn", "MultiplierText", "x" + std::to_string(ship->goldMultiplicator));
    }
}

// Ignored when the pause is already open or the match is not in play. The pause flag is separate
// from the game status, which stays InGame, and ReturnToGame relies on that to pass the same test.
void OnlineUIController::GoToPause()
{
    if (isPauseDisplayed || !InGame())
        return;
    Show(gamePanel, false);
    Show(pausePanel, true);
    isPauseDisplayed = true;
    if (engine::GameObject* b = btn_Pause.Get())
        GameGenericMethods::SelectGameObject(b);
    // DisplayScore and DisplayMinimapCamera are toggles, so the flags have to be tested first:
    // called on a closed board or map, they would open it.
    if (isScoreDisplayed)
        DisplayScore();
    if (isMapDislayed)
        DisplayMinimapCamera();
}

void OnlineUIController::ReturnToGame()
{
    if (!isPauseDisplayed || !InGame())
        return;
    auto value = [](const engine::Handle<engine::Slider>& s) { return s ? s->Value() : 0.0f; };
    // A failed save is logged and the pause still closes, so the player is not held in the panel;
    // the volumes already applied stay in the configuration for this session.
    if (!SaveDataManager::Of(GetScene().Instance()).SaveVolumeData(value(sliMusic), value(sliSFX), value(sliVoices)))
        engine::Log::Warning("OnlineUIController", "volumes not saved");
    Show(pausePanel, false);
    Show(gamePanel, true);
    isPauseDisplayed = false;
}

// Volumes flow from the sliders to the configuration, then from the configuration to the sources.
// A missing slider leaves its configured value alone, and that value still reaches the source. The
// interface and ambient sources share the effects volume.
void OnlineUIController::ApplyVolumes()
{
    GameConfigurationManager& config = GameConfigurationManager::Of(GetScene().Instance());
    if (sliMusic)
        config.MusicVolumeSetting = sliMusic->Value();
    if (sliSFX)
        config.SFXVolumeSetting = sliSFX->Value();
    if (sliVoices)
        config.VoicesVolumeSetting = sliVoices->Value();
    if (engine::AudioSource* m = music.Get())
        m->SetVolume(config.MusicVolumeSetting);
    for (const auto* fx : {&uiFX, &ambientFX})
        if (engine::AudioSource* source = fx->Get())
            source->SetVolume(config.SFXVolumeSetting);
    if (engine::AudioSource* v = choeursVoice.Get())
        v->SetVolume(config.VoicesVolumeSetting);
}

void OnlineUIController::MusicVolume()
{
    ApplyVolumes();
}

void OnlineUIController::EffectsVolume()
{
    // Dragging the slider can call this many times in a row. If one call finds 2.0 seconds on the
    // clock and the next comes 0.1 seconds later, the first plays the sample and the second only
    // sets the volume.
    if (sfxTime >= SAMPLE_EVERY)
    {
        if (engine::AudioSource* ui = uiFX.Get(); ui && sfxClip)
            ui->PlayOneShot(sfxClip);
        sfxTime = 0.0f;
    }
    ApplyVolumes();
}

void OnlineUIController::VoicesVolume()
{
    // Voices have their own clock, so a sample from the effects slider does not delay this one.
    if (voiceTime >= SAMPLE_EVERY)
    {
        if (engine::AudioSource* voice = choeursVoice.Get(); voice && voiceClip)
            voice->PlayOneShot(voiceClip);
        voiceTime = 0.0f;
    }
    ApplyVolumes();
}

void OnlineUIController::DisplayFPSCounter()
{
    // A missing toggle counts as off, which disables the counter.
    if (FPSDisplay* counter = fpsDisplay.Get())
        counter->SetEnabled(fpsToggle && fpsToggle->IsOn());
}

// A toggle: the first call fills and shows the board of the current mode, the next hides it.
// Nothing happens while the in-game shop is open.
void OnlineUIController::DisplayScore()
{
    if (GameSettings::Of(GetScene().Instance()).GameStatus == GameStatus::ShopInGame)
        return;
    // When the board is about to open, its flag is still false here, so the map's own check does
    // not call back into this method while the map closes.
    if (isMapDislayed)
        DisplayMinimapCamera();
    const bool teams = GameSettings::Of(GetScene().Instance()).OnlineMode == OnlineMode::TDM;
    if (!isScoreDisplayed)
    {
        isScoreDisplayed = true;
        if (teams)
            DisplayAndUpdateTeamsScoreList();
        else
            DisplayAndUpdateUniqueScoreList();
        return;
    }
    Show(teams ? teamScoreboardPanel : scorePanel, false);
    isScoreDisplayed = false;
}

// A toggle between the sea view and the map. Opening fixes the zoom, widens or narrows the buffer
// to the map's distance and swaps the world layers for the minimap layer; closing undoes each of
// these.
void OnlineUIController::DisplayMinimapCamera()
{
    if (isScoreDisplayed)
        DisplayScore();
    const GameConfigurationManager& config = GameConfigurationManager::Of(GetScene().Instance());
    engine::Camera* camera = engine::Camera::Main(GetScene().Instance());
    Buffer* buffer = bufferObject ? bufferObject->GetComponent<Buffer>() : nullptr;
    if (!isMapDislayed)
    {
        ChangeCameraZoom(0, miniMapViewOrthoSize);
        if (buffer)
        {
            buffer->distance = config.MinimapBufferDistance;
            buffer->RefreshBuffer(); // before isMapActive: the buffer skips passes while the map shows
        }
        ChangeCameraCulling(0, static_cast<int>(WORLD_LAYERS.size()), WORLD_LAYERS);
        ChangeCameraCulling(1, 1, MINIMAP_LAYER);
        if (camera)
            camera->postProcessing = true;
        if (buffer)
            buffer->isMapActive = true;
        isMapDislayed = true;
        return;
    }
    ChangeCameraZoom(1, inGameOrthoSizeMin);
    if (camera)
        camera->postProcessing = false;
    isMapDislayed = false;
    if (buffer)
    {
        // The flag is cleared and the normal distance restored before the refresh at the end,
        // since the buffer skips its passes while the map is marked active.
        buffer->isMapActive = false;
        buffer->distance = config.ClassicBufferDistance;
    }
    ChangeCameraCulling(0, 1, MINIMAP_LAYER);
    ChangeCameraCulling(1, static_cast<int>(WORLD_LAYERS.size()), WORLD_LAYERS);
    if (buffer)
        buffer->RefreshBuffer();
}

void OnlineUIController::ChangeCameraZoom(int state, float camDistance)
{
    engine::VirtualCamera* vcam = engine::VirtualCamera::Active(GetScene().Instance());
    if (!vcam)
        return;
    // Stored once, while the camera still has its real damping. A second zoom change 0.1 seconds
    // after the first would otherwise read the 0 set below, and that 0 would then be restored for
    // good.
    if (camDamping < 0.0f)
        camDamping = vcam->depthDamping;
    vcam->depthDamping = 0.0f;
    vcam->minimumOrthoSize = camDistance;
    // With state 0 both limits are equal, for instance 140 and 140 for the default map size, which
    // leaves the camera no range to zoom in.
    vcam->maximumOrthoSize = state == 1 ? inGameOrthoSizeMax : camDistance;
    StartRoutine(RestoreDamping(engine::Handle<engine::VirtualCamera>(vcam)));
}

// The handle is taken by value so that the coroutine keeps its own copy across the wait, and it is
// resolved only afterwards, as the camera may be gone by then. Overlapping runs all write the same
// stored damping.
engine::Routine OnlineUIController::RestoreDamping(engine::Handle<engine::VirtualCamera> vcam)
{
    co_await engine::WaitSeconds(DAMPING_RESTORE_DELAY);
    if (engine::VirtualCamera* v = vcam.Get())
        v->depthDamping = camDamping;
}

void OnlineUIController::ChangeCameraCulling(int state, int number, std::span<const std::string_view> layerNames)
{
    engine::Camera* camera = engine::Camera::Main(GetScene().Instance());
    if (!camera)
        return;
    int taken = 0;
    for (std::string_view name : layerNames)
    {
        // Counts names, not layers found: with a number of 2 only the first two names are
        // considered, even if one of them is unknown and skipped below. A number of 0 changes
        // nothing.
        if (taken++ >= number)
            break;
        const int layer = engine::LayerByName(name);
        if (layer < 0)
            continue;
        // Only the bit of the named layer changes, so layers outside the list keep their
        // visibility. A state other than 0 or 1 leaves the mask as it is.
        if (state == 0)
            camera->cullingMask &= ~engine::MaskOf(layer);
        else if (state == 1)
            camera->cullingMask |= engine::MaskOf(layer);
    }
}

} // namespace game
