/*
 * Binds the hub's audio sources by role from two tables, one for every mode and one for the golden
 * run only. OnCreate reloads the configuration, fills the handles, sets the volumes and starts the
 * music; the handles must come first, because the later steps skip a source that is not bound.
 * After that OnUpdate only watches the music, and a changed volume setting reaches the sources
 * when UpdateVolumeTreatment is called again.
 */
#include "solo/SoundManager.h"

#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Random.h"

#include <string_view>

namespace game
{
namespace
{

enum class Group
{
    Music,
    Effects,
    Voices
};

// Ties a handle of SoundManager to the object that carries its source and to its volume group. The
// pointer to member lets one loop fill or adjust any handle; a handle without a row in the tables
// is neither bound nor given a volume here.
struct SourceRole
{
    engine::Handle<engine::AudioSource> SoundManager::*field;
    const char* object;
    Group group;
};

// Despite its name, ambianceMusic is in the effects group and follows the SFX volume.
constexpr SourceRole COMMON_SOURCES[] = {
    {&SoundManager::gameMusic, "GameMusic_Source", Group::Music},
    {&SoundManager::ambianceMusic, "Ambient_Source", Group::Effects},
    {&SoundManager::playerSounds, "Player_Source", Group::Effects},
    {&SoundManager::enemySounds, "Enemy_Source", Group::Effects},
    {&SoundManager::bossSounds, "Boss_Source", Group::Effects},
    {&SoundManager::UISounds, "UI_Source", Group::Effects},
    {&SoundManager::bonusSounds, "Bonus_Source", Group::Effects},
    {&SoundManager::fortressSounds, "Fortress_Source", Group::Effects},
    {&SoundManager::playerVoice, "PlayerVoice_Source", Group::Voices},
    {&SoundManager::enemyVoice, "EnemyVoice_Source", Group::Voices},
};

// Outside the golden run OnCreate does not bind these handles, so code that uses them has to allow
// for null.
constexpr SourceRole GOLD_RUN_SOURCES[] = {
    {&SoundManager::shopMusic, "ShopMusic_Source", Group::Music},
    {&SoundManager::merchantSounds, "Merchant_Source", Group::Effects},
    {&SoundManager::allySounds, "Ally_Source", Group::Effects},
    {&SoundManager::choeursVoice, "Choeurs_Source", Group::Voices},
    {&SoundManager::portVoice, "PortVoice_Source", Group::Voices},
    {&SoundManager::bossVoice, "BossVoice_Source", Group::Voices},
    {&SoundManager::merchantVoice, "MerchantVoice_Source", Group::Voices},
    {&SoundManager::bankerVoice, "BankerVoice_Source", Group::Voices},
    {&SoundManager::shopVoice, "ShopVoice_Source", Group::Voices},
};

// A match under the hub wins over one elsewhere in the scene. If that match has no AudioSource the
// result is null, and the scene is not searched.
engine::AudioSource* SourceNamed(engine::GameObject& hub, engine::Scene& scene, std::string_view name)
{
    engine::GameObject* o = hub.FindChild(name);
    if (!o)
        o = scene.Find(name);
    return o ? o->GetComponent<engine::AudioSource>() : nullptr;
}

} // namespace

SoundManager* SoundManager::Find(engine::Scene& scene)
{
    engine::GameObject* hub = scene.Find(AUDIO_SOURCES);
    return hub ? hub->GetComponent<SoundManager>() : nullptr;
}

bool SoundManager::GoldRun() const
{
    return GameSettings::Of(Instance()).SoloMode == SoloMode::GoldenRun;
}

void SoundManager::OnCreate()
{
    GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    config.ReloadData();
    engine::Scene& scene = GetScene();
    if (GoldRun())
        for (const SourceRole& role : GOLD_RUN_SOURCES)
            this->*role.field = SourceNamed(GetObject(), scene, role.object);
    for (const SourceRole& role : COMMON_SOURCES)
        this->*role.field = SourceNamed(GetObject(), scene, role.object);
    UpdateVolumeTreatment();
    PlayRandomMusic();
}

void SoundManager::OnUpdate(float dt)
{
    musicReboot += dt;
    // A clip that ends is noticed at the next check, so the gap lasts about 5 seconds at most.
    if (musicReboot >= MUSIC_CHECK_EVERY)
        RebootMusic();
}

void SoundManager::RebootMusic()
{
    // Reset here so that a call from outside also puts the next check a full interval away.
    musicReboot = 0.0f;
    engine::AudioSource* music = gameMusic.Get();
    if (music && !music->IsPlaying())
        PlayRandomMusic();
}

void SoundManager::PlayRandomMusic()
{
    engine::AudioSource* music = gameMusic.Get();
    if (!music || menuMusics.empty())
        return;
    // The pick indexes the list directly, so it relies on Range leaving out its upper end: 3 clips
    // must give 0, 1 or 2. The same clip may come twice in a row.
    const int pick = Instance().GetRandom().Range(0, static_cast<int>(menuMusics.size()));
    music->clip = menuMusics[static_cast<std::size_t>(pick)];
    music->Play();
}

// In the golden run a call can also start a choir line, so it is more than a volume refresh.
void SoundManager::UpdateVolumeTreatment()
{
    const GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    music_ = config.MusicVolumeSetting;
    effects_ = config.SFXVolumeSetting;
    voices_ = config.VoicesVolumeSetting;
    auto apply = [this](const SourceRole& role)
    {
        if (engine::AudioSource* source = (this->*role.field).Get())
            source->SetVolume(role.group == Group::Music ? music_ : role.group == Group::Effects ? effects_ : voices_);
    };
    if (GoldRun())
    {
        for (const SourceRole& role : GOLD_RUN_SOURCES)
            apply(role);
        // The flags name the line started last, and the other one follows once the source is idle.
        // With both flags false no line starts, and this class never raises the first one itself.
        // A missing clip still passes the turn on.
        if (engine::AudioSource* choirs = choeursVoice.Get(); choirs && !choirs->IsPlaying())
        {
            if (choeur1Playing)
            {
                if (choeur2)
                    choirs->PlayOneShot(choeur2);
                choeur1Playing = false;
                choeur2Playing = true;
            }
            else if (choeur2Playing)
            {
                if (choeur1)
                    choirs->PlayOneShot(choeur1);
                choeur1Playing = true;
                choeur2Playing = false;
            }
        }
    }
    for (const SourceRole& role : COMMON_SOURCES)
        apply(role);
}

} // namespace game
