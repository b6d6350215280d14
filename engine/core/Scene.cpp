/*
 * Owns a scene's game objects and decides when the hooks of their components run. A component
 * enters through Register, RefreshLive compares its flags to fire OnCreate, OnEnable or OnDisable,
 * and the passes then visit live components by index in components_. Destruction takes two steps:
 * Destroy marks and queues, then ProcessDestroys calls the last hooks, unlinks and frees; Unload
 * does both for whole root trees. objects_ is the owner while roots_, components_ and the type
 * lists hold raw pointers, so these must let go of an object before objects_ drops it. Hooks can
 * re-enter this class, which is why flags change before a hook is called.
 */
#include "engine/core/Scene.h"

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/GameInstance.h"
#include "engine/core/Routine.h"
#include "engine/core/TemplateParams.h"
#include "engine/services/Resources.h"

#include <algorithm>

namespace engine
{
namespace
{

// OnDestroy hooks may destroy or create more objects; this bounds the clean-up rounds.
constexpr int MAX_REMOVAL_ROUNDS = 16;

// Empty parts are dropped, so "/GamePanel//Gold/" gives "GamePanel" and "Gold", and "/" gives no
// parts. The parts are views into the caller's text and are valid only as long as it is.
std::vector<std::string_view> SplitPath(std::string_view path)
{
    std::vector<std::string_view> parts;
    while (!path.empty())
    {
        const auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (!part.empty())
            parts.push_back(part);
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}

// Visits a parent before its children, so hooks run from the top of the tree down.
template <class F> void WalkPreOrder(GameObject& o, F&& f)
{
    f(o);
    // Copy: a hook may reparent children while we walk.
    const std::vector<GameObject*> children = o.Children();
    for (GameObject* c : children)
        WalkPreOrder(*c, f);
}

} // namespace

Scene::Scene(GameInstance& instance) : instance_(&instance) {}

Scene::~Scene()
{
    // The instance unloads before this; whatever remains goes without hooks.
    components_.clear();
    typeMatches_.clear();
    roots_.clear();
    // Freed last, because the lists above hold raw pointers into these objects.
    objects_.clear();
}

void Scene::SetIdentity(std::string name, int buildIndex)
{
    name_ = std::move(name);
    buildIndex_ = buildIndex;
}

// Slots of removed components stay null until the next compaction, so the size of the vector can
// be larger than this count.
std::size_t Scene::ComponentCount() const
{
    return static_cast<std::size_t>(
        std::count_if(components_.begin(), components_.end(), [](Component* c) { return c; }));
}

// A parent already marked destroyed is ignored and the object becomes a root; otherwise it would
// be removed along with that parent. The returned reference survives growth of objects_, since the
// vector moves only the unique_ptrs.
GameObject& Scene::CreateObject(std::string name, GameObject* parent)
{
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
    GameObject& o = *objects_.back();
    if (parent && !parent->IsDestroyed())
    {
        o.parent_ = parent;
        parent->children_.push_back(&o);
    }
    else
        roots_.push_back(&o);
    return o;
}

GameObject* Scene::Instantiate(std::string_view templatePath, Vec2 position, float rotation, GameObject* parent)
{
    return Instantiate(templatePath, position, rotation, parent, Json(), {});
}

GameObject* Scene::Instantiate(std::string_view templatePath, Vec2 position, float rotation, GameObject* parent,
                               const Json& params, std::string_view paramsFile)
{
    const TemplateBuilder* builder = instance_->GetResources().FindTemplate(templatePath);
    if (!builder)
    {
        Log::Error("resources", "no object template at \"" + std::string(templatePath) + "\"");
        return nullptr;
    }
    // The batch holds back OnCreate and OnEnable until the root has its final name, rotation,
    // parent and position, so the hooks see the finished object.
    BeginBatch();
    const std::string templateName = instance_->GetResources().TemplateName(templatePath);
    GameObject& root = CreateObject(templateName, nullptr);
    Handle<GameObject> handle(root);
    // Added before the builder runs, because the builder reads its parameters from this component.
    if (!params.IsNull())
        root.AddComponent<TemplateParams>().Set(params, std::string(paramsFile), position);
    // After a std::exception the parts built so far stay, and the root is still placed and
    // returned.
    try
    {
        (*builder)(root);
    }
    catch (const std::exception& e)
    {
        Log::Error("resources", "template \"" + std::string(templatePath) + "\" failed: " + e.what());
    }
    // Set after the builder, so it replaces a name the builder may have given the root.
    root.SetName(templateName + "(Clone)");
    // The template's own rotation adds to the one asked for.
    root.GetTransform().SetLocalRotation(root.GetTransform().LocalRotation() + rotation);
    // Parenting comes before the position, so the position asked for is applied with the parent
    // already in place.
    if (parent)
        root.SetParent(parent, false);
    root.GetTransform().SetPosition(position);
    EndBatch();
    // EndBatch may just have run hooks that affect the root, so the result is read through the
    // handle and not from the reference.
    return handle.Get();
}

GameObject* Scene::InstantiateAt(std::string_view templatePath, Vec2 position, GameObject* parent)
{
    // A rotation of 0 is added to the template's own and so leaves it unchanged.
    return Instantiate(templatePath, position, 0.0f, parent);
}

// The component must be fully constructed here, since the cached casts are dynamic_casts and would
// not see a derived type during base construction. Only lists that are still current are extended;
// a stale one is rebuilt from components_ at its next search and picks the component up there.
// Outside a batch, OnCreate and OnEnable can run before this returns.
void Scene::Register(Component& component)
{
    components_.push_back(&component);
    for (auto& kv : typeMatches_)
    {
        TypeMatches& entry = kv.second;
        if (entry.cast && entry.removals == removals_)
            if (void* t = entry.cast(&component))
                entry.matches.push_back({&component, t});
    }
    if (batchDepth_ > 0)
        batchPending_.push_back(&component);
    else
        RefreshLive(component);
}

// Only the outermost end does the work: with two nested batches the depth goes from 2 to 1 and
// returns, then from 1 to 0 and runs the hooks.
void Scene::EndBatch()
{
    ENGINE_ASSERT(batchDepth_ > 0);
    if (batchDepth_ <= 0 || --batchDepth_ > 0)
        return;
    // The queue is copied to handles and emptied before the first hook, because a hook may open a
    // batch of its own and fill batchPending_ again. Handles also let components that vanish
    // meanwhile be skipped.
    std::vector<Handle<Component>> pending;
    pending.reserve(batchPending_.size());
    for (Component* c : batchPending_)
        pending.emplace_back(c);
    batchPending_.clear();
    for (auto& h : pending)
        if (Component* c = h.Get())
            RefreshLive(*c);
}

// OnDisable is not called for a component that threw. RefreshLive tests faulted_ separately, so
// setting enabled_ again does not bring it back, but OnDestroy still runs if it was created.
void Scene::Fault(Component& component, const char* hookName, const char* what)
{
    Log::Error("engine", std::string(hookName) + " of a component on \"" + component.GetObject().Name() +
                             "\" threw: " + what + "; the component is disabled");
    component.faulted_ = true;
    component.enabled_ = false;
    if (component.live_)
    {
        component.live_ = false;
        instance_->Routines().StopOwnedBy(&component);
    }
}

// Brings live_ in line with the current state and can be called at any time; when nothing has
// changed it does nothing. OnCreate needs only an active object, so it also runs for a disabled
// component, while OnEnable needs both.
void Scene::RefreshLive(Component& c)
{
    if (batchDepth_ > 0)
    {
        // Several changes within one batch lead to a single refresh, made with the state at the
        // end of the batch.
        if (std::find(batchPending_.begin(), batchPending_.end(), &c) == batchPending_.end())
            batchPending_.push_back(&c);
        return;
    }
    Handle<Component> handle(c);
    GameObject& o = c.GetObject();
    if (!c.created_ && !c.destroyed_ && !o.IsDestroyed() && o.ActiveInHierarchy())
    {
        // Set before the hook, so a refresh caused from inside OnCreate cannot run it a second
        // time.
        c.created_ = true;
        Invoke(c, "OnCreate", [&] { c.OnCreate(); });
        if (!handle.Get())
            return;
    }
    // Worked out after OnCreate, which may itself have disabled, destroyed or deactivated
    // something, or thrown.
    const bool shouldBeLive =
        c.created_ && c.enabled_ && !c.faulted_ && !c.destroyed_ && !o.IsDestroyed() && o.ActiveInHierarchy();
    if (shouldBeLive && !c.live_)
    {
        c.live_ = true;
        Invoke(c, "OnEnable", [&] { c.OnEnable(); });
    }
    else if (!shouldBeLive && c.live_)
    {
        c.live_ = false;
        Invoke(c, "OnDisable", [&] { c.OnDisable(); });
        // Comes after OnDisable, so routines started by that hook are stopped too.
        instance_->Routines().StopOwnedBy(&c);
    }
}

// The whole list is gathered before the first hook, so hooks can add or reparent objects without
// disturbing the loop. Each component is then judged by its state when its turn comes.
void Scene::RefreshSubtree(GameObject& object)
{
    std::vector<Handle<Component>> list;
    WalkPreOrder(object,
                 [&](GameObject& o)
                 {
                     for (auto& c : o.components_)
                         list.emplace_back(c.get());
                 });
    for (auto& h : list)
        if (Component* c = h.Get())
            RefreshLive(*c);
}

// Loops by index because a hook may add components and make the vector reallocate. The flags are
// read at each component's turn, so one disabled or destroyed earlier in the pass is skipped. A
// component gets no update before RunStartPass has started it.
template <class F> void Scene::ForEachLive(F&& f)
{
    // Components added during the pass wait for the next one.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        Component* c = components_[i];
        if (c && c->live_ && c->started_ && !c->destroyed_ && !c->object_->IsDestroyed())
            f(*c);
    }
}

void Scene::RunStartPass()
{
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        Component* c = components_[i];
        if (c && c->live_ && !c->started_ && !c->destroyed_ && !c->object_->IsDestroyed())
        {
            // Set before the call and not reset on disabling, so OnStart runs at most once, even
            // if it throws or the component is enabled again later.
            c->started_ = true;
            Invoke(*c, "OnStart", [&] { c->OnStart(); });
        }
    }
}

