#pragma once
// The 32 collision and drawing layers, by number and name, and masks over them.
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine
{

constexpr int LAYER_COUNT = 32;

namespace layer
{
constexpr int Default = 0;
constexpr int TransparentFX = 1;
constexpr int IgnoreRaycast = 2;
constexpr int Water = 4;
constexpr int UI = 5;
constexpr int Player = 6;
constexpr int Ennemy = 7;
constexpr int Merchant = 8;
constexpr int NPC = 10;
constexpr int Land = 11;
constexpr int Buildings = 12;
constexpr int PlayerBullet = 13;
constexpr int Clouds = 15;
constexpr int Minimap = 16;
} // namespace layer

using LayerMask = uint32_t;
constexpr LayerMask ALL_LAYERS = 0xffffffffu;

constexpr LayerMask MaskOf(int layerIndex)
{
    return layerIndex >= 0 && layerIndex < LAYER_COUNT ? (1u << layerIndex) : 0u;
}

// Layer number by name, or -1. Numbered layers without a name are spelt "Layer9" and so on.
int LayerByName(std::string_view name);
std::string_view LayerName(int layerIndex);
// Mask of the named layers; unknown names are skipped.
LayerMask MaskOfNames(std::initializer_list<std::string_view> names);

} // namespace engine
