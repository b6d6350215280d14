#pragma once
// Small helpers the gold run's panels share: HUD buttons by name, selection, texts by key, and
// the voice and music sources of "AUDIO_SOURCES".
#include "engine/audio/AudioClip.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Button;
class GameObject;
class Scene;
class Text;
} // namespace engine

namespace game
{

// Names of the sound sources the economy plays on.
inline constexpr const char* BANKER_VOICE_SOURCE = "BankerVoice_Source";
inline constexpr const char* SHOP_VOICE_SOURCE = "ShopVoice_Source";
inline constexpr const char* PLAYER_VOICE_SOURCE = "PlayerVoice_Source";
inline constexpr const char* BONUS_SOURCE = "Bonus_Source";
inline constexpr const char* SHOP_MUSIC_SOURCE = "ShopMusic_Source";
inline constexpr const char* GAME_MUSIC_SOURCE = "GameMusic_Source";
inline constexpr const char* CHOIRS_SOURCE = "Choeurs_Source";

namespace goldrun
{
// Button on the object found by name or path, active or not; null when missing.
engine::Button* FindButton(engine::Scene& scene, std::string_view nameOrPath);
// The HUD's pause, left fire, right fire and map buttons.
void SetHudButtonsInteractable(engine::Scene& scene, bool interactable);
// Gives the selection to the object (pad and keyboard focus); null clears it.
void Select(engine::Scene& scene, engine::GameObject* object);
// Text of the key in the player's language ("" when missing).
std::string Tr(engine::Scene& scene, std::string_view key);
void SetText(engine::Text* text, std::string value);
// Object by name or path, inactive ones included.
engine::GameObject* FindAny(engine::Scene& scene, std::string_view nameOrPath);
// Draws a panel that opens over the HUD above everything else on its canvas (its top-level
// ancestor under the canvas becomes the last child), so no HUD button shows or clicks through it.
void BringToFront(engine::GameObject* panel);

// One-shot of a clip drawn at random from the list on the named source; nothing when either is
// missing.
void PlayRandom(engine::Scene& scene, std::string_view source, const std::vector<engine::AudioClipPtr>& clips);
void PlayOnce(engine::Scene& scene, std::string_view source, const engine::AudioClipPtr& clip);
void PlaySource(engine::Scene& scene, std::string_view source);
void StopSource(engine::Scene& scene, std::string_view source);
bool IsSourcePlaying(engine::Scene& scene, std::string_view source);
} // namespace goldrun

} // namespace game