// Invoke wraps each component separately, so one that throws is disabled and the rest of the pass
// goes on.
void Scene::RunFixedUpdatePass(float dt)
{
    ForEachLive([&](Component& c) { Invoke(c, "OnFixedUpdate", [&] { c.OnFixedUpdate(dt); }); });
}

void Scene::RunUpdatePass(float dt)
{
    ForEachLive([&](Component& c) { Invoke(c, "OnUpdate", [&] { c.OnUpdate(dt); }); });
}

void Scene::RunLateUpdatePass(float dt)
{
    ForEachLive([&](Component& c) { Invoke(c, "OnLateUpdate", [&] { c.OnLateUpdate(dt); }); });
}

// Repeated calls are harmless: an object already marked, whether directly or through an ancestor,
// is not queued again. A delay of zero or less marks it at once.
void Scene::Destroy(GameObject& object, float delaySeconds)
{
    if (delaySeconds > 0.0f)
    {
        delayed_.push_back({Handle<GameObject>(object), {}, delaySeconds});
        return;
    }
    if (object.IsDestroyed())
        return;
    MarkDestroyed(object);
    pendingObjectDestroys_.emplace_back(object);
}

void Scene::Destroy(Component& component, float delaySeconds)
{
    if (delaySeconds > 0.0f)
    {
        delayed_.push_back({{}, Handle<Component>(component), delaySeconds});
        return;
    }
    if (component.destroyed_)
        return;
    // live_ stays true on purpose: ProcessDestroys reads it to know that OnDisable is still owed.
    component.destroyed_ = true;
    instance_->Routines().StopOwnedBy(&component);
    pendingComponentDestroys_.emplace_back(component);
}

