#pragma once
// Names, tags and template paths the solo world's bots, ambushes and convoys look each other up
// by, spelled once.
namespace game::world_names
{

// Tags.
constexpr const char* PLAYER_TAG = "Player";
constexpr const char* ENEMY_TAG = "Enemy";
constexpr const char* GUARD_TAG = "Guard";
constexpr const char* ALLY_TAG = "Ally";
constexpr const char* MERCHANT_TAG = "Merchant";
constexpr const char* ENEMY_TARGET_TAG = "EnemyTarget";
constexpr const char* CANVAS_TAG = "Canvas";
constexpr const char* PLAYER_TARGET_TAG = "PlayerTarget";
constexpr const char* LEFT_TRIGGER_TAG = "LeftTrigger";
constexpr const char* RIGHT_TRIGGER_TAG = "RightTrigger";

// Objects found by name. The port is named and tagged alike.
constexpr const char* MERCHANT_TARGET = "MerchantTarget";
constexpr const char* SPAWNER_HANDLER = "SpawnerHandler";
constexpr const char* AMBUSH_HANDLER = "AmbushHandler";
constexpr const char* MERCHANT_SPAWNER_HANDLER = "MerchantSpawnerHandler";
constexpr const char* MERCHANT_POINTER = "MerchantPointer";
constexpr const char* ENEMY_SHOOT_ZONE = "EnemyShootZone";
constexpr const char* DROP_SHIP = "DropShip";
constexpr const char* CAMERA_TARGET_GROUP = "CameraTargetGroup";
constexpr const char* WAYPOINT_RIG = "EnemyWaypoints";
constexpr const char* INNER_WAYPOINTS[] = {"EnemyWaypoint01", "EnemyWaypoint02", "EnemyWaypoint03", "EnemyWaypoint04"};
constexpr const char* OUTER_WAYPOINTS[] = {"EnemyExternalWaypoint01", "EnemyExternalWaypoint02",
                                           "EnemyExternalWaypoint03", "EnemyExternalWaypoint04"};
constexpr const char* STEERING_POINT_PREFIX = "targetStrife_";
constexpr const char* MAP_ICON_PATROL = "MapIconForPatrol";
constexpr const char* MAP_ICON_AMBUSH = "MapIconForAmbush";
constexpr const char* WAVE_TRAIL = "WaveTrail";
constexpr const char* AMBUSH_CENTER = "AmbushSpawnPointCenter";
constexpr const char* LEFT_BOARDING_POINT = "LeftBoardingPoint";
constexpr const char* RIGHT_BOARDING_POINT = "RightBoardingPoint";

// Templates, registered by resource path so a map can place them.
constexpr const char* ENEMY_TEMPLATE = "World/Enemy";
constexpr const char* AMBUSH_TEMPLATE = "World/Ambush";
constexpr const char* AMBUSH_TOP_TEMPLATE = "World/AmbushTop";
constexpr const char* BONUS_TEMPLATE = "World/Bonus";
// Its instances are "TreasureChest(Clone)": the ship takes chests by that name.
constexpr const char* TREASURE_TEMPLATE = "World/TreasureChest";
constexpr const char* POP_FX_TEMPLATE = "World/PopFx";
constexpr const char* NORMAL_DEATH_TEMPLATE = "World/NormalDeath";
constexpr const char* SHARKS_DEATH_TEMPLATE = "World/SharksDeath";
constexpr const char* CANNON_HIT_TEMPLATE = "World/CannonHit";
constexpr const char* SPAWNER_TEMPLATE = "World/SpawnerHandler";
constexpr const char* AMBUSH_HANDLER_TEMPLATE = "World/AmbushHandler";
constexpr const char* AMBUSH_ZONE_TEMPLATE = "World/AmbushZone";
constexpr const char* TOP_AMBUSH_ZONE_TEMPLATE = "World/TopAmbushZone";
constexpr const char* WAYPOINT_RIG_TEMPLATE = "World/EnemyWaypoints";
constexpr const char* MERCHANT_TEMPLATE = "World/Merchant";
constexpr const char* MERCHANT_PORT_TEMPLATE = "World/MerchantTarget";
constexpr const char* MERCHANT_SPAWNER_TEMPLATE = "World/MerchantSpawnerHandler";
constexpr const char* MERCHANT_SPAWN_POINT_TEMPLATE = "World/MerchantSpawnPoint";
constexpr const char* MERCHANT_POINTER_TEMPLATE = "World/MerchantPointer";

// The solo balls the scene kit registers; bots and merchants fire them too.
constexpr const char* BALL_TEMPLATE = "Solo/Ball";
constexpr const char* CHAINED_BALL_TEMPLATE = "Solo/ChainedBall";
constexpr const char* DRAGON_BALL_TEMPLATE = "Solo/DragonBall";
constexpr const char* FIREBRAND_TEMPLATE = "Solo/Firebrand";

// Scenes some rules test by name.
constexpr const char* GOLDEN_RUN_SCENE = "GoldenRun";

} // namespace game::world_names
