#pragma once
// Sends the items stored aboard the sailed ship to the backend. Implemented by the ship's upload
// component, so the item stack can ask for an upload without the request layer.
namespace game
{

class ShipItemsUploader
{
public:
    virtual ~ShipItemsUploader() = default;

    virtual void TryUpdateShipOnDataBase() = 0;
};

} // namespace game