// Marks the whole subtree, which makes the passes skip its components. live_ is left alone so that
// FinalizeSubtree can still call OnDisable.
void Scene::MarkDestroyed(GameObject& object)
{
    // Routines stop with the calls, not at removal.
    WalkPreOrder(object,
                 [this](GameObject& o)
                 {
                     o.destroyed_ = true;
                     for (auto& c : o.components_)
                         instance_->Routines().StopOwnedBy(c.get());
                 });
}

// Unload looks at this flag on roots only. Children stay because their root does, and a kept
// object later moved under another root shares the fate of that root.
void Scene::KeepAcrossLoads(GameObject& object)
{
    if (object.Parent())
    {
        Log::Warning("scene", "only root objects can be kept across loads: \"" + object.Name() + "\"");
        return;
    }
    object.keepAcrossLoads_ = true;
}

// A delay of 0.05 with steps of 0.02 leaves 0.03, then 0.01, then -0.01, so the destroy happens on
// the third call. With a step of 0 the countdown stands still.
void Scene::TickDelayedDestroys(float scaledDt)
{
    if (delayed_.empty())
        return;
    std::vector<Delayed> due;
    for (auto it = delayed_.begin(); it != delayed_.end();)
    {
        it->remaining -= scaledDt;
        if (it->remaining <= 0.0f)
        {
            due.push_back(*it);
            it = delayed_.erase(it);
        }
        else
            ++it;
    }
    // Due entries have already left delayed_, so nothing the destroys set off can upset the loop
    // above. Each entry has one handle set and the other empty, and a target that is already gone
    // is dropped silently.
    for (Delayed& d : due)
    {
        if (GameObject* o = d.object.Get())
            Destroy(*o);
        if (Component* c = d.component.Get())
            Destroy(*c);
    }
}

