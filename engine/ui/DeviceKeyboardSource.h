#pragma once
// The immediate-mode pass's view of the instance's own keyboard device.
#include "engine/ui/KeyboardSource.h"

namespace engine
{

class GameInstance;

class DeviceKeyboardSource final : public KeyboardSource
{
public:
    explicit DeviceKeyboardSource(GameInstance& instance) : instance_(&instance) {}

    std::vector<std::string> KeysReleasedThisFrame() const override;
    bool AnyKeyPressedThisFrame() const override;

private:
    GameInstance* instance_;
};

} // namespace engine
