#include "online/MapOnlineConfig.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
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
