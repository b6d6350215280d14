/*
 * Collects the HUD widgets of a scene into one PlayerHud of handles, looked up by name. Find
 * tolerates gaps: an object that is not there, or that lacks the wanted component, gives an empty
 * handle, so users must check each handle before use. The gold run's panels are looked up only
 * when asked for.
 */
#include "solo/PlayerHud.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "solo/names/GoldRunHudNames.h"
#include "solo/names/SoloHudNames.h"
#include "solo/names/SoloSceneNames.h"

#include <string_view>

namespace game
{
namespace
{
namespace hud = named::solo_hud;

// When several objects share the name, the first in the scene's list is taken; no match gives
// null.
engine::GameObject* FindAny(engine::Scene& scene, std::string_view name)
{
    const auto found = scene.FindAllNamed(name, true);
    return found.empty() ? nullptr : found.front();
}

// Accepts null so that a failed lookup can be passed straight in and comes out as an empty widget.
template <class T> T* ComponentOf(engine::GameObject* object)
{
    return object ? object->GetComponent<T>() : nullptr;
}
} // namespace

PlayerHud PlayerHud::Find(engine::Scene& scene, bool goldRun)
{
    PlayerHud h;
    if (goldRun)
    {
        h.moneyPanel = FindAny(scene, named::goldrun_hud::MONEY_PANEL);
        h.shopPanel = FindAny(scene, named::goldrun_hud::SHOP_PANEL);
        h.shopEnterPanel = FindAny(scene, named::goldrun_hud::SHOP_ENTER_PANEL);
        h.goldAnim = FindAny(scene, named::goldrun_hud::GOLD_ANIM);
    }
    h.leftCannon = ComponentOf<engine::Button>(scene.Find(hud::LEFT_FIRE));
    h.rightCannon = ComponentOf<engine::Button>(scene.Find(hud::RIGHT_FIRE));
    h.repairBtn = ComponentOf<engine::Button>(scene.Find(hud::REPAIR_BUTTON));
    h.pauseBtn = ComponentOf<engine::Button>(scene.Find(hud::PAUSE_BUTTON));
    h.mapBtn = ComponentOf<engine::Button>(scene.Find(hud::MAP_BUTTON));
    h.stackBtn = ComponentOf<engine::Button>(scene.Find(hud::STACK_BUTTON));
    h.anchorBtn = ComponentOf<engine::Button>(scene.Find(hud::STOP_BUTTON));
    h.repairLoader = ComponentOf<engine::Slider>(scene.Find(hud::REPAIR_LOADER));
    h.anchorLoader = ComponentOf<engine::Slider>(scene.Find(hud::STOP_LOADER));
    h.grosseBerthaButton = FindAny(scene, hud::GROSSE_BERTHA);
    h.grosseBerthaLoader = ComponentOf<engine::Slider>(scene.Find(hud::BERTHA_LOADER));
    // The hull gauges are searched among the canvas's children rather than the whole scene, so a
    // widget of the same name elsewhere is not picked up. Without a tagged canvas these four
    // handles stay empty.
    if (engine::GameObject* canvas = scene.FindWithTag(named::solo_scene::CANVAS_TAG))
    {
        h.healthSlider = ComponentOf<engine::Slider>(canvas->FindChild(hud::HEALTH_SLIDER));
        h.healthValue = ComponentOf<engine::Text>(canvas->FindChild(hud::HEALTH_VALUE));
        h.armorSlider = ComponentOf<engine::Slider>(canvas->FindChild(hud::ARMOR_SLIDER));
        h.armorValue = ComponentOf<engine::Text>(canvas->FindChild(hud::ARMOR_VALUE));
    }
    h.leftLoader = ComponentOf<engine::Slider>(scene.Find(hud::LEFT_LOADER));
    h.rightLoader = ComponentOf<engine::Slider>(scene.Find(hud::RIGHT_LOADER));
    h.simpleTriggers = scene.Find(hud::SIMPLE_TRIGGERS);
    h.doubleTriggers = scene.Find(hud::DOUBLE_TRIGGERS);
    return h;
}

} // namespace game
