#pragma once
// Debug aid: K, the middle mouse button or the pad's right trigger saves the screen as a PNG in
// the game's data folder, named by the local date and time.
#include "engine/core/Component.h"

#include <ctime>
#include <filesystem>
#include <string>

namespace game
{

class Screenshot final : public engine::Component
{
public:
    void OnUpdate(float dt) override;

    // "<folder>/yyyy-MM-dd HH-mm-ss.png"; when that file exists already, " (2)", " (3)"... is
    // added before ".png", so a capture never replaces another.
    static std::filesystem::path CapturePath(const std::filesystem::path& folder, const std::tm& local);
    // Saves one capture now; the path written, or empty on failure (logged).
    std::filesystem::path Capture();
};

} // namespace game
