/*
 * Answers keyboard queries by asking the instance's InputDevices service on each call, so no key
 * state is kept here, and released keys are handed out as KeyName's texts.
 */
#include "engine/DeviceKeyboardSource.h"

#include "engine/GameInstance.h"
#include "engine/InputDevices.h"
#include "engine/Keyboard.h"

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
