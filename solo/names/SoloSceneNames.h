#pragma once
// Names of the objects every solo scene holds, shared by the scene builders, the components that
// look them up and the tests.
namespace game::named::solo_scene
{

constexpr const char* MOUSE_TARGET = "MouseTarget"; // where a click or a tap last pointed on the sea
constexpr const char* PLAYER_SHIP = "PlayerShip";
constexpr const char* PLAYER_TAG = "Player";
constexpr const char* CANVAS = "Canvas";
constexpr const char* CANVAS_TAG = "Canvas";
constexpr const char* EVENT_SYSTEM = "EventSystem";
constexpr const char* MAIN_CAMERA = "Main Camera";
constexpr const char* CAMERA_RIG = "Main Camera/CM vcam1";
constexpr const char* CAMERA_TARGET_GROUP = "CameraTargetGroup";

} // namespace game::named::solo_scene
