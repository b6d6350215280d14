// The online gold run with three captains on the hub: a sunk ship's gold drop, taken by another
// ship, a hidden bank assigned with its arrow, the 13 s deposit, the master's bank rising, the
// lock-out after it, and the wanted badges over a ship carrying gold.
#include "core/GameConfigurationManager.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "net/NetworkView.h"
#include "online/DisplayStats.h"
#include "online/ScoreManager.h"
#include "online_ship/OnlineShip.h"
#include "tests/online_ship/ShipContactsFixture.h"

#include <array>
#include <gtest/gtest.h>

namespace online_tests
{
namespace
{

using engine::Vec2;
using Badge = game::OnlineShip::WantedBadge;

const net::Properties GNR{{"map", 3}, {"mode", std::string("GoldenRun")}, {"TimeForWin", 15}};

// Three clients run side by side, each holding its own copy of all the ships. The tests drive play
// by placing ships, changing a captain's score record or sending a call to the master, then wait
// until the effect shows on the ship copies, since nothing crosses between clients at once.
class TreasureRunTest : public ShipContactsFixture
{
protected:
    void SetUp() override
    {
        ShipContactsFixture::SetUp();
        a = &AddPeer("Anne");
        b = &AddPeer("Bart");
        c = &AddPeer("Cleo");
    }

    // Returns the first live drop holding gold among the children of that client's drop handler,
    // or null if there is none. The handler must already exist in the scene, so call this only
    // once a match has begun.
    static game::DisplayStats* DropOn(const Peer& p)
    {
        for (engine::GameObject* d : p.Find("GoldDropHandler")->Children())
            if (!d->IsDestroyed())
                if (auto* stats = d->GetComponent<game::DisplayStats>(); stats && stats->Gold > 0)
                    return stats;
        return nullptr;
    }
    // Sends a scoring event to the master as that client would. Both tests name the same captain
    // as author and other, with 5000 damage, so the captain sinks by her own report.
    static void SendCall(const Peer& from, const std::string& author, Event e, const std::string& other, int value)
    {
        engine::GameInstance::Scope scope(*from.game);
        from.Find(game::ScoreManager::OBJECT_NAME)
            ->GetComponent<net::NetworkView>()
            ->Rpc("CallEvent", net::Target::MasterClient, author, static_cast<int>(e), other, value);
    }
    // The master's scoring assigns a bank to the player, as after a gold drop.
    void AssignBank(const Peer& whose)
    {
        // The call goes out from Anne's client, which plays the master here, through her copy of
        // the named ship. It skips the gold drop altogether, so a bank can be assigned to a
        // captain who carries no gold.
        engine::GameInstance::Scope scope(*a->game);
        a->ShipOf(whose.Id())->GetComponent<net::NetworkView>()->Rpc("SetPlayerGoldBank", net::Target::All, whose.Id());
    }
    // Sails Cleo's ship out of whatever it is in, then into the point.
    void EnterAt(Vec2 at)
    {
        // A deposit starts when the ship enters the bank, so a ship already lying there must leave
        // before it can enter again. The 60 units take it clear, and three frames on each side let
        // the contacts register.
        Place(*c, at + Vec2{0.0f, 60.0f});
        Frames(3);
        Place(*c, at);
        Frames(3);
    }
    // Cleo must hold a bank when this is called; the tests wait for playerGoldBank to be set
    // first.
    Vec2 BankAt() const { return Own(*c).playerGoldBank.Get()->GetTransform().Position(); }
    // A hidden bank stays in the scene at zero scale, so its position can be read and a ship
    // placed on it even while it can't be seen.
    static bool Shown(const engine::GameObject& bank) { return bank.GetTransform().LocalScale().x > 0.0f; }

