#pragma once
// On each online map: whether the megalodon roams it and what it sounds like. When the map is
// made, on every client, it goes under the scene object "Maps" and becomes the match's map.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <vector>

namespace game
{

class MapOnlineConfig final : public engine::Component
{
public:
    void OnCreate() override;

    bool megalodonOn = false;
    std::vector<engine::AudioClipPtr> mapMusic;
    engine::AudioClipPtr mapAmbiant;
    int MaxPlayerNumber = 8;
    bool teamModeAvailable = true;
};

} // namespace game
