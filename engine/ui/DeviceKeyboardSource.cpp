/*
 * Answers questions about this frame's keys by fetching the instance's keyboard on each call and
 * turning released keys into names; no key state is kept here between calls.
 */
#include "engine/ui/DeviceKeyboardSource.h"

#include "engine/core/GameInstance.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Keyboard.h"

namespace engine
{

std::vector<std::string> DeviceKeyboardSource::KeysReleasedThisFrame() const
{
    std::vector<std::string> names;
    for (Key key : instance_->Service<InputDevices>().GetKeyboard().KeysReleasedThisFrame())
        names.emplace_back(KeyName(key));
    return names;
}

bool DeviceKeyboardSource::AnyKeyPressedThisFrame() const
{
    return instance_->Service<InputDevices>().GetKeyboard().AnyKeyPressedThisFrame();
}

} // namespace engine
