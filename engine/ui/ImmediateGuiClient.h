#pragma once
// Implemented by components that draw with the immediate-mode pass (the key rebinding rows).
namespace engine
{

class ImGuiPass;

class ImmediateGuiClient
{
public:
    virtual ~ImmediateGuiClient() = default;
    // Called exactly once per frame, after the late updates, while the pass is open.
    virtual void OnImmediateGui(ImGuiPass& pass) = 0;
};

} // namespace engine
