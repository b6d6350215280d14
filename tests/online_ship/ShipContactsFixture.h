#pragma once
// A match on the hub whose master records every scoring event it receives, frame-stamped, with
// helpers to put a player's own ship somewhere on its own client.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "net/NetworkView.h"
#include "online/ScoreManager.h"
#include "online_ship/OnlineShip.h"
#include "tests/online/OnlineFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace online_tests
{

class ShipContactsFixture : public OnlineFixture
{
protected:
    using Event = game::ScoreManager::Event;

    struct Reported
    {
        int frame;
        std::string sender;
        std::string author;
        Event event;
        std::string other;
        int value;
    };

    // Starts the match, spawns every ship and records the master's incoming events.
    bool Begin(const std::vector<Peer*>& members, const net::Properties& props)
    {
        members_ = members;
        if (!StartMatch(members, props) || !SpawnAll(members))
            return false;
        // The spawn countdown and the first stats broadcast are over before anything is measured;
        // meanwhile the ships wait out at sea, well apart and away from every shore.
        float x = 300.0f;
        for (Peer* p : members)
        {
            Hold(*p, true);
            Place(*p, {x, -300.0f});
            x += 40.0f;
        }
        Frames(360);
        auto* view = members.front()->Find(game::ScoreManager::OBJECT_NAME)->GetComponent<net::NetworkView>();
        view->On<std::string, int, std::string, int>(
            "CallEvent",
            [this](const net::RpcInfo& info, std::string author, int evt, std::string other, int value) {
                reports.push_back({frame_, info.sender.userId, author, static_cast<Event>(evt), other, value});
            });
        return true;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            Round();
            ++frame_;
        }
    }
    template <class F> bool FramesUntil(F&& condition, int maxFrames)
    {
        for (int i = 0; i < maxFrames; ++i)
        {
            if (condition())
                return true;
            Frames(1);
        }
        return condition();
    }

    game::OnlineShip& Own(const Peer& p) const { return *p.ShipOf(p.Id()); }

    // Holds a player's ship where it is (the respawn hook keeps the owner's copy still).
    void Hold(const Peer& p, bool held)
    {
        if (held)
            Own(p).respawnTimeLeft = [] { return 1.0f; };
        else
            Own(p).respawnTimeLeft = nullptr;
    }
    void HoldAll()
    {
        for (Peer* p : members_)
            Hold(*p, true);
    }

    // Puts the owner's copy there; the other clients see it after the pose sync.
    void Place(const Peer& p, engine::Vec2 at) { Own(p).GetTransform().SetPosition(at); }

    // The events of a kind the master received, in order.
    std::vector<Reported> Of(Event e) const
    {
        std::vector<Reported> out;
        for (const Reported& r : reports)
            if (r.event == e)
                out.push_back(r);
        return out;
    }

    game::ScoreManager::PlayerStats& Record(const Peer& whose) const
    {
        return *members_.front()->Sm().GetPlayerStatsById(whose.Id());
    }

    std::vector<Reported> reports;
    std::vector<Peer*> members_;
    int frame_ = 0;
};

} // namespace online_tests
