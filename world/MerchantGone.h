#pragma once
// Counts the merchants that reach the port in the gold run ("MerchantSpawnerHandler"): the first
// two arrivals pause the game on the crew's warning, the third on the mutiny, whose four lines end
// the run.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"

namespace engine
{
class GameObject;
class Image;
class ShapeRenderer;
class Text;
} // namespace engine

namespace game
{
class CanvasController;
class MerchantSpawn;
class PlayerController;
class SoundManager;

class MerchantGone final : public engine::Component
{
public:
    static constexpr const char* PANELS_FILE = "ui/goldrun_merchant.json";

    // Loads the warning and mutiny panels onto the HUD when the scene has none.
    void OnCreate() override;
    void OnStart() override;

    // After an arrival was counted. Nothing shows while the ship is lost.
    void CheckNumber();
    void DisplayDialogue();
    void DisplayMutiny();
    // The panels' continue buttons.
    void EndMerchantTuto();
    void EndMutiny();

    int merchantsAtPort = 0;
    bool merchantDone = false;
    bool mutinyContinue = false;
    int mutiny = 0;
    engine::Handle<engine::GameObject> tutorialPanel;
    engine::Handle<engine::GameObject> gamePanel;
    engine::Handle<engine::GameObject> mutinyPanel;
    engine::Handle<engine::GameObject> merchantVaskel;
    engine::SpritePtr firstWarning;
    engine::SpritePtr secondWarning;
    engine::Handle<engine::Text> charaName;
    engine::Handle<engine::Text> charaText;
    engine::Handle<engine::Text> mutinyName;
    engine::Handle<engine::Text> mutinyText;
    engine::Handle<engine::GameObject> mutinyLads;
    engine::Handle<engine::GameObject> mutinyVaskel;
    engine::AudioClipPtr mutinyClip;
    engine::Handle<engine::ShapeRenderer> pointerRender;
    engine::Handle<PlayerController> playerControl;
    engine::Handle<MerchantSpawn> merchantSpawn;
    engine::Handle<CanvasController> canvasControl;
    engine::Handle<SoundManager> soundMana;

private:
    void OpenWarning(const engine::SpritePtr& portrait);
    void Say(engine::Text* name, engine::Text* line, const char* speaker, const char* key);
    void Pause(bool paused);
    void Focus(const char* button);
};

} // namespace game
