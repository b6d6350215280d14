#pragma once
// Room callbacks a game system implements; each runs inside the frame's network pump
// (FramePhase::BeginFrame), except the failures of a call made while disconnected, which run at once.
#include "net/RoomTypes.h"

#include <map>
#include <string>
#include <vector>

namespace net
{

class ClientListener
{
public:
    virtual ~ClientListener() = default;

    virtual void OnRegionListReceived(const std::map<std::string, int>& /*pingsMs*/) {}
    virtual void OnConnectedToMaster() {}
    virtual void OnJoinedLobby() {}
    // The whole list; it replaces the one before.
    virtual void OnRoomListUpdate(const std::vector<RoomInfo>& /*rooms*/) {}
    virtual void OnCreatedRoom() {}
    virtual void OnCreateRoomFailed(CreateFailCause /*cause*/) {}
    virtual void OnJoinedRoom() {}
    virtual void OnJoinRoomFailed(JoinFailCause /*cause*/) {}
    virtual void OnPlayerEnteredRoom(const Player& /*player*/) {}
    // The leaver as it was, master flag included; its objects are already being destroyed.
    virtual void OnPlayerLeftRoom(const Player& /*player*/) {}
    virtual void OnMasterClientSwitched(const Player& /*newMaster*/) {}
    virtual void OnLeftRoom() {}
    virtual void OnDisconnected(DisconnectCause /*cause*/) {}
};

} // namespace net
