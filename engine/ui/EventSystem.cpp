/*
 * Drives the UI once per frame: lays out the root canvases, turns pointers into hover, press, drag
 * and click events, then sends navigation to the selected object. Process runs from a frame hook
 * and acts for one system per instance, the one Current returns. Pointer targets come from
 * RaycastScreen and FindHandler, and Execute delivers the event. PointerState carries a press from
 * frame to frame. Objects are held through handles, since a handler may destroy what a later step
 * would use.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DeviceUiInput.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"

#include <algorithm>

namespace engine
{

namespace
{

constexpr const char* LOG_TAG = "ui";

// Lists the hit object first and its ancestors after it; a null hit gives an empty chain.
std::vector<Handle<GameObject>> ChainOf(GameObject* hit)
{
    std::vector<Handle<GameObject>> chain;
    for (GameObject* o = hit; o; o = o->Parent())
        chain.emplace_back(o);
    return chain;
}

bool InChain(const std::vector<Handle<GameObject>>& chain, const GameObject* o)
{
    return std::any_of(chain.begin(), chain.end(), [o](const Handle<GameObject>& h) { return h.Get() == o; });
}

// The scene's event system, remembered per instance: every selectable asks for it every frame,
// and a scan of the scene's components each time costs more than the rest of the UI.
struct KnownEventSystem
{
    // Compared by address to notice a scene change, and not read through.
    const Scene* scene = nullptr;
    Handle<EventSystem> system;
};

} // namespace

void EventSystem::OnEnable()
{
    // This is just a warning: both systems install a hook, and Process steps out for the one that
    // is not current. If the first is later disabled, the second takes over without being enabled
    // again.
    if (EventSystem* other = Current(Instance()); other && other != this)
        Log::Warning(LOG_TAG, "a second event system '" + GetObject().Name() + "' is enabled; '" +
                                  other->GetObject().Name() + "' keeps handling the input");
    Handle<EventSystem> self(this);
    hook_ = Instance().AddFrameHook(FramePhase::AfterUpdate,
                                    [self]
                                    {
                                        if (EventSystem* e = self.Get(); e && e->IsActiveAndEnabled())
                                            e->Process();
                                    });
}

void EventSystem::OnDisable()
{
    Instance().RemoveFrameHook(hook_);
    hook_ = 0;
}

// The remembered system is kept while it is alive, active and in the current scene. Otherwise the
// first one the scan finds is remembered, so a newly enabled system does not displace a working
// one.
EventSystem* EventSystem::Current(GameInstance& instance)
{
    KnownEventSystem& known = instance.Service<KnownEventSystem>();
    const Scene& scene = instance.GetScene();
    if (EventSystem* e = known.system.Get(); e && known.scene == &scene && !e->IsDestroyed() && e->IsActiveAndEnabled())
        return e;
    for (EventSystem* e : scene.FindObjectsOfType<EventSystem>())
    {
        known.scene = &scene;
        known.system = e;
        return e;
    }
    // Forgets the old entry, so no stale scene address is left to match.
    known = {};
    return nullptr;
}

// Input is fetched once per frame and shared by its callers. A second device read in the same
// frame would lose the stick's step, because the first has already recorded its direction. A
// provider, when set, replaces the devices.
const UiInput& EventSystem::CurrentInput()
{
    const uint64_t frame = Instance().GetTime().frameCount;
    if (frame != inputFrame_)
    {
        input_ = provider_ ? provider_() : Instance().Service<DeviceUiInput>().Read();
        inputFrame_ = frame;
    }
    return input_;
}

void EventSystem::SetSelectedGameObject(GameObject* object)
{
    if (selected_.Get() == object)
        return;
    if (selecting_)
    {
        // A select or deselect handler changing the selection again would loop.
        Log::Warning(LOG_TAG, "selection changed while a selection change was being sent; ignored");
        return;
    }
    // The new selection is stored before either event goes out, so a Deselect handler that asks
    // for the current selection already sees the new object. The flag stays up across both events.
    selecting_ = true;
    GameObject* old = selected_.Get();
    selected_ = object;
    if (old)
    {
        UiEventData data;
        data.type = UiEventType::Deselect;
        Execute(*old, data);
    }
    if (object)
    {
        UiEventData data;
        data.type = UiEventType::Select;
        Execute(*object, data);
    }
    selecting_ = false;
}

// A pointer in this frame's input is tested afresh, so the answer holds even before Process has
// run. The fallback looks at the front of hovered, which is the object that was hit; the rest are
// its ancestors.
bool EventSystem::IsPointerOverGameObject(int pointerId)
{
    const UiInput& in = CurrentInput();
    if (pointerId == MOUSE_POINTER_ID && in.mouse.present)
        return RaycastScreen(in.mouse.position) != nullptr;
    for (const UiTouch& t : in.touches)
        if (t.id == pointerId)
            return RaycastScreen(t.position) != nullptr;
    // Not in this frame's input: what the pointer was over when last seen.
    for (const PointerState& p : pointers_)
        if (p.id == pointerId)
            return !p.hovered.empty() && p.hovered.front();
    return false;
}

std::vector<Canvas*> EventSystem::RootCanvases() const
{
    const uint64_t frame = Instance().GetTime().frameCount;
    // Setting rootsFrame_ to UINT64_MAX forces a new scan, since the frame count does not reach
    // that value. Within a frame the list is reused, and canvases destroyed meanwhile drop out
    // through their handles.
    if (frame != rootsFrame_)
    {
        rootsFrame_ = frame;
        roots_.clear();
        for (Canvas* c : Canvas::RootCanvases(GetScene()))
            roots_.emplace_back(c);
    }
    std::vector<Canvas*> out;
    out.reserve(roots_.size());
    for (const Handle<Canvas>& h : roots_)
        if (Canvas* c = h.Get())
            out.push_back(c);
    return out;
}

// Both lists are in drawing order, so walking them backwards meets the topmost graphic first. The
// first hit ends the search and hides whatever lies below it.
GameObject* EventSystem::RaycastScreen(Vec2 screen) const
{
    const std::vector<Canvas*> canvases = RootCanvases();
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c)
    {
        const std::vector<Graphic*> graphics = (*c)->GraphicsInDrawOrder();
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
            if ((*g)->HitsScreenPoint(screen))
                return &(*g)->GetObject();
    }
    return nullptr;
}

// Being selected is not enough: the field must also report focus, so a selected field that is not
// being edited leaves navigation to the normal path.
InputField* EventSystem::FocusedInputField() const
{
    GameObject* selected = selected_.Get();
    if (!selected)
        return nullptr;
    InputField* field = selected->GetComponent<InputField>();
    return field && field->IsFocused() ? field : nullptr;
}

bool EventSystem::IsEditingText() const
{
    return FocusedInputField() != nullptr;
}

// Sends the event to every matching component on this one object and does not climb to parents;
// callers find the right object with FindHandler first. Returns true if at least one component
// took it.
bool EventSystem::Execute(GameObject& target, UiEventData data)
{
    data.target = &target;
    // Handlers may add or destroy components: resolve each one again before its call.
    std::vector<Handle<Component>> components;
    for (const auto& c : target.Components())
        components.emplace_back(c.get());
    bool any = false;
    for (const Handle<Component>& h : components)
    {
        Component* c = h.Get();
        // Checked at call time, so a component that an earlier handler disabled or destroyed gets
        // nothing.
        if (!c || !c->IsActiveAndEnabled())
            continue;
        auto* handler = dynamic_cast<UiEventHandler*>(c);
        if (!handler || !handler->HandlesUiEvent(data.type))
            continue;
        any = true;
        GetScene().Invoke(*c, "OnUiEvent", [&] { handler->OnUiEvent(data); });
    }
    return any;
}

// Finds the nearest object, from the hit upwards, that has an active component for this event
// type. Types are resolved separately: a press on a label inside a button in a scrolling list can
// click the button and drag the list.
GameObject* EventSystem::FindHandler(GameObject* from, UiEventType type)
{
    for (GameObject* o = from; o; o = o->Parent())
        for (const auto& c : o->Components())
        {
            if (!c->IsActiveAndEnabled())
                continue;
            if (auto* handler = dynamic_cast<UiEventHandler*>(c.get()); handler && handler->HandlesUiEvent(type))
                return o;
        }
    return nullptr;
}

EventSystem::PointerState& EventSystem::Pointer(int id)
{
    for (PointerState& p : pointers_)
        if (p.id == id)
            return p;
    PointerState& p = pointers_.emplace_back();
    p.id = id;
    return p;
}

UiEventData EventSystem::MakeData(UiEventType type, const PointerState& p) const
{
    UiEventData data;
    data.type = type;
    data.pointerId = p.id;
    data.position = p.position;
    data.pressPosition = p.pressPosition;
    return data;
}

// The order matters: layout first, so hits use this frame's boxes; then pointers, so keys act on
// the selection a press has just left; and last the record of shown graphics, which the next
// frame's presses are checked against.
void EventSystem::Process()
{
    if (Current(Instance()) != this)
        return;
    const UiInput in = CurrentInput(); // a copy: handlers may set a new provider
    rootsFrame_ = UINT64_MAX;          // canvases made since the last frame count from now on
    const std::vector<Canvas*> canvases = RootCanvases();
    for (Canvas* c : canvases)
    {
        // With no usable size in the input, a canvas keeps the one it had.
        if (in.screenSize.x > 0.0f && in.screenSize.y > 0.0f)
            c->screenSize = in.screenSize;
        c->UpdateLayout();
    }

    if (in.mouse.present)
        ProcessPointer(Pointer(MOUSE_POINTER_ID), in.mouse.position, in.mouse.leftPressed, in.mouse.leftReleased,
                       in.mouse.scrollDelta);
    for (const UiTouch& t : in.touches)
    {
        // A canceled touch is handled as a release too. The release is processed first, and then
        // the hover is cleared, because a lifted finger is no longer over anything.
        const bool ended = t.phase == UiTouchPhase::Ended || t.phase == UiTouchPhase::Canceled;
        PointerState& p = Pointer(t.id);
        ProcessPointer(p, t.position, t.phase == UiTouchPhase::Began, ended, {});
        if (ended)
            UpdateHover(Pointer(t.id), nullptr);
    }
    // Pointers gone from the input leave what they were over and drop what they held.
    for (PointerState& p : pointers_)
    {
        const bool present = p.id == MOUSE_POINTER_ID
                                 ? in.mouse.present
                                 : std::any_of(in.touches.begin(), in.touches.end(),
                                               [&](const UiTouch& t) {
                                                   return t.id == p.id && t.phase != UiTouchPhase::Ended &&
                                                          t.phase != UiTouchPhase::Canceled;
                                               });
        if (present)
            continue;
        // This covers a pointer that vanished without a release. With its targets cleared the
        // press cannot become a click, but a running drag still gets its EndDrag.
        if (p.pressed)
        {
            p.pressTarget.Reset();
            p.clickTarget.Reset();
            if (p.dragging)
                if (GameObject* d = p.dragTarget.Get())
                    Execute(*d, MakeData(UiEventType::EndDrag, p));
            p.pressed = false;
            p.dragging = false;
        }
        UpdateHover(p, nullptr);
        // The mouse entry outlives its absence, so clearing this makes its next appearance start
        // with zero movement instead of a jump from the old position.
        p.seen = false;
    }
    std::erase_if(pointers_, [](const PointerState& p) { return p.id != MOUSE_POINTER_ID && !p.seen; });

    ProcessNavigation(in);

    shown_.clear();
    rootsFrame_ = UINT64_MAX; // handlers may have made canvases
    for (Canvas* c : RootCanvases())
        for (Graphic* g : c->GraphicsInDrawOrder())
            shown_.emplace_back(g);
}

bool EventSystem::WasShown(const GameObject* hit) const
{
    return hit && std::any_of(shown_.begin(), shown_.end(),
                              [hit](const Handle<Graphic>& g)
                              {
                                  const Graphic* graphic = g.Get();
                                  return graphic && &graphic->GetObject() == hit;
                              });
}

// Handles one pointer in a fixed order: hover, scroll, press or drag, then release. Release is
// tested apart from press, so a press and release within one frame still make a full click.
void EventSystem::ProcessPointer(PointerState& p, Vec2 position, bool pressed, bool released, Vec2 scroll)
{
    const Vec2 delta = p.seen ? position - p.position : Vec2{};
    p.position = position;
    p.seen = true;
    GameObject* hit = RaycastScreen(position);
    UpdateHover(p, hit);

    if ((scroll.x != 0.0f || scroll.y != 0.0f) && hit)
        if (GameObject* target = FindHandler(hit, UiEventType::Scroll))
        {
            UiEventData data = MakeData(UiEventType::Scroll, p);
            data.scrollDelta = scroll;
            Execute(*target, data);
        }

    // A widget that was not shown at the end of the last Process cannot be pressed yet, so one
    // that opens under the pointer this frame does not catch the press. A press on empty space
    // passes, and clears the selection.
    if (pressed && hit && !WasShown(hit))
        pressed = false;
    if (pressed)
    {
        p.pressed = true;
        p.dragging = false;
        p.pressPosition = position;
        // A press on anything that cannot be selected takes the selection away.
        if (FindHandler(hit, UiEventType::Select) != CurrentSelectedGameObject())
            SetSelectedGameObject(nullptr);
        // The steps above only clear the selection; choosing the pressed object is left to the
        // handlers.
        GameObject* down = FindHandler(hit, UiEventType::PointerDown);
        if (down)
            Execute(*down, MakeData(UiEventType::PointerDown, p));
        GameObject* click = FindHandler(hit, UiEventType::PointerClick);
        // If nothing takes PointerDown, the click handler stands in and still receives the
        // PointerUp.
        p.pressTarget = down ? down : click;
        p.clickTarget = click;
        p.dragTarget = FindHandler(hit, UiEventType::Drag);
    }
    else if (p.pressed && (delta.x != 0.0f || delta.y != 0.0f))
    {
        GameObject* drag = p.dragTarget.Get();
        // With a threshold of 10, a press at (100, 100) becomes a drag at (106, 108), exactly 10
        // away. Smaller movements leave it a possible click.
        if (drag && !p.dragging && Vec2::Distance(position, p.pressPosition) >= dragThreshold)
        {
            // A drag that starts on a button is a scroll, not a click.
            if (GameObject* press = p.pressTarget.Get(); press && press != drag)
                Execute(*press, MakeData(UiEventType::PointerUp, p));
            // When the drag handler is also the pressed object, its targets stay, so it still gets
            // PointerUp, and a click if released over itself.
            if (p.pressTarget.Get() != drag)
                p.pressTarget.Reset();
            if (p.clickTarget.Get() != drag)
                p.clickTarget.Reset();
            Execute(*drag, MakeData(UiEventType::BeginDrag, p));
            p.dragging = true;
        }
        // The frame that begins the drag also sends its first Drag. Its delta is that frame's
        // movement, not the whole distance since the press, which a handler can take from
        // pressPosition.
        if (p.dragging)
            if (GameObject* d = p.dragTarget.Get())
            {
                UiEventData data = MakeData(UiEventType::Drag, p);
                data.delta = delta;
                Execute(*d, data);
            }
    }

    if (released && p.pressed)
    {
        if (GameObject* press = p.pressTarget.Get())
            Execute(*press, MakeData(UiEventType::PointerUp, p));
        GameObject* click = p.clickTarget.Get();
        // A click needs the release to resolve to the same handler as the press. Pressing a
        // button's label and releasing on its icon counts; sliding off the button does not.
        if (click && FindHandler(hit, UiEventType::PointerClick) == click)
            Execute(*click, MakeData(UiEventType::PointerClick, p));
        if (p.dragging)
            if (GameObject* d = p.dragTarget.Get())
                Execute(*d, MakeData(UiEventType::EndDrag, p));
        p.pressed = false;
        p.dragging = false;
        p.pressTarget.Reset();
        p.clickTarget.Reset();
        p.dragTarget.Reset();
    }
}

// Compares whole ancestor chains: moving from [label, button] to [icon, button] sends an exit to
// the label and an enter to the icon, and nothing to the button. Exits go out before enters, each
// from the innermost object outwards.
void EventSystem::UpdateHover(PointerState& p, GameObject* hit)
{
    std::vector<Handle<GameObject>> chain = ChainOf(hit);
    const std::vector<Handle<GameObject>> old = p.hovered;
    p.hovered = chain;
    for (const Handle<GameObject>& h : old)
        if (GameObject* o = h.Get(); o && !InChain(chain, o))
            Execute(*o, MakeData(UiEventType::PointerExit, p));
    for (const Handle<GameObject>& h : chain)
        if (GameObject* o = h.Get(); o && !InChain(old, o))
            Execute(*o, MakeData(UiEventType::PointerEnter, p));
}

void EventSystem::ProcessNavigation(const UiInput& in)
{
    // An inactive selection counts as none for moves, so the next direction falls back to
    // firstSelectedGameObject.
    GameObject* selected = CurrentSelectedGameObject();
    if (selected && !selected->ActiveInHierarchy())
        selected = nullptr;
    if (InputField* field = FocusedInputField())
    {
        // Left and right move the caret and Enter ends the edit; up and down still leave.
        field->ProcessInput(in);
        if (sendNavigationEvents && selected &&
            (in.navigation == MoveDirection::Up || in.navigation == MoveDirection::Down))
        {
            UiEventData data;
            data.type = UiEventType::Move;
            data.moveDir = in.navigation;
            Execute(*selected, data);
        }
        // Leaving here keeps Enter and Escape from also arriving as Submit and Cancel.
        return;
    }
    if (!sendNavigationEvents)
        return;
    if (in.navigation != MoveDirection::None)
    {
        // With nothing selected, the first direction press just selects the starting object and
        // moves nowhere.
        if (!selected)
        {
            if (GameObject* first = firstSelectedGameObject.Get(); first && first->ActiveInHierarchy())
                SetSelectedGameObject(first);
        }
        else
        {
            UiEventData data;
            data.type = UiEventType::Move;
            data.moveDir = in.navigation;
            Execute(*selected, data);
        }
    }
    // Read again because a Move handler may have changed the selection; a submit in the same frame
    // goes to the new object.
    selected = CurrentSelectedGameObject();
    if (in.submit && selected && selected->ActiveInHierarchy())
    {
        UiEventData data;
        data.type = UiEventType::Submit;
        Execute(*selected, data);
    }
    // The Submit handler may have changed or hidden the selection, so Cancel looks it up afresh.
    selected = CurrentSelectedGameObject();
    if (in.cancel && selected && selected->ActiveInHierarchy())
    {
        UiEventData data;
        data.type = UiEventType::Cancel;
        Execute(*selected, data);
    }
}

} // namespace engine
