/*
 * Turns the network enums into short fixed English words. The functions return string literals, so
 * the pointers stay valid for the whole run and must not be freed. None of the switches has a
 * default: a compiler that warns about unhandled enumerators can then point out a new one that has
 * no text yet.
 */
#include "net/RoomTypes.h"

namespace net
{

const char* ValueTypeName(ValueType type)
{
    switch (type)
    {
    case ValueType::Int:
        return "int";
    case ValueType::Float:
        return "float";
    case ValueType::String:
        return "string";
    case ValueType::Bool:
        return "bool";
    case ValueType::Vec2:
        return "Vec2";
    }
    // Reached by a number outside the enum, such as a ValueType cast from 9; the caller still gets
    // a printable string, not null.
    return "?";
}

const char* DisconnectCauseName(DisconnectCause cause)
{
    switch (cause)
    {
    case DisconnectCause::None:
        return "none";
    case DisconnectCause::ClientRequest:
        return "client request";
    case DisconnectCause::ServerUnreachable:
        return "server unreachable";
    case DisconnectCause::InvalidRegion:
        return "invalid region";
    case DisconnectCause::ProtocolError:
        return "protocol error";
    case DisconnectCause::TooManyMessages:
        return "too many messages";
    case DisconnectCause::ServerFull:
        return "server full";
    case DisconnectCause::ServerShutdown:
        return "server shutdown";
    }
    return "unknown";
}

// Join and create causes are numbered separately, so a raw number needs its own function: 0 is
// "room missing" here and "name taken" in CreateFailCauseName.
const char* JoinFailCauseName(JoinFailCause cause)
{
    switch (cause)
    {
    case JoinFailCause::RoomMissing:
        return "room missing";
    case JoinFailCause::RoomFull:
        return "room full";
    case JoinFailCause::RoomClosed:
        return "room closed";
    case JoinFailCause::AlreadyInRoom:
        return "already in a room";
    case JoinFailCause::NotReady:
        return "not connected";
    case JoinFailCause::InvalidName:
        return "invalid name";
    }
    return "unknown";
}

const char* CreateFailCauseName(CreateFailCause cause)
{
    switch (cause)
    {
    case CreateFailCause::NameTaken:
        return "name taken";
    case CreateFailCause::TooManyRooms:
        return "too many rooms";
    case CreateFailCause::InvalidOptions:
        return "invalid options";
    case CreateFailCause::AlreadyInRoom:
        return "already in a room";
    case CreateFailCause::NotReady:
        return "not connected";
    }
    return "unknown";
}

} // namespace net
