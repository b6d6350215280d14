#pragma once
// Private to engine/: hands one SDL event from the window runner to the input devices.
namespace engine
{
class GameInstance;
namespace detail
{
// sdlEvent points to an SDL_Event.
void DispatchSdlEvent(GameInstance& instance, const void* sdlEvent);
} // namespace detail
} // namespace engine
