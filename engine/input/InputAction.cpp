/*
 * Turns a map's binding rows into slots and, on each evaluation, turns device readings into one
 * current value, per-frame press flags and started, performed and canceled events. Resolve builds
 * the slots, ReadSlot reads one of them through its processors, and Evaluate compares the readings
 * with the state kept from the previous call. Slots with a press interaction each run their own
 * press cycle, while the others share one default phase driven by the action type. BeginFrame has
 * to run before a frame's evaluations, because Evaluate only sets the press flags and leaves
 * clearing them to it.
 */
#include "engine/input/InputAction.h"

#include "engine/core/TextHelpers.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputDevices.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine
{
namespace
{

// Default actuation at which a button counts as pressed.
constexpr float DEFAULT_PRESS_POINT = 0.5f;
// A pressed control is released below this share of its press point, so noise cannot chatter.
constexpr float RELEASE_SHARE = 0.75f;

using text::Lower;

// Compares floats exactly, so the smallest change counts as a new reading and leads to a performed
// event.
bool SameReading(const InputControlReading& a, const InputControlReading& b)
{
    return a.value == b.value && a.vector == b.vector && a.magnitude == b.magnitude;
}

// Recomputes all three forms of the reading, so they still agree after processing. A scalar
// processed to -0.8 gets magnitude 0.8 and vector (-0.8, 0), and a vector reports its length as
// both value and magnitude. With no processors the reading passes through untouched.
InputControlReading Processed(InputControlReading r, const std::vector<InputModifier>& processors)
{
    if (processors.empty())
        return r;
    if (r.isVector)
    {
        r.vector = InputModifier::ProcessVector(processors, r.vector);
        r.value = r.magnitude = r.vector.Length();
    }
    else
    {
        r.value = InputModifier::ProcessFloat(processors, r.value);
        r.magnitude = std::fabs(r.value);
        r.vector = {r.value, 0.0f};
    }
    return r;
}

// The first press entry wins. The result points into the given list, so it is valid only while
// that list lives.
const InputModifier* FindPress(const std::vector<InputModifier>& interactions)
{
    for (const InputModifier& m : interactions)
        if (m.Is("press"))
            return &m;
    return nullptr;
}

} // namespace

InputAction::Event::Id InputAction::Event::Add(Callback callback)
{
    // Ids count up and are not reused, so removing an id a second time cannot hit a later handler.
    const Id id = next_++;
    handlers_.emplace_back(id, std::move(callback));
    return id;
}

void InputAction::Event::Remove(Id id)
{
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void InputAction::Event::Raise(const InputActionContext& context) const
{
    // The loop runs over a snapshot: a handler removed by an earlier one in the same raise is
    // still called, and one added now waits for the next raise.
    const auto handlers = handlers_; // a handler may add or remove handlers
    for (const auto& [id, fn] : handlers)
        if (fn)
            fn(context);
}

InputAction::InputAction(InputActionMap& map, InputActionDef def) : map_(&map), def_(std::move(def))
{
    // A list that does not parse counts as empty, so the action then works without processors or
    // interactions. Slots are not built here; that waits for Resolve.
    actionProcessors_ = InputModifier::ParseList(def_.processors).value_or(std::vector<InputModifier>{});
    actionInteractions_ = InputModifier::ParseList(def_.interactions).value_or(std::vector<InputModifier>{});
}

// Rows belong to an action by name, and the map's list is searched afresh on each call, so the
// indices hold only until its rows change.
std::vector<std::size_t> InputAction::BindingIndices() const
{
    std::vector<std::size_t> out;
    const auto& bindings = map_->Bindings();
    for (std::size_t i = 0; i < bindings.size(); ++i)
        if (bindings[i].action == def_.name)
            out.push_back(i);
    return out;
}

std::string InputAction::GetBindingDisplayString(const std::string& group) const
{
    std::string out;
    const auto& bindings = map_->Bindings();
    for (std::size_t i : BindingIndices())
    {
        const InputBinding& b = bindings[i];
        if (b.isPartOfComposite)
            continue;
        if (!group.empty())
        {
            // A composite belongs to a group through its parts.
            bool inGroup = b.InGroup(group);
            // The parts of a composite are the rows directly behind it, so the scan stops at the
            // first row that is not a part. One part in the group is enough to show the whole
            // composite.
            for (std::size_t p = i + 1; b.isComposite && p < bindings.size() && bindings[p].isPartOfComposite; ++p)
                inGroup = inGroup || bindings[p].InGroup(group);
            if (!inGroup)
                continue;
        }
        const std::string text = map_->GetBindingDisplayString(i);
        // An empty text is skipped before the separator is added, so no stray " | " appears.
        if (text.empty())
            continue;
        if (!out.empty())
            out += " | ";
        out += text;
    }
    return out;
}

void InputAction::Resolve()
{
    // Has to come before the slots are cleared, since it looks at their pressed flags to decide
    // whether a canceled event is due.
    CancelInProgress();
    slots_.clear();
    const auto& bindings = map_->Bindings();
    const std::optional<std::string>& mask = map_->Asset().BindingMask();
    Slot* composite = nullptr;
    for (std::size_t i = 0; i < bindings.size(); ++i)
    {
        const InputBinding& b = bindings[i];
        if (b.action != def_.name)
        {
            // A top-level row of another action ends the current composite, so later parts cannot
            // attach to a composite they do not follow.
            if (!b.isPartOfComposite)
                composite = nullptr;
            continue;
        }
        const auto processors =
            InputModifier::ParseList(b.EffectiveProcessors()).value_or(std::vector<InputModifier>{});
        if (b.isPartOfComposite)
        {
            if (!composite)
                continue; // refused when loading; kept harmless here
            Part part;
            part.name = Lower(b.name);
            part.pathText = b.EffectivePath();
            part.path = InputControlPath::Parse(part.pathText);
            part.processors = processors;
            // The mask works part by part: a composite with parts from two groups stays, but only
            // the parts in the masked group are read.
            if (mask && !b.InGroup(*mask))
                part.path.reset();
            composite->parts.push_back(std::move(part));
            continue;
        }
        Slot slot;
        slot.bindingIndex = i;
        slot.processors = processors;
        slot.pathText = b.EffectivePath();
        if (b.isComposite)
        {
            // The path text of a composite names its kind and carries its parameters, so it goes
            // through the modifier parser and not the control path parser.
            const auto kind = InputModifier::ParseList(slot.pathText).value_or(std::vector<InputModifier>{});
            if (!kind.empty() && kind.front().Is("2DVector"))
            {
                slot.compositeKind = 2;
                slot.compositeMode = kind.front().Parameter("mode", 1.0f);
            }
            else
            {
                // Every kind other than 2DVector, even text that does not parse, is treated as a
                // one-axis composite where neither side wins by default.
                slot.compositeKind = 1;
                if (!kind.empty())
                    slot.whichSideWins = kind.front().Parameter("whichSideWins", 0.0f);
            }
        }
        else
        {
            slot.path = InputControlPath::Parse(slot.pathText);
            slot.masked = mask && !b.InGroup(*mask);
        }
        // A binding's own interactions replace the action's for that binding.
        const auto own = InputModifier::ParseList(b.EffectiveInteractions()).value_or(std::vector<InputModifier>{});
        const InputModifier* press = FindPress(own.empty() ? actionInteractions_ : own);
        if (press)
        {
            slot.hasPress = true;
            // The lower bound of 0.01 keeps a control at rest, with magnitude 0, from reaching the
            // press point.
            slot.pressPoint = std::clamp(press->Parameter("pressPoint", DEFAULT_PRESS_POINT), 0.01f, 1.0f);
            slot.behavior = std::clamp(static_cast<int>(press->Parameter("behavior", 0.0f)), 0, 2);
        }
        slots_.push_back(std::move(slot));
        // The pointer stays good while parts are added, because they go into the slot's own list.
        // Adding another slot may move the slots, so it is taken again after each one.
        composite = slots_.back().compositeKind != 0 ? &slots_.back() : nullptr;
    }
    driver_ = defaultDriver_ = 0;
    value_ = defaultLast_ = {};
    activeControl_.clear();
    isPressed_ = false;
    defaultNeedsRest_ = false;
    if (enabled_)
        ReadBaseline(map_->Asset().Devices());
}

// Marks the controls already held as ignored, unless the initial state check is on. No event is
// raised here: with the check on, a held control starts the action at the next evaluation.
void InputAction::ReadBaseline(const InputDevices& devices)
{
    for (Slot& slot : slots_)
    {
        const Reading r = ReadSlot(slot, devices);
        slot.ignoreUntilReleased = !def_.initialStateCheck && r.value.magnitude > 0.0f;
        slot.last = {};
        slot.pressed = false;
    }
}

void InputAction::Enable()
{
    if (enabled_)
        return;
    // Set before Resolve, which reads the baseline only for an enabled action.
    enabled_ = true;
    phase_ = InputActionPhase::Waiting;
    Resolve();
}

void InputAction::Disable()
{
    if (!enabled_)
        return;
    // Runs while the action still counts as enabled, as the canceled event is raised only then.
    CancelInProgress();
    enabled_ = false;
    value_ = {};
    activeControl_.clear();
    isPressed_ = false;
    for (Slot& slot : slots_)
    {
        slot.pressed = false;
        slot.last = {};
    }
}

// Ends whatever is in progress with a single canceled event carrying an empty reading, however
// many slots were pressed.
void InputAction::CancelInProgress()
{
    auto active = [](InputActionPhase p) { return p == InputActionPhase::Started || p == InputActionPhase::Performed; };
    bool inProgress = active(phase_) || active(defaultPhase_);
    for (Slot& slot : slots_)
    {
        inProgress = inProgress || slot.pressed;
        slot.pressed = false;
    }
    // Phases and pressed flags are reset before the event is raised, so a handler that disables or
    // rebinds the action finds nothing in progress and causes no second cancel.
    phase_ = defaultPhase_ = InputActionPhase::Waiting;
    if (enabled_ && inProgress)
        canceled.Raise(MakeContext(InputActionPhase::Canceled, {}));
}

void InputAction::BeginFrame()
{
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
}

InputActionContext InputAction::MakeContext(InputActionPhase phase, const Reading& reading) const
{
    InputActionContext c;
    // Handlers get a changeable action, so that they can disable or rebind it from within the
    // event.
    c.action = const_cast<InputAction*>(this);
    c.phase = phase;
    c.value = reading.value.value;
    c.vector = reading.value.vector;
    c.isVector = reading.value.isVector;
    c.controlPath = reading.control;
    c.time = map_->Asset().Devices().EventTime();
    return c;
}

// The binding's processors run first and the action's run on their result. A masked or unparsable
// binding reads as rest but keeps its slot, so readings and slots share their indices.
InputAction::Reading InputAction::ReadSlot(const Slot& slot, const InputDevices& devices) const
{
    Reading out;
    if (slot.compositeKind == 0)
    {
        if (!slot.path || slot.masked)
            return out;
        out.value = Processed(Processed(slot.path->Read(devices), slot.processors), actionProcessors_);
        out.control = slot.pathText;
        return out;
    }
    float best = 0.0f;
    // Gives the strongest reading among the parts of that name, so two keys bound to "up" do not
    // add up. Along the way it notes the most actuated part of the whole composite as the reported
    // control.
    auto part = [&](std::string_view name)
    {
        float magnitude = 0.0f;
        for (const Part& p : slot.parts)
        {
            if (p.name != name || !p.path)
                continue;
            const InputControlReading r = Processed(p.path->Read(devices), p.processors);
            magnitude = std::max(magnitude, r.magnitude);
            if (r.magnitude > best)
            {
                best = r.magnitude;
                out.control = p.pathText;
            }
        }
        return magnitude;
    };
    InputControlReading r;
    if (slot.compositeKind == 1)
    {
        const float negative = part("negative");
        const float positive = part("positive");
        // With positive 0.4 and negative 1.0 the sides combine to -0.6. If whichSideWins is 1 the
        // result is 0.4, and if it is 2 the result is -1.0.
        float v = positive - negative;
        if (slot.whichSideWins == 1.0f && positive > 0.0f)
            v = positive;
        else if (slot.whichSideWins == 2.0f && negative > 0.0f)
            v = -negative;
        r.value = v;
        r.magnitude = std::fabs(v);
        r.vector = {v, 0.0f};
    }
    else
    {
        Vec2 v{part("right") - part("left"), part("up") - part("down")};
        // Mode 1 keeps a diagonal from being longer than a straight direction. Mode 2 keeps just
        // the signs, so (0.3, -0.2) becomes (1, -1). Other modes leave the part values as they
        // are.
        if (slot.compositeMode == 1.0f)
            v = v.Normalized();
        else if (slot.compositeMode == 2.0f)
            v = {v.x > 0 ? 1.0f : (v.x < 0 ? -1.0f : 0.0f), v.y > 0 ? 1.0f : (v.y < 0 ? -1.0f : 0.0f)};
        r.vector = v;
        r.value = r.magnitude = v.Length();
        r.isVector = true;
    }
    out.value = Processed(Processed(r, slot.processors), actionProcessors_);
    return out;
}

void InputAction::Evaluate(const InputDevices& devices)
{
    if (!enabled_)
        return;
    struct Pending
    {
        const Event* event;
        InputActionContext context;
    };
    // Events wait here with their own copy of the reading, and are raised in this order once all
    // state is updated.
    std::vector<Pending> events;
    auto emit = [&](const Event& e, InputActionPhase phase, const Reading& r) {
        events.push_back({&e, MakeContext(phase, r)});
    };

    std::vector<Reading> readings(slots_.size());
    for (std::size_t i = 0; i < slots_.size(); ++i)
    {
        Slot& slot = slots_[i];
        readings[i] = ReadSlot(slot, devices);
        // A control held since enabling reads as rest until it is really released, and from then
        // on it counts normally.
        if (slot.ignoreUntilReleased)
        {
            if (readings[i].value.magnitude > 0.0f)
                readings[i] = {};
            else
                slot.ignoreUntilReleased = false;
        }
    }

    // The value: the most actuated binding; a tie keeps the current driver.
    std::size_t best = driver_ < readings.size() ? driver_ : 0;
    for (std::size_t i = 0; i < readings.size(); ++i)
        if (readings[i].value.magnitude > readings[best].value.magnitude)
            best = i;
    driver_ = best;
    // An action without bindings gets an empty reading, so its value falls to rest and nothing is
    // indexed.
    const Reading current = readings.empty() ? Reading{} : readings[best];
    value_ = current.value;
    activeControl_ = current.value.magnitude > 0.0f ? current.control : std::string{};

    // Pressed and released this frame follow the press point, whatever the interactions.
    const InputModifier* actionPress = FindPress(actionInteractions_);
    const float pressPoint =
        actionPress ? actionPress->Parameter("pressPoint", DEFAULT_PRESS_POINT) : DEFAULT_PRESS_POINT;
    // The press point is not clamped here, so the second test keeps a press point of 0 from taking
    // rest for a press. With 0.5 the press holds until the value drops below 0.375.
    if (!isPressed_ && value_.magnitude >= pressPoint && value_.magnitude > 0.0f)
    {
        isPressed_ = true;
        pressedThisFrame_ = true;
    }
    else if (isPressed_ && value_.magnitude < pressPoint * RELEASE_SHARE)
    {
        isPressed_ = false;
        releasedThisFrame_ = true;
    }

    // Bindings with a press interaction run their own press and release.
    for (std::size_t i = 0; i < slots_.size(); ++i)
    {
        Slot& slot = slots_[i];
        if (!slot.hasPress)
            continue;
        const Reading& r = readings[i];
        if (!slot.pressed && r.value.magnitude >= slot.pressPoint)
        {
            slot.pressed = true;
            // Behavior 0 performs on press and cancels on release, 1 starts on press and performs
            // on release, and 2 performs on both.
            phase_ = slot.behavior == 1 ? InputActionPhase::Started : InputActionPhase::Performed;
            emit(started, InputActionPhase::Started, r);
            if (slot.behavior != 1)
                emit(performed, InputActionPhase::Performed, r);
        }
        else if (slot.pressed && r.value.magnitude < slot.pressPoint * RELEASE_SHARE)
        {
            slot.pressed = false;
            phase_ = InputActionPhase::Waiting;
            if (slot.behavior == 0)
                emit(canceled, InputActionPhase::Canceled, r);
            else
                emit(performed, InputActionPhase::Performed, r);
        }
        slot.last = r.value;
    }

    // Bindings without one follow the action type.
    if (def_.type == InputActionType::PassThrough)
    {
        for (std::size_t i = 0; i < slots_.size(); ++i)
        {
            Slot& slot = slots_[i];
            // Each binding is compared with its own last reading, so several can perform in one
            // evaluation. Going back to rest is a change too and also performs.
            if (slot.hasPress || SameReading(slot.last, readings[i].value))
                continue;
            slot.last = readings[i].value;
            phase_ = InputActionPhase::Performed;
            emit(performed, InputActionPhase::Performed, readings[i]);
        }
    }
    else
    {
        // The slot count stands for "none found". Among equal magnitudes the previous driver is
        // kept: with 1.0 and 1.0 and driver 1, index 0 is picked first and index 1 then takes
        // over.
        std::size_t pick = slots_.size();
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (!slots_[i].hasPress)
            {
                if (pick == slots_.size() ||
                    (i != defaultDriver_ && readings[i].value.magnitude > readings[pick].value.magnitude))
                    pick = i;
                if (i == defaultDriver_ && readings[i].value.magnitude >= readings[pick].value.magnitude)
                    pick = i;
            }
        if (pick < slots_.size())
        {
            defaultDriver_ = pick;
            const Reading& r = readings[pick];
            const float magnitude = r.value.magnitude;
            const bool active =
                defaultPhase_ == InputActionPhase::Started || defaultPhase_ == InputActionPhase::Performed;
            if (def_.type == InputActionType::Value)
            {
                // Leaving rest raises started and performed together. While active, each changed
                // reading performs again, also when another binding takes over with a different
                // reading.
                if (!active && magnitude > 0.0f)
                {
                    defaultPhase_ = InputActionPhase::Performed;
                    emit(started, InputActionPhase::Started, r);
                    emit(performed, InputActionPhase::Performed, r);
                }
                else if (active && magnitude <= 0.0f)
                {
                    defaultPhase_ = InputActionPhase::Waiting;
                    emit(canceled, InputActionPhase::Canceled, r);
                }
                else if (active && !SameReading(defaultLast_, r.value))
                    emit(performed, InputActionPhase::Performed, r);
            }
            else
            {
                if (magnitude <= 0.0f)
                    defaultNeedsRest_ = false;
                // After an early release a light touch starts nothing, but reaching the press
                // point again does. With 0.5: 0.6 performs, 0.3 cancels, 0.4 is ignored, and 0.5
                // starts and performs anew.
                if (defaultPhase_ == InputActionPhase::Waiting && magnitude > 0.0f &&
                    (!defaultNeedsRest_ || magnitude >= pressPoint))
                {
                    defaultPhase_ = InputActionPhase::Started;
                    emit(started, InputActionPhase::Started, r);
                }
                // Tested right after the start and not as its alternative, so a key jumping from 0
                // to 1 starts and performs in one evaluation.
                if (defaultPhase_ == InputActionPhase::Started && magnitude >= pressPoint)
                {
                    defaultPhase_ = InputActionPhase::Performed;
                    emit(performed, InputActionPhase::Performed, r);
                }
                else if (defaultPhase_ == InputActionPhase::Started && magnitude <= 0.0f)
                {
                    defaultPhase_ = InputActionPhase::Waiting;
                    emit(canceled, InputActionPhase::Canceled, r);
                }
                else if (defaultPhase_ == InputActionPhase::Performed && magnitude < pressPoint * RELEASE_SHARE)
                {
                    // Still partly held (a trigger easing off): no new start until it rests.
                    defaultPhase_ = InputActionPhase::Waiting;
                    defaultNeedsRest_ = magnitude > 0.0f;
                    emit(canceled, InputActionPhase::Canceled, r);
                }
            }
            // Stored on every evaluation, as the Value branch compares the next reading with it.
            defaultLast_ = r.value;
            if (!events.empty())
                phase_ = defaultPhase_;
        }
    }

    // Raised after the state is settled: a handler may disable or rebind this action.
    for (const Pending& p : events)
        p.event->Raise(p.context);
}

} // namespace engine