    Peer* a = nullptr;
    Peer* b = nullptr;
    Peer* c = nullptr;
};

TEST(WantedBadges, TreasureForEachFullChestAndGoldForEachFiveHundredLeft)
{
    const Badge G = Badge::Gold;
    const Badge T = Badge::Treasure;
    const Badge N = Badge::None;
    struct Case
    {
        int gold;
        bool goldRun;
        std::array<Badge, 5> want;
    };
    // The rows fit this sum: below 3000 there is one gold per 500, and from 3000 on one treasure
    // per 2500, then one gold per 500 of the rest, cut off at five slots. So 3000 gives one
    // treasure and one gold, 7600 gives three treasures with 100 left over, and 12400 gives four
    // treasures and has room for just one of its four golds.
    const Case cases[] = {
        {0, true, {N, N, N, N, N}},      {499, true, {N, N, N, N, N}},   {1300, true, {G, G, N, N, N}},
        {2999, true, {G, G, G, G, G}},   {3000, true, {T, G, N, N, N}},  {7600, true, {T, T, T, N, N}},
        {12400, true, {T, T, T, T, G}},  {20000, true, {T, T, T, T, T}}, {15000, true, {T, T, T, T, T}},
        {12400, false, {N, N, N, N, N}}, {-500, true, {N, N, N, N, N}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(std::to_string(k.gold) + (k.goldRun ? " gold run" : " other mode"));
        EXPECT_TRUE(game::OnlineShip::WantedBadges(k.gold, k.goldRun) == k.want);
    }
}

TEST_F(TreasureRunTest, FromADeathDropToTheBankWithThreeCaptains)
{
    ASSERT_TRUE(Begin({a, b, c}, GNR));
    const Vec2 wreck{300.0f, 300.0f};
    const Vec2 away{300.0f, -300.0f};
    // The ships stand at three corners 600 units apart, so neither Anne nor Bart can touch the
    // drop meant for Cleo.
    Place(*a, {-300.0f, 300.0f});
    Place(*b, wreck);
    Place(*c, away);
    Frames(30);
    game::OnlineShip& cleo = Own(*c);
    ASSERT_EQ(cleo.playerGoldBanks.size(), 3u);
    for (const auto& bank : cleo.playerGoldBanks)
        EXPECT_FALSE(Shown(*bank.Get())) << "every bank stays hidden before a drop is taken";
    // The badge slots of Anne's copy of Cleo's floating plate.
    engine::GameObject* canvas = a->ShipOf(c->Id())->playerCanvas.Get();
    ASSERT_NE(canvas, nullptr);
    // A missing slot, child or renderer counts as a badge not shown.
    auto badge = [&](int slot, const char* sprite)
    {
        engine::GameObject* s = a->ShipOf(c->Id())->playerWantedDisplay[static_cast<std::size_t>(slot)].Get();
        engine::GameObject* o = s ? s->FindChild(sprite) : nullptr;
        auto* r = o ? o->GetComponent<engine::SpriteRenderer>() : nullptr;
        return r && r->IsEnabled();
    };

    // Bart sinks with 1200 gold aboard: the master drops it where he went down.
    Record(*b).gold = 1200;
    SendCall(*b, b->Id(), Event::TakeLandDamage, b->Id(), 5000);
    ASSERT_TRUE(FramesUntil([&] { return DropOn(*c) != nullptr; }, 30));
    EXPECT_EQ(DropOn(*c)->Gold, 1200);
    // Copied while the drop exists, because Cleo is sent to this same spot twice.
    const Vec2 drop = DropOn(*c)->GetObject().GetTransform().Position();

    // A drop already taken on Cleo's client is ignored.
    DropOn(*c)->IsLocked = true;
    Place(*c, drop);
    Frames(20);
    EXPECT_TRUE(Of(Event::PickTreasure).empty());
    // The lock was set on Cleo's copy alone, and the drop is still there on Anne's client, so
    // nothing was taken.
    ASSERT_NE(DropOn(*a), nullptr);
    // Cleo leaves before the lock is lifted, so that her return is a fresh contact with a free
    // drop.
    Place(*c, away);
    Frames(3);
    DropOn(*c)->IsLocked = false;

    // Cleo sails over it: the master pays her and assigns her a hidden bank.
    Place(*c, drop);
    ASSERT_TRUE(FramesUntil([&] { return cleo.playerGoldBank.Get() != nullptr; }, 30));
    ASSERT_EQ(Of(Event::PickTreasure).size(), 1u);
    EXPECT_EQ(Of(Event::PickTreasure).front().other, b->Id()) << "the drop names whose gold it was";
    EXPECT_EQ(Record(*c).gold, 1300) << "1 x (1200 + 100)";
    engine::GameObject* bank = cleo.playerGoldBank.Get();
    EXPECT_NE(bank->Name().find("TreasureHidingSpot"), std::string::npos);
    EXPECT_TRUE(cleo.playerGoldBankNumber == 0 || cleo.playerGoldBankNumber == 1) << "the last bank is never drawn";
    for (const auto& other : cleo.playerGoldBanks)
        EXPECT_EQ(Shown(*other.Get()), other.Get() == bank);
    engine::GameObject* arrow = cleo.hidingSpotPointer.Get();
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->ActiveSelf()) << "the bank is far away";
    // Gives the arrow time to turn before its direction is measured.
    Frames(90);
    const Vec2 toBank = (bank->GetTransform().Position() - arrow->GetTransform().Position()).Normalized();
    // The arrow's tip lies along its negative up axis. A dot product above 0.95 allows about 18
    // degrees of error.
    EXPECT_GT(Vec2::Dot(-arrow->GetTransform().Up(), toBank), 0.95f) << "the arrow points at the bank";
    for (const Peer* p : {a, b})
        EXPECT_EQ(p->ShipOf(c->Id())->playerGoldBank.Get(), nullptr) << "only Cleo's own copy holds her bank";

    // The broadcast carries her gold to every copy, and the badges show it.
    ASSERT_TRUE(FramesUntil([&] { return cleo.gold == 1300 && a->ShipOf(c->Id())->gold == 1300; }, 60));
    // 1300 gold makes two gold badges; the three slots left out of the list are value-initialised
    // and must match as empty.
    EXPECT_TRUE(a->ShipOf(c->Id())->wantedBadges == (std::array<Badge, 5>{Badge::Gold, Badge::Gold}));
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(badge(i, "Gold"), i < 2);
        EXPECT_FALSE(badge(i, "Treasure"));
    }

