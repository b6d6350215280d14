#pragma once
// Frames as pictures, so tests and people can look at what the game drew: the software path draws
// the scene off-screen with no window, and PNG files are written and read back.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace engine
{

class GameInstance;

struct FrameImage
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0xRRGGBBAA, row by row from the top

    // 0 outside the picture.
    uint32_t At(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height ? pixels[static_cast<std::size_t>(y) * width + x] : 0u;
    }
};

class FrameCapture
{
public:
    // Largest side accepted, in pixels.
    static constexpr int MAX_SIDE = 8192;

    // Draws the instance's scene as its main camera sees it into a picture of the given size.
    // Empty (an error logged) for a size that is not positive or larger than MAX_SIDE.
    static std::optional<FrameImage> RenderSoftware(GameInstance& instance, int width, int height);
    // False, with an error logged, when the file cannot be written.
    [[nodiscard]] static bool SavePng(const FrameImage& image, const std::filesystem::path& file);
    // RenderSoftware then SavePng.
    [[nodiscard]] static bool SaveHeadless(GameInstance& instance, const std::filesystem::path& file, int width,
                                           int height);
    // Empty, with an error logged, when the file is missing or not a picture.
    static std::optional<FrameImage> LoadPng(const std::filesystem::path& file);
};

} // namespace engine
