/*
 * Carries one gold run from assignment to deposit and keeps the gold display current. A network
 * call from the master picks a bank, TakeBank stores it as a handle and as a list number, and
 * TreasureStep then steers the arrow towards it. StartDeposit halts the ship and notes the time;
 * TreasureStep later ends the deposit, reports the gold and starts a lock-out. Handle and number
 * are cleared together, because a number without a live bank makes TreasureStep search the scene
 * again. UpdateStatDisplay stands apart from this path: it takes in gold figures and redraws texts
 * and badges.
 */
#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/HealthController.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/NetworkView.h"
#include "online_ship/OnlineShip.h"

#include <string_view>

// The online gold run on the ship: the hidden bank the master assigns after a gold drop is taken,
// the arrow that points at it, the deposit, and the wanted badges that show the gold carried.
namespace game
{
namespace
{

constexpr const char* SCORE_MANAGER = "ScoreManager";
constexpr const char* TAG_GOLD_BANK = "GoldBank";
constexpr const char* BANK_MARK = "TreasureHidingSpot";
constexpr const char* LEFT_COLUMN = "CanvasHUDOnline/GamePanel/Texts/LeftColumn";
constexpr const char* CENTRAL_COLUMN = "CanvasHUDOnline/GamePanel/Texts/CentralColumn";
constexpr int EVENT_PUT_TREASURE_IN_BANK = 20;
// So heavy a hull is hardly moved by collisions while the deposit runs.
constexpr float DEPOSIT_MASS = 1000.0f;
// After a deposit the hull keeps this mass until its next death reloads the definition's.
constexpr float AFTER_DEPOSIT_MASS = 2.0f;
// Counted in TreasureStep calls made during a gold run, not in seconds; in other modes the count
// stands still.
constexpr int DEPOSIT_LOCK_OUT_FRAMES = 120;
// Measured from the arrow, which floats 3.5 units above the ship, not from the ship itself.
constexpr float POINTER_HIDE_DISTANCE = 20.0f;
// Turn rate at a right angle to the target direction; it shrinks with the sine of the remaining
// angle, so the arrow slows as it lines up.
constexpr float POINTER_TURN = -200.0f;
constexpr float MIN_POINTER_LENGTH = 1e-5f;
constexpr engine::Vec2 POINTER_OFFSET{0.0f, 3.5f};
// Must equal the array size in the return type of WantedBadges, or that function no longer
// compiles.
constexpr int BADGE_SLOTS = 5;
constexpr int GOLD_PER_BADGE = 500;
constexpr int GOLD_PER_TREASURE = 2500;
// Below this sum only gold badges are used: 2999 shows five golds, while 3000 shows one treasure
// and one gold.
constexpr int ALL_GOLD_BELOW = 3000;
constexpr int POINTER_LAYER = 42;
constexpr const char* GOLD_SPRITE = "Gold";
constexpr const char* TREASURE_SPRITE = "Treasure";

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

void PlayParticles(engine::GameObject& bank, bool play)
{
    for (auto* particles : bank.GetComponentsInChildren<engine::ParticleSystem>(true))
        if (play)
            particles->Play(false);
        else
            particles->Stop(false);
}

void ShowBank(engine::GameObject& bank, bool shown)
{
    // A hidden bank is scaled away rather than deactivated, so its object stays active in the
    // scene.
    bank.GetTransform().SetLocalScale(shown ? engine::Vec2{1.0f, 1.0f} : engine::Vec2{});
}

void SetTexts(engine::GameObject* column, std::string_view name, const std::string& value)
{
    if (!column)
        return; // a HUD without this column shows nothing of it
    // There is no early exit, so every text of that name under the column gets the value.
    for (auto* text : column->GetComponentsInChildren<engine::Text>(true))
        if (text->GetObject().Name() == name)
            text->text = value;
}

} // namespace

// Depends on its arguments alone. Slots fill from the front, and those left over keep the default
// value, for which ShowBadges lights no sprite.
std::array<OnlineShip::WantedBadge, 5> OnlineShip::WantedBadges(int gold, bool goldRun)
{
    std::array<WantedBadge, BADGE_SLOTS> slots{};
    if (!goldRun || gold <= 0)
        return slots;
    if (gold < ALL_GOLD_BELOW)
    {
        // Integer division drops the started badge: 499 gold gives none, 1400 gives two. The cap
        // holds the index inside the array.
        for (int i = 0; i < std::min(gold / GOLD_PER_BADGE, BADGE_SLOTS); ++i)
            slots[static_cast<std::size_t>(i)] = WantedBadge::Gold;
        return slots;
    }
    // Treasures take the first slots and golds share what is left. With 5500 gold there are two
    // treasures and 500 / 500 = 1 gold. With 7499 there are two treasures and 2499 / 500 = 4
    // golds, which would need six slots, so golds is cut to three.
    const int treasures = std::min(gold / GOLD_PER_TREASURE, BADGE_SLOTS);
    const int extra = (gold % GOLD_PER_TREASURE) / GOLD_PER_BADGE;
    const int golds = treasures + extra <= BADGE_SLOTS ? extra : BADGE_SLOTS - treasures;
    for (int i = 0; i < treasures; ++i)
        slots[static_cast<std::size_t>(i)] = WantedBadge::Treasure;
    for (int i = treasures; i < treasures + golds; ++i)
        slots[static_cast<std::size_t>(i)] = WantedBadge::Gold;
    return slots;
}

// Sent to the master alone. If the score manager or its network view is absent, the event is
// dropped without notice.
void OnlineShip::ReportEvent(const std::string& author, int event, const std::string& other, int value)
{
    engine::GameObject* manager = GetScene().Find(SCORE_MANAGER);
    if (auto* view = manager ? manager->GetComponent<net::NetworkView>() : nullptr)
        view->Rpc("CallEvent", net::Target::MasterClient, author, event, other, value);
}

// Calls are matched by name and argument list, so a handler's string and parameter types have to
// agree with the Rpc that sends it, such as the UnSetPlayerGoldBank sent by TreasureStep with one
// string.
void OnlineShip::BindTreasureCalls()
{
    net::NetworkView* view = View();
    view->On<std::string>(
        "SetPlayerGoldBank",
        [this](const net::RpcInfo& info, std::string id)
        {
            if (FromMaster(info))
                SetPlayerGoldBank(id);
        },
        this);
    view->On<std::string>(
        "UnSetPlayerGoldBank",
        [this](const net::RpcInfo& info, std::string id)
        {
            // The master's scoring (death, spawn), or the owner itself at the end of a deposit.
            if (FromMaster(info) || FromOwner(info))
                UnSetPlayerGoldBank(id);
        },
        this);
    view->On<std::string, int, int, int>(
        "UpdateStatDisplay",
        [this](const net::RpcInfo&, std::string id, int newGold, int multiplier, int bank)
        { UpdateStatDisplay(id, newGold, multiplier, bank); },
        this);
}

void OnlineShip::SetPlayerGoldBank(const std::string& author)
{
    // Only the owner's copy holds a bank and an arrow; the other copies ignore the call, as does a
    // ship with another id.
    if (!IsMine() || author != NetWorkId())
        return;
    heard.push_back("SetPlayerGoldBank");
    if (playerGoldBank)
        return; // one bank at a time
    // The list is kept between runs, so the scene is searched here only when no bank is known yet.
    if (playerGoldBanks.empty())
        FindBanks();
    // With four banks the draw below is Range(0, 3), and index 3 is the one never drawn.
    const int count = static_cast<int>(playerGoldBanks.size());
    if (count == 0)
        return;
    // The last bank of the list is kept out of the draw.
    TakeBank(static_cast<std::size_t>(Instance().GetRandom().Range(0, count - 1)));
}

// Serves both the first draw and taking a bank again after a new search. A number outside the list
// or a bank that is gone leaves the current state untouched.
void OnlineShip::TakeBank(std::size_t index)
{
    if (index >= playerGoldBanks.size())
        return;
    engine::GameObject* bank = playerGoldBanks[index].Get();
    if (!bank)
        return;
    playerGoldBank = bank;
    // The number outlives the bank object, which lets TreasureStep notice that an assigned bank
    // has vanished.
    playerGoldBankNumber = static_cast<int>(index);
    ShowBank(*bank, true);
    // The arrow is made once and later only switched on and off. Without a registered template the
    // run goes on with no arrow.
    if (!hidingSpotPointer && Instance().GetResources().HasTemplate(hidingSpotPointerTemplate))
        hidingSpotPointer =
            GetScene().Instantiate(hidingSpotPointerTemplate, GetTransform().Position() + POINTER_OFFSET);
    if (engine::GameObject* pointer = hidingSpotPointer.Get())
    {
        pointer->SetActive(true);
        DisplayPointer(*bank);
    }
    PlayParticles(*bank, false);
}

void OnlineShip::FindBanks()
{
    // Rebuilding hides and silences all banks, an assigned one included, so TakeBank has to come
    // after it. Bank numbers are positions in this list and follow the order of the scene search.
    playerGoldBanks.clear();
    for (engine::GameObject* bank : GetScene().FindAllWithTag(TAG_GOLD_BANK))
    {
        playerGoldBanks.emplace_back(bank);
        ShowBank(*bank, false);
        PlayParticles(*bank, false);
    }
}

void OnlineShip::UnSetPlayerGoldBank(const std::string& author)
{
    if (!IsMine() || author != NetWorkId())
        return;
    heard.push_back("UnSetPlayerGoldBank");
    // The anchor had stopped the ship, so its speed is taken again from the health controller.
    if (isAnchorOn)
    {
        isAnchorOn = false;
        if (auto* health = GetComponent<HealthController>())
            currentSpeed = health->CurrentSpeed;
    }
    if (net::NetworkView* view = View())
        view->Rpc("ReloadSpriteShip", net::Target::All, std::string("SailSprite"));
    playerGoldBank = {};
    if (engine::GameObject* pointer = hidingSpotPointer.Get())
        pointer->SetActive(false);
    // All known banks are hidden, not just the assigned one.
    for (auto& bank : playerGoldBanks)
        if (engine::GameObject* b = bank.Get())
            ShowBank(*b, false);
    // Tells TreasureStep that the bank was given up on purpose, so it does not search for it.
    playerGoldBankNumber = -1;
}

void OnlineShip::DisplayPointer(engine::GameObject& bank)
{
    engine::GameObject* pointer = hidingSpotPointer.Get();
    if (!pointer)
        return;
    // Runs from the bank to the arrow, since the arrow's up axis is meant to face away from the
    // bank.
    const engine::Vec2 d = pointer->GetTransform().Position() - bank.GetTransform().Position();
    const float length = d.Length();
    // Arrow and bank at the same spot give no direction; the zero vector then stops the turn
    // instead of dividing by zero.
    const engine::Vec2 v = length < MIN_POINTER_LENGTH ? engine::Vec2{} : d * (1.0f / length);
    const engine::Vec2 up = pointer->GetTransform().Up();
    // The cross product is the signed sine between the two directions. With the bank straight to
    // the right and the arrow upright, v is (-1, 0) and up is (0, 1), so the product is -1 and the
    // velocity is +200, turning the up axis to the left.
    if (auto* body = pointer->GetComponent<engine::Rigidbody2D>())
        body->SetAngularVelocity(POINTER_TURN * (v.x * up.y - v.y * up.x));
}

// Returns true only if a deposit was begun by this call; a refusal changes nothing.
bool OnlineShip::StartDeposit(engine::GameObject& bank)
{
    engine::GameObject* mine = playerGoldBank.Get();
    // Banks are compared by name, not by object, so a second bank with the same name would be
    // accepted too.
    if (puttingGoldInBankDebuff > 0 || IsPuttingGoldInBank || gold <= 0 || !mine || bank.Name() != mine->Name() ||
        !Contains(bank.Name(), BANK_MARK))
        return false;
    if (!isAnchorOn)
        if (net::NetworkView* view = View())
            view->Rpc("ReloadSpriteShip", net::Target::All, std::string("StopSprite"));
    if (auto* body = GetComponent<engine::Rigidbody2D>())
        body->SetMass(DEPOSIT_MASS);
    currentSpeed = 0.0f;
    // Also serves as a flag: TreasureStep takes zero to mean that no deposit is being timed.
    startTimeGoldBank = static_cast<float>(GetTime().time);
    PlayParticles(*mine, true);
    // Together with IsPuttingGoldInBank this blocks the broadsides through FireAllowed until
    // TreasureStep clears both.
    DisableInputs = true;
    IsPuttingGoldInBank = true;
    return true;
}

void OnlineShip::TreasureStep()
{
    timerDamage += static_cast<float>(GetTime().deltaTime);
    timerLandFriction += static_cast<float>(GetTime().deltaTime);
    // The arrow follows the ship in every mode by position only; its angle is left to the turning
    // body.
    if (engine::GameObject* pointer = hidingSpotPointer.Get())
        pointer->GetTransform().SetPosition(GetTransform().Position() + POINTER_OFFSET);
    if (GameSettings::Of(Instance()).OnlineMode != game::OnlineMode::GoldenRun)
        return;
    if (engine::GameObject* bank = playerGoldBank.Get())
    {
        if (engine::GameObject* pointer = hidingSpotPointer.Get())
        {
            DisplayPointer(*bank);
            const float away = (pointer->GetTransform().Position() - bank->GetTransform().Position()).Length();
            // Close to the bank the arrow is hidden: at 19 units it is off, at 20 it is on. It is
            // still steered while hidden.
            pointer->SetActive(away >= POINTER_HIDE_DISTANCE);
        }
    }
    else if (playerGoldBankNumber >= 0)
    {
        // The assigned bank no longer exists, so the other stored handles may be stale too and the
        // list is rebuilt.
        FindBanks();
        if (playerGoldBankNumber > 0)
            TakeBank(static_cast<std::size_t>(playerGoldBankNumber));
    }
    const float timeForHideGold = GameConfigurationManager::Of(Instance()).timeForHideGold;
    if (IsPuttingGoldInBank && startTimeGoldBank > 0.0f &&
        static_cast<float>(GetTime().time) - startTimeGoldBank > timeForHideGold)
    {
        // Has to precede the broadcast, whose handler empties playerGoldBank.
        if (engine::GameObject* bank = playerGoldBank.Get())
            PlayParticles(*bank, true);
        if (net::NetworkView* view = View())
            view->Rpc("UnSetPlayerGoldBank", net::Target::All, NetWorkId());
        if (auto* body = GetComponent<engine::Rigidbody2D>())
            body->SetMass(AFTER_DEPOSIT_MASS);
        // Reported before the gold is zeroed; the other way round the master would be told 0.
        ReportEvent(NetWorkId(), EVENT_PUT_TREASURE_IN_BANK, NetWorkId(), gold);
        gold = 0;
        startTimeGoldBank = 0.0f;
        // The countdown sits in the else branch, so it starts on the next step and refuses
        // deposits for 120 gold run steps.
        puttingGoldInBankDebuff = DEPOSIT_LOCK_OUT_FRAMES;
        DisableInputs = false;
        IsPuttingGoldInBank = false;
    }
    else if (puttingGoldInBankDebuff > 0)
        --puttingGoldInBankDebuff;
}

void OnlineShip::UpdateStatDisplay(const std::string& id, int newGold, int multiplier, int bank)
{
    // Only shows figures the master broadcast; the id must be this ship's.
    if (id != NetWorkId())
        return;
    gold = newGold;
    goldMultiplicator = multiplier;
    goldInBank = bank;
    // The figures are stored on each copy of the ship, but the HUD belongs to the owner's player
    // alone.
    if (IsMine())
    {
        engine::Scene& scene = GetScene();
        SetTexts(scene.Find(LEFT_COLUMN), "GoldText", std::to_string(newGold));
        engine::GameObject* central = scene.Find(CENTRAL_COLUMN);
        SetTexts(central, "LairGoldText", std::to_string(bank));
        SetTexts(central, "MultiplierText", "x" + std::to_string(multiplier));
    }
    ShowBadges();
}

void OnlineShip::ShowBadges()
{
    // One index serves both arrays below, so playerWantedDisplay may not hold more slots than
    // wantedBadges.
    wantedBadges = WantedBadges(gold, GameSettings::Of(Instance()).OnlineMode == game::OnlineMode::GoldenRun);
    // Each slot holds a gold and a treasure sprite; at most one of them shows.
    for (std::size_t i = 0; i < playerWantedDisplay.size(); ++i)
        if (engine::GameObject* slot = playerWantedDisplay[i].Get())
            for (auto* sprite : slot->GetComponentsInChildren<engine::SpriteRenderer>(true))
            {
                const std::string& name = sprite->GetObject().Name();
                // Names are matched by part and by case; a sprite whose name holds neither word is
                // switched off.
                sprite->SetEnabled((wantedBadges[i] == WantedBadge::Gold && Contains(name, GOLD_SPRITE)) ||
                                   (wantedBadges[i] == WantedBadge::Treasure && Contains(name, TREASURE_SPRITE)));
            }
}

void RegisterOnlineShipTreasureTemplates(engine::GameInstance& instance)
{
    engine::Resources& resources = instance.GetResources();
    // The arrow's template stands for all three, which are registered together, so a repeated call
    // does nothing.
    if (resources.HasTemplate(OnlineShip::POINTER_TEMPLATE))
        return;
    resources.RegisterTemplate(OnlineShip::POINTER_TEMPLATE,
                               [](engine::GameObject& root)
                               {
                                   // A kinematic body turns at the angular velocity DisplayPointer
                                   // sets without being pushed by forces or collisions.
                                   root.AddComponent<engine::Rigidbody2D>(engine::BodyType::Kinematic);
                                   auto& arrow = root.AddComponent<engine::ShapeRenderer>();
                                   // The body turns its up axis away from the bank: the tip is drawn down.
                                   arrow.points = {{0.0f, -1.2f},  {0.7f, 0.0f},   {0.25f, 0.0f}, {0.25f, 1.0f},
                                                   {-0.25f, 1.0f}, {-0.25f, 0.0f}, {-0.7f, 0.0f}};
                                   arrow.color = engine::Color::Rgba8(255, 205, 60, 230);
                                   arrow.outlineColor = engine::Color::Rgba8(60, 40, 0);
                                   arrow.outlineWidth = 2.0f;
                                   arrow.sortingLayer = POINTER_LAYER;
                               });
    resources.RegisterTemplate(OnlineShip::FULL_INVENTORY_TEMPLATE,
                               [](engine::GameObject& root)
                               {
                                   root.AddComponent<engine::RectTransform>().SetFixed({0.5f, 0.5f}, {}, {420, 60});
                                   root.AddComponent<engine::Image>().color = engine::Color::Rgba8(16, 28, 46, 235);
                                   engine::GameObject& label = root.GetScene().CreateObject("Text", &root);
                                   label.AddComponent<engine::RectTransform>().Stretch();
                                   auto& text = label.AddComponent<engine::Text>();
                                   text.fontSize = 22.0f;
                                   text.alignment = engine::TextAnchor::MiddleCenter;
                                   text.color = engine::Color::Rgba8(240, 236, 222);
                               });
    resources.RegisterTemplate(OnlineShip::CLIFF_HIT_TEMPLATE,
                               [](engine::GameObject& root)
                               {
                                   auto& splash = root.AddComponent<engine::ShapeRenderer>();
                                   splash.kind = engine::ShapeKind::Circle;
                                   splash.radius = 1.6f;
                                   splash.filled = false;
                                   splash.lineWidth = 3.0f;
                                   splash.color = engine::Color::Rgba8(235, 245, 255, 200);
                                   // One layer below the arrow, so the ring does not cover it.
                                   splash.sortingLayer = POINTER_LAYER - 1;
                               });
}

} // namespace game