    // Another bank, even shown, is not hers.
    engine::GameObject* otherBank = nullptr;
    for (const auto& other : cleo.playerGoldBanks)
        if (other.Get() != bank)
            otherBank = other.Get();
    // Shown by hand, so that being hidden can't be the reason the deposit is refused.
    otherBank->GetTransform().SetLocalScale({1.0f, 1.0f});
    EnterAt(otherBank->GetTransform().Position());
    EXPECT_FALSE(cleo.IsPuttingGoldInBank);
    otherBank->GetTransform().SetLocalScale({});

    // Her own bank: the deposit runs 13 s, heavy, stopped and deaf to input.
    EnterAt(bank->GetTransform().Position());
    ASSERT_TRUE(cleo.IsPuttingGoldInBank);
    EXPECT_TRUE(cleo.DisableInputs);
    EXPECT_FLOAT_EQ(cleo.GetComponent<engine::Rigidbody2D>()->Mass(), 1000.0f);
    EXPECT_TRUE(bank->GetComponent<engine::ParticleSystem>()->IsPlaying());
    Frames(10);
    EXPECT_EQ(a->ShipOf(c->Id())->shownSprite, "StopSprite") << "every client sees the sails down";
    // Taken after the ten frames in which the ship comes to rest, so any later drift comes from
    // the deposit itself.
    const Vec2 resting = cleo.GetTransform().Position();
    // With the 3 frames of EnterAt and the 10 above, this makes 733 of the 780 frames that 13 s
    // take at 60 a second. The wait of up to 90 more then spans the end.
    Frames(12 * 60);
    EXPECT_TRUE(cleo.IsPuttingGoldInBank) << "not before 13 s";
    EXPECT_TRUE(Of(Event::PutTreasureInBank).empty());
    EXPECT_LT((cleo.GetTransform().Position() - resting).Length(), 0.01f);
    ASSERT_TRUE(FramesUntil([&] { return !Of(Event::PutTreasureInBank).empty(); }, 90));
    const auto banked = Of(Event::PutTreasureInBank);
    EXPECT_EQ(banked.front().sender, c->Id());
    EXPECT_EQ(banked.front().value, 1300);
    // The master books the deposit and its answer has to travel back before Cleo's ship is let go.
    Frames(3);
    EXPECT_EQ(Record(*c).goldInBank, 1300) << "the master's bank rises";
    EXPECT_EQ(Record(*c).gold, 0);
    EXPECT_FALSE(cleo.IsPuttingGoldInBank);
    EXPECT_FALSE(cleo.DisableInputs);
    EXPECT_FLOAT_EQ(cleo.GetComponent<engine::Rigidbody2D>()->Mass(), 2.0f);
    EXPECT_EQ(cleo.playerGoldBank.Get(), nullptr) << "released";
    EXPECT_EQ(cleo.playerGoldBankNumber, -1);
    EXPECT_FALSE(arrow->ActiveSelf());
    EXPECT_FALSE(Shown(*bank));
    EXPECT_EQ(a->ShipOf(c->Id())->shownSprite, "SailSprite");

