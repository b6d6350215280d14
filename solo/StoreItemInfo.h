#pragma once
// One buyable row of the in-run merchant's shop: an upgrade of the live ship, or an item for its
// stack, with its price per level and the merchant's answers.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <optional>
#include <string>
#include <vector>

namespace engine
{
class Button;
class Text;
} // namespace engine

namespace game
{

class StoreItemInfo final : public engine::Component
{
public:
    void OnStart() override;
    void OnUpdate(float dt) override;

    // Called by the shop's confirm button for the row being explained.
    void BuyUpgrade();
    void BuyBonus();
    // The merchant's answer, drawn from four lines each.
    void BuyText();
    void MaxText();
    void NoBuyText();

    // Price of the next purchase, Price[level - 1]; empty (an error logged once) when the row's
    // price list does not reach that level, so such a row can never be bought.
    std::optional<int> CurrentPrice();
    bool IsUpgradeRow() const;

    std::string ID;
    int entityID = 0;
    int level = 1;
    int maxLevel = 1;
    std::vector<int> Price;
    engine::Handle<engine::Button> buyBtn;
    engine::Handle<engine::Text> priceText;
    engine::Handle<engine::Text> charaText;
    bool isUpgradable = true;
    std::vector<engine::AudioClipPtr> buyClips;
    std::vector<engine::AudioClipPtr> denyClips;

private:
    void Answer(const char* keyStem);
    void ApplyUpgrade();

    bool priceGapLogged_ = false;
};

} // namespace game
