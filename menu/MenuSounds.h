#pragma once
// The menus' generated sounds: two short shanty tunes for the music rotation and the button click.
#include "engine/audio/AudioClip.h"

#include <vector>

namespace game::ui
{

std::vector<engine::AudioClipPtr> MenuMusicTracks();
engine::AudioClipPtr ButtonClick();

} // namespace game::ui
