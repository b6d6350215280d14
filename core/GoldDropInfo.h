#pragma once
// What a ship needs to know of a networked gold drop it touches: whether it is already taken on
// this client and whose gold it was. The match's drop data implements it, so the ship needs no
// link to the match folder.
#include <string>

namespace game
{

class GoldDropInfo
{
public:
    virtual ~GoldDropInfo() = default;

    virtual bool IsDropLocked() const = 0;
    // The user id of the player who lost the gold.
    virtual const std::string& DropOwnerId() const = 0;
};

} // namespace game