    // The next 120 frames: a new bank, then new gold, but no deposit yet.
    AssignBank(*c);
    ASSERT_TRUE(FramesUntil([&] { return cleo.playerGoldBank.Get() != nullptr; }, 10));
    EnterAt(BankAt());
    EXPECT_FALSE(cleo.IsPuttingGoldInBank) << "no gold, no deposit";
    Record(*c).gold = 800;
    ASSERT_TRUE(FramesUntil([&] { return cleo.gold == 800; }, 40));
    // Cleo already lies in the bank from the try without gold, so she has to sail out and in again
    // to be considered.
    EnterAt(BankAt());
    EXPECT_FALSE(cleo.IsPuttingGoldInBank) << "within 120 frames of the last deposit";
    // The waits since the deposit add up to about 65 frames at most, so the lock-out still runs
    // and is what refused her.
    EXPECT_GT(cleo.puttingGoldInBankDebuff, 0);
    ASSERT_TRUE(FramesUntil([&] { return cleo.puttingGoldInBankDebuff == 0; }, 120));
    EnterAt(BankAt());
    EXPECT_TRUE(cleo.IsPuttingGoldInBank) << "the lock-out is over";
}

TEST_F(TreasureRunTest, ADeathDuringTheDepositBanksNothingAndTheGoldDrops)
{
    ASSERT_TRUE(Begin({a, b, c}, GNR));
    game::OnlineShip& cleo = Own(*c);
    AssignBank(*c);
    ASSERT_TRUE(FramesUntil([&] { return cleo.playerGoldBank.Get() != nullptr; }, 10));
    Record(*c).gold = 900;
    ASSERT_TRUE(FramesUntil([&] { return cleo.gold == 900; }, 60));
    EnterAt(BankAt());
    ASSERT_TRUE(cleo.IsPuttingGoldInBank);

    // Sent while the deposit is running, so the sinking has to cut it short.
    SendCall(*c, c->Id(), Event::TakeLandDamage, c->Id(), 5000);
    ASSERT_TRUE(FramesUntil([&] { return cleo.IsDead; }, 20));
    Frames(5);
    EXPECT_EQ(cleo.playerGoldBank.Get(), nullptr) << "the master's release on death";
    EXPECT_EQ(cleo.playerGoldBankNumber, -1);
    // Looked up on Bart's client to show that the drop reaches the other captains, not just the
    // one who sank.
    ASSERT_NE(DropOn(*b), nullptr) << "her gold lies on the water for the others";
    EXPECT_EQ(DropOn(*b)->Gold, 900);
    // 840 frames outlast the 780 of a full deposit, so one still running after the death would
    // have shown up by now.
    Frames(14 * 60);
    EXPECT_TRUE(Of(Event::PutTreasureInBank).empty()) << "a sunk ship banks nothing";
    EXPECT_EQ(Record(*c).goldInBank, 0);
}

} // namespace
} // namespace online_tests