// Leaves the object in neither list, so the caller must free it or link it again.
void Scene::RemoveFromParentOrRoots(GameObject& object)
{
    if (object.parent_)
    {
        std::erase(object.parent_->children_, &object);
        object.parent_ = nullptr;
    }
    else
        std::erase(roots_, &object);
}

// Calls the last hooks but frees nothing; the caller unlinks and frees what is added to dead.
// Every OnDisable in the subtree comes before the first OnDestroy, so an OnDestroy hook finds its
// neighbours disabled but still in memory. Components that were never created get no OnDestroy.
void Scene::FinalizeSubtree(GameObject& object, DestroyReason reason, std::vector<GameObject*>& dead)
{
    std::vector<GameObject*> subtree;
    WalkPreOrder(object, [&](GameObject& o) { subtree.push_back(&o); });
    for (GameObject* o : subtree)
        for (auto& c : o->components_)
            if (c->live_)
            {
                c->live_ = false;
                Invoke(*c, "OnDisable", [&] { c->OnDisable(); });
                instance_->Routines().StopOwnedBy(c.get());
            }
    for (GameObject* o : subtree)
        for (auto& c : o->components_)
            if (c->created_)
                Invoke(*c, "OnDestroy", [&] { c->OnDestroy(reason); });
    // A last stop for routines started by the OnDestroy hooks, before their owners are freed.
    for (GameObject* o : subtree)
    {
        for (auto& c : o->components_)
            instance_->Routines().StopOwnedBy(c.get());
        dead.push_back(o);
    }
}

// Each round takes the queued destroys, and those added by its hooks wait for the next round. If
// object A destroys B in OnDestroy, A goes in round one and B in round two. Whatever is left after
// the last round stays queued for the next call.
void Scene::ProcessDestroys()
{
    // A hook that calls this again returns at once, so the lists are not changed under the running
    // loop.
    if (removing_)
        return;
    removing_ = true;
    for (int round = 0; round < MAX_REMOVAL_ROUNDS; ++round)
    {
        if (pendingObjectDestroys_.empty() && pendingComponentDestroys_.empty())
            break;
        // Moved out so that hooks can queue more while this loop runs. The clear makes the
        // moved-from vector certainly empty.
        auto components = std::move(pendingComponentDestroys_);
        pendingComponentDestroys_.clear();
        for (auto& h : components)
        {
            Component* c = h.Get();
            if (!c || c->object_->IsDestroyed())
                continue; // goes with its object
            if (c->live_)
            {
                c->live_ = false;
                Invoke(*c, "OnDisable", [&] { c->OnDisable(); });
            }
            if (c->created_)
                Invoke(*c, "OnDestroy", [&] { c->OnDestroy(DestroyReason::Explicit); });
            instance_->Routines().StopOwnedBy(c);
            // The slot is set to null and not erased, so the order of the others holds and one
            // compaction at the end covers all rounds.
            std::replace(components_.begin(), components_.end(), c, static_cast<Component*>(nullptr));
            // The type lists hold raw pointers, so they must become stale before the component is
            // freed.
            ComponentsRemoved();
            auto& owned = c->object_->components_;
            // Frees the component, so this must stay the last use of c.
            owned.erase(std::find_if(owned.begin(), owned.end(), [c](const auto& p) { return p.get() == c; }));
        }

        auto objects = std::move(pendingObjectDestroys_);
        pendingObjectDestroys_.clear();
        std::vector<GameObject*> dead;
        for (auto& h : objects)
        {
            GameObject* o = h.Get();
            if (!o)
                continue;
            // A descendant of an object already going needs no walk of its own.
            bool covered = false;
            for (GameObject* d : dead)
                if (d == o)
                    covered = true;
            if (!covered)
                FinalizeSubtree(*o, DestroyReason::Explicit, dead);
        }
        if (!dead.empty())
        {
            // Only the top of each dead subtree is unlinked. If B with child C is destroyed under
            // a living A, B leaves A's children, while C keeps its link because B dies with it.
            for (GameObject* o : dead)
                if (!o->parent_ || !o->parent_->destroyed_ ||
                    std::find(dead.begin(), dead.end(), o->parent_) == dead.end())
                    RemoveFromParentOrRoots(*o);
            for (Component*& c : components_)
                if (c && c->object_->destroyed_ && std::find(dead.begin(), dead.end(), c->object_) != dead.end())
                    c = nullptr;
            ComponentsRemoved();
            // The cheap flag is tested first, so living objects skip the search through dead.
            // Erasing the unique_ptr frees the object.
            std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& p)
                          { return p->destroyed_ && std::find(dead.begin(), dead.end(), p.get()) != dead.end(); });
        }
        compactNeeded_ = true;
    }
    if (compactNeeded_)
    {
        std::erase(components_, nullptr);
        compactNeeded_ = false;
    }
    removing_ = false;
}

