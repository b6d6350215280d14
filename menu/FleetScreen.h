#pragma once
// Base of the lair and the shops: at most one backend request at a time, its answer (or its 5 s
// time-out, which counts as a failed answer) handled in the screen's own per-frame step, and the
// ship displays the fleet screens share (statistics, storage slots, tier, experience, condition).
#include "core/DataBaseHttpCallController.h"
#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine
{
class GameObject;
class Text;
} // namespace engine

namespace game
{
class GameConfigurationManager;
class ShipDefinition;
class UpgradableShipDefinition;

class FleetScreen : public DataBaseHttpCallController
{
public:
    // The request step (the real seconds of the frame), then the screen's own step.
    void OnUpdate(float dt) override;

    // 0: no request waits; 1: the screen waits for the answer to its request.
    int RequestStatus() const { return requestStatus_; }

    // ---- displays ----
    // Sliders under the panel named "_CurrentHP", "_CurrentArmor"... take the ship's figures.
    static void GetSlidersValue(engine::GameObject* panel, const ShipDefinition& ship);
    // Texts named "StatValue_HP", "StatValue_Speed"... show them.
    static void GetIntValue(engine::GameObject* panel, const ShipDefinition& ship, std::string_view knots,
                            std::string_view seconds);
    // Slider maxima by name; the shops' rule also zeroes any slider whose name holds "Max".
    static void GetMaxValueSliders(engine::GameObject* panel, const GameConfigurationManager& config, bool shopsRule);
    // Slots "Weapon0n" and "Bonus0n": half of the ship's slots per kind, each "count/stack" with
    // the item's icon from "Bonus/images/<sprite>".
    static void LoadShipStackAvailable(engine::GameObject* slots, const UpgradableShipDefinition& ship,
                                       const GameConfigurationManager& config);
    // Lower-case Roman tier and its colour; empty for a tier outside 1..5.
    static std::optional<std::pair<std::string, engine::Color>> TierLabel(int tier, bool inLair);
    static void ShowTier(engine::Text* text, int tier, bool inLair);
    static void ShowCondition(engine::GameObject* slider, int condition);

protected:
    // Sends one shop action: status 1, the last answer forgotten, the form posted with the wait
    // panel. emailInQuery puts the login e-mail in the address (the lair and the ship shop),
    // otherwise it is the form's first field.
    void SendShopAction(std::string_view action, Form form, bool emailInQuery);
    // Runs once per request, in the frame its answer or its time-out is handled, status still 1.
    virtual void OnFleetAnswer() = 0;
    virtual void OnFleetUpdate(float /*dt*/) {}

private:
    int requestStatus_ = 0;
};

} // namespace game
