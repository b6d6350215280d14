#pragma once
// The version-obsolete scene: shows the released versions, offers offline play as a guest or
// quitting.
#include "core/DataBaseHttpCallController.h"
#include "engine/core/Handle.h"

#include <string>

namespace engine
{
class GameObject;
class Text;
} // namespace engine

namespace game
{

class UpdateVersionManager final : public DataBaseHttpCallController
{
public:
    static constexpr const char* UPDATE_TEXT = "Text";
    static constexpr const char* UPDATE_PANEL = "GoogleUpdatePanel";

    void OnStart() override;
    void OnUpdate(float dt) override;

    void LoadGameSettingApplicationDefinition();
    void StartOffLineMod();
    void Quit();
    void ReplaceText();

    engine::Handle<engine::Text> updateText;
    engine::Handle<engine::GameObject> updatePanel;
    std::string bddVersion;
};

} // namespace game
