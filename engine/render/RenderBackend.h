#pragma once
// Something that turns a sorted draw list into pixels: the window, or the software target that
// writes PNG frames.
namespace engine
{

class DrawList;
struct RenderView;

class RenderBackend
{
public:
    virtual ~RenderBackend() = default;
    // The list is already culled and sorted; the backend draws it in order.
    virtual void Render(const DrawList& list, const RenderView& view) = 0;
};

} // namespace engine
