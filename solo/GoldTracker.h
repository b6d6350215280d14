#pragma once
// The gold run's purse on the HUD canvas: the gold carried and the gold banked this run, the
// multiplier milestones, the guides to the lair and the shop, and the banking at the lair.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
class ParticleSystem;
class Text;
} // namespace engine

namespace game
{
class GoldRunShip;
class MoneyDialogue;

class GoldTracker final : public engine::Component
{
public:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;
    void OnDestroy(engine::DestroyReason reason) override;

    // The tracker of the running game's scene; null outside a gold run.
    static GoldTracker* instance();

    // Payers add to the gold carried through here (chests, boosts, pillage).
    int Gold() const { return gold; }
    void SetGold(int value);

    // Called by the ship when it enters "PlayerLair": freezes the game and offers the deposit.
    // False (nothing shown) when no gold is carried or a burying is under way.
    bool OfferDeposit();
    // The money panel's three buttons.
    void Deposit();
    void NoDeposit();
    void ContinueDeposit();

    // The "+N" pop-up of a milestone.
    void MoreGold(int prime);

    void GoldDeposit();
    void BeginDeposit();
    void EndDeposit();
    void StopDeposit();
    void UpdateGoldPrefs();
    engine::Routine ActivateLair();

    int gold = 0;
    int goldLair = 0;
    bool depositInProgress = false;
    bool depositDone = false;
    float depositTime = 0.0f; // scaled seconds spent burying
    float oldSpeed = 0.0f;
    float oldRotate = 0.0f;
    bool firstBonus = false;
    bool secondBonus = false;
    bool thirdBonus = false;
    bool fourthBonus = false;
    int firstBonusNbr = 5000;
    int secondBonusNbr = 25000;
    int thirdBonusNbr = 50000;
    int fourthBonusNbr = 100000;
    engine::Handle<engine::Text> charaName;
    engine::Handle<engine::Text> charaText;
    engine::Handle<engine::Text> GoldText;
    engine::Handle<engine::Text> GoldLairText;
    std::string genericAnim; // template path of the pop-up
    engine::Handle<engine::GameObject> primeAnim;
    engine::SpritePtr goldIcon;
    std::vector<engine::AudioClipPtr> bankerAgreeClips;
    std::vector<engine::AudioClipPtr> bankerDenyClips;
    std::string buryGold; // template path of the burying effect
    engine::Handle<engine::GameObject> goldBury;
    engine::Handle<engine::GameObject> btnDeposit;
    engine::Handle<engine::GameObject> btnNoDeposit;
    engine::Handle<engine::GameObject> btnContinue;
    engine::Handle<engine::GameObject> PlayerLair;
    engine::Handle<engine::GameObject> goldDrop;
    engine::Handle<engine::GameObject> shopZone;
    engine::Handle<engine::GameObject> shopDrop;
    engine::Handle<MoneyDialogue> moneyDial;

private:
    GoldRunShip* Ship() const;
    void SetLairColliderEnabled(bool on);
    void SetMoneyButtons(bool offer);
    void PayMilestones(int multiplier);

    engine::Handle<engine::GameObject> moneyPanel_;
    engine::RoutineId lairRoutine_ = 0;
};

} // namespace game
