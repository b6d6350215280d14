#pragma once
// A capture aid over the solo HUD: O and P hide and show the device hints, K and L make the HUD
// invisible and visible again, for clean pictures of the sea. The scenes add it only to
// development launches, where those keys cannot hide a player's HUD by accident.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace engine
{
class GameObject;
class Image;
class Text;
} // namespace engine

namespace game
{

class HideUI final : public engine::Component
{
public:
    void OnCreate() override;
    void OnUpdate(float dt) override;

    std::vector<engine::Handle<engine::GameObject>> PChelpers;      // tagged "DisplayKeyboardInput"
    std::vector<engine::Handle<engine::GameObject>> GamePadHelpers; // tagged "DisplayXinput"
    std::vector<engine::Handle<engine::Image>> allImages;           // under this object, at creation
    std::vector<engine::Handle<engine::Text>> allTexts;
    bool helpersOn = true;
    bool hudOn = true;

private:
    void SetHelpers(bool shown);
    void SetHudAlpha(float alpha);
};

} // namespace game
