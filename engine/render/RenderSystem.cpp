/*
 * Builds one frame: collects commands from every renderable, filters them by the main camera's
 * mask, adds the immediate-mode pass, sorts the lot and hands it to a backend with a view of that
 * camera. RenderFrame makes a fresh list each time, so nothing carries over between frames.
 * Gathering and view-making each look up the main camera, so it must not change between the two.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderable.h"
#include "engine/ui/ImGuiPass.h"

#include <algorithm>

namespace engine
{

void RenderSystem::Gather(DrawList& out) const
{
    Scene& scene = instance_->GetScene();
    const Camera* camera = Camera::Main(*instance_);
    // With no camera nothing is culled, and MakeView leaves the view at its defaults.
    const LayerMask mask = camera ? camera->cullingMask : ALL_LAYERS;
    std::vector<DrawCommand>& commands = out.Commands();
    for (Renderable* r : scene.FindObjectsOfType<Renderable>())
    {
        // Marks where this renderable's commands begin, so that they alone can be rolled back or
        // filtered.
        const std::size_t first = commands.size();
        scene.Invoke(*r, "Draw", [&] { r->Draw(out); });
        // A Draw that threw has been disabled; what it added half-way is not trusted.
        if (!r->IsEnabled())
        {
            commands.resize(first);
            continue;
        }
        const int layer = r->GetObject().Layer();
        const bool seen = (mask & MaskOf(layer)) != 0;
        // Filters in place: kept is the next free slot and it reads ahead. If a hidden layer adds
        // a world command and then a screen one, the screen command moves into the first slot and
        // the erase below drops the rest.
        auto kept = commands.begin() + static_cast<std::ptrdiff_t>(first);
        for (auto it = kept; it != commands.end(); ++it)
        {
            // The object's layer replaces whatever Draw stored in the command.
            it->layer = layer;
            // The mask hides world commands only; screen commands from a hidden layer still
            // appear.
            if (!seen && it->space == DrawSpace::World)
                continue;
            if (kept != it) // a self-move would empty the command's vectors
                *kept = std::move(*it);
            ++kept;
        }
        commands.erase(kept, commands.end());
    }
    // The immediate-mode pass draws over everything, in screen space.
    if (const ImGuiPass* pass = instance_->FindService<ImGuiPass>())
        for (const DrawCommand& c : pass->Commands().Commands())
            commands.push_back(c);
    Sort(commands);
}

RenderView RenderSystem::MakeView(Vec2 viewport) const
{
    RenderView view;
    view.viewport = viewport;
    if (const Camera* camera = Camera::Main(*instance_))
    {
        view.cameraPosition = camera->GetTransform().Position();
        view.cameraRotation = camera->GetTransform().Rotation();
        view.orthographicSize = camera->orthographicSize;
        view.background = camera->backgroundColor;
        view.postProcessing = camera->postProcessing;
        view.postProcessTint = camera->postProcessTint;
    }
    return view;
}

void RenderSystem::RenderFrame(RenderBackend& backend, Vec2 viewport)
{
    DrawList list;
    Gather(list);
    backend.Render(list, MakeView(viewport));
}

void RenderSystem::Sort(std::vector<DrawCommand>& commands)
{
    // The sort must be stable, because commands with equal keys keep their submission order and
    // later ones cover earlier ones.
    std::stable_sort(commands.begin(), commands.end(),
                     [](const DrawCommand& a, const DrawCommand& b)
                     {
                         if (a.space != b.space)
                             return a.space == DrawSpace::World;
                         // Order counts only within a sorting layer: layer 1 with order 50 still
                         // comes before layer 2 with order 0.
                         if (a.sortingLayer != b.sortingLayer)
                             return a.sortingLayer < b.sortingLayer;
                         return a.order < b.order;
                     });
}

} // namespace engine
