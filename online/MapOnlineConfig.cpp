/*
 * Ties a newly made map to the scene and the match, skipping either step when its target is
 * absent.
 */
#include "online/MapOnlineConfig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "online/GameManager.h"

namespace game
{

void MapOnlineConfig::OnCreate()
{
    if (engine::GameObject* maps = GetScene().Find("Maps"))
        GetObject().SetParent(maps);
    if (GameManager* gm = GameManager::instance(Instance()))
        gm->CurrentMap = &GetObject();
}

} // namespace game
