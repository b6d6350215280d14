/*
 * Draws a scene into an SDL surface in memory and moves pictures between FrameImage and PNG files.
 * Drawing runs the same RenderSystem path as any backend, through a software renderer bound to the
 * surface, and then copies the finished rows out. Saving wraps the image's own pixels in a
 * surface, while loading converts whatever was decoded to the same 32-bit layout. Each SDL object
 * is released on the early returns as well as at the end, and failures are logged and returned as
 * an empty result or false.
 */
#include "engine/render/FrameCapture.h"

#include "engine/core/GameInstance.h"
#include "engine/core/Log.h"
#include "engine/platform/SdlRenderBackend.h"
#include "engine/render/RenderSystem.h"

#include <SDL.h>
#include <SDL_image.h>
#include <string>

namespace engine
{

std::optional<FrameImage> FrameCapture::RenderSoftware(GameInstance& instance, int width, int height)
{
    if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE)
    {
        Log::Error("render", "cannot draw a frame of " + std::to_string(width) + "x" + std::to_string(height));
        return std::nullopt;
    }
    // RGBA8888 surface words are 0xRRGGBBAA, the same as FrameImage, so rows copy straight over.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA8888);
    if (!surface)
    {
        Log::Error("render", std::string("no surface for a frame: ") + SDL_GetError());
        return std::nullopt;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer)
    {
        Log::Error("render", std::string("no software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return std::nullopt;
    }
    {
        // The inner block ends the backend's life while the renderer it was given still exists.
        SdlRenderBackend backend(renderer);
        instance.Service<RenderSystem>().RenderFrame(backend, {static_cast<float>(width), static_cast<float>(height)});
    }
    // SDL may batch draw calls, so they have to be carried out before the surface's pixels are
    // read.
    SDL_RenderFlush(renderer);
    FrameImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height);
    SDL_LockSurface(surface);
    for (int y = 0; y < height; ++y)
    {
        // Rows are found by pitch, which counts bytes and may exceed width * 4, so the offset is
        // added to a byte pointer before the cast to pixels.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                            static_cast<std::ptrdiff_t>(y) * surface->pitch);
        std::copy(row, row + width, image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    SDL_UnlockSurface(surface);
    // The renderer draws into the surface, so it goes first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return image;
}

bool FrameCapture::SavePng(const FrameImage& image, const std::filesystem::path& file)
{
    // SDL will read width * height words straight from the vector, so a count that disagrees with
    // the size must stop here.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
    {
        Log::Error("render", "not saving an empty or damaged frame to " + file.string());
        return false;
    }
    // The error code keeps create_directories from throwing; if the folder could not be made, the
    // write below fails and is reported there.
    std::error_code ec;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    // The surface only borrows the pixels for the write.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.pixels.data()), image.width, image.height, 32,
                                           image.width * 4, SDL_PIXELFORMAT_RGBA8888);
    if (!surface)
    {
        Log::Error("render", std::string("cannot wrap the frame: ") + SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (!ok)
        Log::Error("render", "cannot write " + file.string() + ": " + IMG_GetError());
    // Frees only the wrapper; the pixels still belong to the image.
    SDL_FreeSurface(surface);
    return ok;
}

bool FrameCapture::SaveHeadless(GameInstance& instance, const std::filesystem::path& file, int width, int height)
{
    const std::optional<FrameImage> image = RenderSoftware(instance, width, height);
    // A failed render stops here, so no file is touched.
    return image && SavePng(*image, file);
}

std::optional<FrameImage> FrameCapture::LoadPng(const std::filesystem::path& file)
{
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded)
    {
        Log::Error("render", "cannot read picture " + file.string() + ": " + IMG_GetError());
        return std::nullopt;
    }
    // Decoded pictures come in many formats, palettes and 24-bit among them; converting lets the
    // loop below read one 32-bit word per pixel.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
    // The conversion made a separate surface, so the decoded one can go before the result is
    // checked, which covers both outcomes.
    SDL_FreeSurface(loaded);
    if (!rgba)
    {
        Log::Error("render", "cannot convert picture " + file.string() + ": " + SDL_GetError());
        return std::nullopt;
    }
    FrameImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(static_cast<std::size_t>(rgba->w) * rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
    {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgba->pixels) +
                                                            static_cast<std::ptrdiff_t>(y) * rgba->pitch);
        std::copy(row, row + rgba->w, image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

} // namespace engine
