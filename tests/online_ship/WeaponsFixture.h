#pragma once
// Online matches on the hub for the ship's weapons: ships held still and lined up, the HUD's item
// stack armed by hand, balls found on each client.
#include "core/BonusAndStackController.h"
#include "core/PlayerCannonsManager.h"
#include "engine/core/GameObject.h"
#include "net/NetworkView.h"
#include "online/ScoreManager.h"
#include "online_ship/Bullet.h"
#include "online_ship/OnlineShip.h"
#include "online_ship/OnlineUIController.h"
#include "tests/online/OnlineFixture.h"

#include <string>
#include <vector>

namespace online_tests
{

class WeaponsFixture : public OnlineFixture
{
protected:
    const net::Properties FFA{{"map", 1}, {"mode", std::string("FFA")}, {"kills", 10}};

    // A match of the named captains, every ship spawned and held still (as in a countdown).
    bool Match(const std::vector<std::string>& names)
    {
        for (const std::string& n : names)
            peers_.push_back(&AddPeer(n));
        if (!StartMatch(peers_, FFA) || !SpawnAll(peers_))
            return false;
        for (Peer* p : peers_)
            p->ShipOf(p->Id())->respawnTimeLeft = [] { return 1.0f; };
        return true;
    }
    static game::OnlineShip& Own(const Peer& p) { return *p.ShipOf(p.Id()); }
    // Puts the target's hull `gap` units off the shooter's right side, on every client.
    void LineUp(Peer& shooter, Peer& target, float gap)
    {
        game::OnlineShip& own = Own(shooter);
        game::OnlineShip& victim = Own(target);
        victim.GetTransform().SetPosition(own.GetTransform().Position() + own.GetTransform().Right() * gap);
        victim.GetTransform().SetRotation(own.GetTransform().Rotation());
        Round(40);
    }
    // The HUD's item stack of that client (the match HUD gets one if it has none yet).
    static game::BonusAndStackController& StackOf(Peer& p)
    {
        engine::GameInstance::Scope scope(*p.game);
        if (auto* stack = p.GetScene().FindObjectOfType<game::BonusAndStackController>(true))
            return *stack;
        engine::GameObject* hud = p.GetScene().Find(game::OnlineUIController::OBJECT_NAME);
        return hud->AddComponent<game::BonusAndStackController>();
    }
    static void Press(game::OnlineShip& ship, bool right = true)
    {
        engine::GameInstance::Scope scope(ship.Instance());
        right ? ship.FireTwoButtonDown() : ship.FireOneButtonDown();
    }
    static void Release(game::OnlineShip& ship, bool right = true)
    {
        engine::GameInstance::Scope scope(ship.Instance());
        right ? ship.FireTwoButtonUp() : ship.FireOneButtonUp();
    }
    static float Cooldown(const Peer& p)
    {
        engine::GameInstance::Scope scope(*p.game);
        return game::PlayerCannonsManager::GenericCoolDownForShoooting();
    }
    // Balls on that client whose name starts so (the shooter's client names its balls by kind).
    static std::vector<game::Bullet*> Balls(const Peer& p, const std::string& prefix = "")
    {
        std::vector<game::Bullet*> out;
        for (engine::GameObject* o : p.GetScene().FindAllWithTag(game::Bullet::TAG))
            if (o->Name().starts_with(prefix))
                if (auto* b = o->GetComponent<game::Bullet>())
                    out.push_back(b);
        return out;
    }
    // That client's copy of a ball, by the ball's view id.
    static game::Bullet* CopyOf(const Peer& p, int32_t viewId)
    {
        for (engine::GameObject* o : p.GetScene().FindAllWithTag(game::Bullet::TAG))
            if (auto* v = o->GetComponent<net::NetworkView>(); v && v->ViewId() == viewId)
                return o->GetComponent<game::Bullet>();
        return nullptr;
    }
    game::ScoreManager::PlayerStats& Record(const Peer& on, const Peer& whose)
    {
        return *on.Sm().GetPlayerStatsById(whose.Id());
    }
    int Hull(const Peer& on, const Peer& whose) { return Record(on, whose).health + Record(on, whose).armor; }

    std::vector<Peer*> peers_;
};

} // namespace online_tests
