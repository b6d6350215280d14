#pragma once
// What the immediate-mode pass needs of the engine's keyboard device. The device layer provides
// it as a service of the game instance (ProvideService<KeyboardSource>); tests provide a fake.
#include <string>
#include <vector>

namespace engine
{

class KeyboardSource
{
public:
    virtual ~KeyboardSource() = default;
    // Names of the keys released this frame in the device's fixed key order, in the engine's key
    // vocabulary ("Escape", "Enter", "LeftArrow", "Q").
    virtual std::vector<std::string> KeysReleasedThisFrame() const = 0;
    virtual bool AnyKeyPressedThisFrame() const = 0;
};

} // namespace engine
