#pragma once
// A pad hint that shows the picture of the pad family in use (PlayStation or Xbox) on the web
// build; phones have no pad hints and drop it.
#include "core/TimedUpdateClass.h"
#include "engine/render/Sprite.h"

namespace game
{

class GamepadSprite final : public TimedUpdateClass
{
public:
    void OnStart() override;
    void TimedUpdate(float /*globalDeltaTime*/) override {}
    void CheckSprite() {}

    engine::SpritePtr xboxSprite;
    engine::SpritePtr psSprite;
};

} // namespace game
