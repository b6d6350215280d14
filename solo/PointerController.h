#pragma once
// The heavy mortar's aiming pointer. While it exists it takes the player's input: a touch or a
// click on the sea picks the target and fires at once, the map button fires at the pointer, and
// the anchor button cancels.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "input/InputManagerListenerInterface.h"

#include <functional>
#include <string>

namespace engine
{
class GameObject;
class Rigidbody2D;
} // namespace engine

namespace game
{

class PointerController final : public engine::Component, public InputManagerListenerInterface
{
public:
    void OnStart() override;
    // Frame phase: after the ship's input dispatch. Takes the input back every frame.
    void OnUpdate(float dt) override;

    // ---- input listener
    // Aims at the touch (or click) and fires when it lies between minDist and maxDist.
    void ClickOnScreen() override;
    // Fires once at the pointer's place.
    void MiniMapButtonUp() override;
    // Cancels aiming; the mortar keeps its charge.
    void StopButtonUp() override;
    bool IsMenu() override { return true; }
    bool IsPlayerMoveAvailable() override { return true; }
    bool IsAnyButtonActionAvailable() override { return true; }
    void JoysticTop() override {}
    void JoysticBottom() override {}
    void JoysticVerticallNeutral() override {}
    void FireOneButtonDown() override {}
    void FireOneButtonUp() override {}
    void FireTwoButtonDown() override {}
    void FireTwoButtonUp() override {}
    void JoysticLeft() override {}
    void JoysticRight() override {}
    void JoysticHorizontalNeutral() override {}
    void OptionsButtonUp() override {}
    void PowerStackButtonUp() override {}
    void RepairButtonUp() override {}
    void SelectPadButtonUp() override {}

    float speed = 90.0f;
    float minDist = 30.0f;  // units from the ship; a touch this close does not fire
    float maxDist = 115.5f; // units; a touch this far or farther does not fire
    float distance = 0.0f;  // ship to the last touch; 0 before any
    bool firingBertha = false;
    int diffrence = 0;              // landing marker offset on x and -y
    std::string berthaCursor;       // cursor image while aiming with a mouse
    std::string destinationPointer; // landing marker template
    engine::Handle<engine::GameObject> mainPlayer;
    engine::Handle<engine::Rigidbody2D> rb;
    float axis = 0.0f;
    // Set by a ship other than the solo one (the online ship) before the pointer starts: what
    // follows a shot (the loader emptied, the mortar put away) and what a cancel does.
    std::function<void()> onFired;
    std::function<void()> onCancelled;

private:
    bool IsPaused() const;
    bool IsPc() const;
    // Moves the pointer to a screen point (device pixels, origin bottom-left) and fires if in range.
    void AimAt(engine::Vec2 screenBottomLeft);
    void SetCursor(const std::string& image);
    void Tint(float alpha);
};

} // namespace game
