/*
 * Translates between layer numbers and names through one table in which the position is the layer
 * number, so its order must agree with the constants in the header. Names are compared exactly,
 * case included.
 */
#include "engine/core/Layers.h"

#include <array>
#include <string>

namespace engine
{
namespace
{

constexpr std::array<std::string_view, LAYER_COUNT> NAMES = {
    "Default", "TransparentFX", "Ignore Raycast", "Layer3",  "Water",   "UI",        "Player",
    "Ennemy",  "Merchant",      "Layer9",         "NPC",     "Land",    "Buildings", "PlayerBullet",
    "Layer14", "Clouds",        "Minimap",        "Layer17", "Layer18", "Layer19",   "Layer20",
    "Layer21", "Layer22",       "Layer23",        "Layer24", "Layer25", "Layer26",   "Layer27",
    "Layer28", "Layer29",       "Layer30",        "Layer31"};

} // namespace

int LayerByName(std::string_view name)
{
    for (int i = 0; i < LAYER_COUNT; ++i)
        if (NAMES[i] == name)
            return i;
    return -1;
}

std::string_view LayerName(int layerIndex)
{
    if (layerIndex < 0 || layerIndex >= LAYER_COUNT)
        return {};
    return NAMES[layerIndex];
}

LayerMask MaskOfNames(std::initializer_list<std::string_view> names)
{
    // MaskOf turns the -1 of an unknown name into 0, which adds no bit. "Water" (4) and "UI" (5)
    // give 0x10 | 0x20 = 0x30.
    LayerMask mask = 0;
    for (std::string_view n : names)
        mask |= MaskOf(LayerByName(n));
    return mask;
}

} // namespace engine