// Repeats because OnDestroy hooks may create new roots, which the next round then removes. It ends
// once no root is left to remove: none at all on Shutdown, only kept ones otherwise.
void Scene::Unload(DestroyReason reason)
{
    for (int round = 0; round < MAX_REMOVAL_ROUNDS; ++round)
    {
        bool any = false;
        // A copy, since hooks may add or remove roots during the loops. All roots are marked
        // before the first hook, so no hook finds a root that is due to go but still looks alive.
        const std::vector<GameObject*> roots = roots_;
        for (GameObject* root : roots)
            if (reason == DestroyReason::Shutdown || !root->keepAcrossLoads_)
            {
                any = true;
                if (!root->IsDestroyed())
                    MarkDestroyed(*root);
            }
        if (!any)
            break;
        std::vector<GameObject*> dead;
        for (GameObject* root : roots)
            if (root->IsDestroyed() && std::find(dead.begin(), dead.end(), root) == dead.end())
                FinalizeSubtree(*root, reason, dead);
        for (GameObject* o : dead)
            if (!o->parent_ || std::find(dead.begin(), dead.end(), o->parent_) == dead.end())
                RemoveFromParentOrRoots(*o);
        // Pointers are cleared before objects_ frees their targets, and the type lists become
        // stale in the same step.
        for (Component*& c : components_)
            if (c && std::find(dead.begin(), dead.end(), c->object_) != dead.end())
                c = nullptr;
        ComponentsRemoved();
        std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& p)
                      { return std::find(dead.begin(), dead.end(), p.get()) != dead.end(); });
        std::erase(components_, nullptr);
    }
    pendingObjectDestroys_.clear();
    pendingComponentDestroys_.clear();
    delayed_.clear();
    // Holds raw pointers, which must not outlive the components just freed.
    batchPending_.clear();
}

// Without a slash the name is looked up at any depth and the oldest match wins. With one, the path
// starts at a root, so "/Gold" finds only a root named Gold while "Gold" also finds a nested one.
GameObject* Scene::Find(std::string_view nameOrPath) const
{
    if (nameOrPath.find('/') == std::string_view::npos)
    {
        for (const auto& o : objects_)
            if (o->Name() == nameOrPath && o->Searchable(false))
                return o.get();
        return nullptr;
    }
    const auto parts = SplitPath(nameOrPath);
    if (parts.empty())
        return nullptr;
    for (GameObject* root : roots_)
    {
        if (root->Name() != parts[0] || !root->Searchable(false))
            continue;
        GameObject* current = root;
        for (std::size_t i = 1; current && i < parts.size(); ++i)
        {
            GameObject* next = nullptr;
            // Takes the first living child of that name and does not go back to try a later
            // namesake; if the rest of the path fails, the search moves on to the next root.
            for (GameObject* c : current->Children())
                if (c->Name() == parts[i] && !c->IsDestroyed())
                {
                    next = c;
                    break;
                }
            current = next;
        }
        // The steps down skip only destroyed objects, so whether the object found is active is
        // checked here.
        if (current && current->Searchable(false))
            return current;
    }
    return nullptr;
}

// objects_ is in creation order, so the oldest matching object is returned.
GameObject* Scene::FindWithTag(std::string_view tag) const
{
    for (const auto& o : objects_)
        if (o->CompareTag(tag) && o->Searchable(false))
            return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const
{
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o->CompareTag(tag) && o->Searchable(false))
            out.push_back(o.get());
    return out;
}

// Results come in creation order. Inactive objects are left out unless asked for.
std::vector<GameObject*> Scene::FindAllNamed(std::string_view name, bool includeInactive) const
{
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o->Name() == name && o->Searchable(includeInactive))
            out.push_back(o.get());
    return out;
}

} // namespace engine
