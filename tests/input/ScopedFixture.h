#pragma once
// The headless fixture with its game instance made current for the whole test, as it is inside
// a frame: code that reaches the running instance works between steps too.
#include "engine/input/InputDevices.h"
#include "tests/support/HeadlessFixture.h"

#include <optional>

namespace testing_support
{

class ScopedFixture : public HeadlessFixture
{
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        scope_.emplace(Game());
    }
    void TearDown() override
    {
        scope_.reset();
        HeadlessFixture::TearDown();
    }

    engine::InputDevices& Devices() { return Game().Service<engine::InputDevices>(); }
    void TapKey(engine::Key key)
    {
        Devices().InjectKeyDown(key);
        Step();
        Devices().InjectKeyUp(key);
        Step();
    }
    void TapPad(int id, engine::GamepadButton button)
    {
        Devices().InjectPadButton(id, button, true);
        Step();
        Devices().InjectPadButton(id, button, false);
        Step();
    }

private:
    std::optional<engine::GameInstance::Scope> scope_;
};

} // namespace testing_support
