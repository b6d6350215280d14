#pragma once
// On the player's ship: sends the consumables stored aboard the sailed ship to the backend
// ("UpdateShipItems") each time that storage changes online or in free sailing.
#include "core/DataBaseHttpCallController.h"
#include "core/ShipItemsUploader.h"

namespace engine
{
class GameInstance;
}

namespace game
{

class OnlineShipBddRequest : public DataBaseHttpCallController, public ShipItemsUploader
{
public:
    enum class OnlineShipBddRequestStatus
    {
        standBy = 0,
        waitingUpdateShipResponse = 1
    };

    static constexpr const char* UPDATE_SHIP_ITEMS = "UpdateShipItems";
    static constexpr int WEAPON_ID_BASE = 100101100;
    static constexpr int POWER_ID_BASE = 100101200;
    static constexpr int ITEM_KINDS = 6;

    // Time-out rule and answer handling; real seconds count toward the time-out.
    void OnUpdate(float dt) override;

    // Sends the storage of the ship sailed now (CurrentShipInGame). A rent ship, or none, sends
    // nothing.
    void TryUpdateShipOnDataBase() override;

    // One copy per game instance: the state of the upload in flight.
    static OnlineShipBddRequestStatus& onlineShipBddRequestStatus();
    static OnlineShipBddRequestStatus& onlineShipBddRequestStatusOf(engine::GameInstance& instance);
};

} // namespace game
