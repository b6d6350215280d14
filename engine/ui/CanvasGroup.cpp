/*
 * Works out a widget's effective alpha and input switches by walking from it up through its
 * ancestors and combining the enabled groups on the way; with no group, the results are 1 and
 * true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine
{

namespace
{

template <class F> void ForEachGroup(const GameObject& object, F&& f)
{
    for (const GameObject* o = &object; o; o = o->Parent())
    {
        const CanvasGroup* group = o->GetComponent<CanvasGroup>();
        if (!group || !group->IsEnabled())
            continue;
        f(*group);
        // Tested after the call, so a group that ignores its parents still applies itself.
        if (group->ignoreParentGroups)
            return;
    }
}

} // namespace

float CanvasGroup::AlphaFor(const GameObject& object)
{
    float a = 1.0f;
    // Two nested groups at 0.5 give 0.25.
    ForEachGroup(object, [&](const CanvasGroup& g) { a *= Clamp01(g.alpha); });
    return a;
}

bool CanvasGroup::InteractableFor(const GameObject& object)
{
    bool on = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool CanvasGroup::BlocksRaycastsFor(const GameObject& object)
{
    bool on = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

} // namespace engine
