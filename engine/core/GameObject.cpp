/*
 * Keeps the object tree and the placement of objects in it. A Transform stores local values and
 * derives world ones by recursing through its parents, so moving a parent moves its children
 * without touching them. Roots are kept in the scene's own list, which serves them as children_
 * serves a parent's children. Changes of activity or parent tell the scene to refresh the subtree
 * only when ActiveInHierarchy really changed.
 */
#include "engine/core/GameObject.h"

#include "engine/core/GameInstance.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine
{

// ---- Transform ----

Transform* Transform::Parent() const
{
    GameObject* p = owner_->Parent();
    return p ? &p->GetTransform() : nullptr;
}

Vec2 Transform::Position() const
{
    const Transform* p = Parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec2 world)
{
    const Transform* p = Parent();
    // Under an unrotated parent at (10, 0) with scale 2, world (14, 0) is stored as local (2, 0).
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
    ++version_;
}

float Transform::Rotation() const
{
    const Transform* p = Parent();
    return p ? p->Rotation() + localRotation_ : localRotation_;
}

void Transform::SetRotation(float degrees)
{
    const Transform* p = Parent();
    localRotation_ = p ? degrees - p->Rotation() : degrees;
    ++version_;
}

Vec2 Transform::LossyScale() const
{
    const Transform* p = Parent();
    // Scales multiply axis by axis and ignore rotation between the levels, so under a rotated,
    // unevenly scaled parent this is an approximation.
    return p ? Vec2::Scale(p->LossyScale(), localScale_) : localScale_;
}

Vec2 Transform::Right() const
{
    return Vec2::Rotate({1.0f, 0.0f}, Rotation());
}

Vec2 Transform::Up() const
{
    return Vec2::Rotate({0.0f, 1.0f}, Rotation());
}

Vec2 Transform::TransformPoint(Vec2 local) const
{
    // Scale, then rotate, then move; InverseTransformPoint undoes these in reverse order, so the
    // two must change together.
    return Position() + Vec2::Rotate(Vec2::Scale(local, LossyScale()), Rotation());
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const
{
    const Vec2 rotated = Vec2::Rotate(world - Position(), -Rotation());
    const Vec2 s = LossyScale();
    // A zero scale cannot be undone, so that axis gives 0 instead of dividing by zero.
    return {s.x != 0.0f ? rotated.x / s.x : 0.0f, s.y != 0.0f ? rotated.y / s.y : 0.0f};
}

Vec2 Transform::TransformDirection(Vec2 local) const
{
    return Vec2::Rotate(local, Rotation());
}

// ---- GameObject ----

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameInstance& GameObject::Instance() const
{
    return scene_->Instance();
}

void GameObject::SetLayer(int layer)
{
    if (layer < 0 || layer >= LAYER_COUNT)
    {
        Log::Error("engine", "layer " + std::to_string(layer) + " out of range on \"" + name_ + "\"");
        return;
    }
    layer_ = layer;
}

bool GameObject::ActiveInHierarchy() const
{
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_)
            return false;
    return true;
}

void GameObject::SetActive(bool active)
{
    if (activeSelf_ == active)
        return;
    // Under an inactive parent the flag changes but the object stays inactive, so comparing before
    // and after avoids a needless refresh.
    const bool before = ActiveInHierarchy();
    activeSelf_ = active;
    if (before != ActiveInHierarchy() && !destroyed_)
        scene_->RefreshSubtree(*this);
}

int GameObject::SiblingIndex() const
{
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void GameObject::SetSiblingIndex(int index)
{
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end())
        return;
    list.erase(it);
    // Clamped after the removal, so the index counts the other siblings: among four objects, index
    // 9 becomes 3 and puts this one last.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

bool GameObject::IsChildOf(const GameObject& ancestor) const
{
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == &ancestor)
            return true;
    return false;
}

void GameObject::SetParent(GameObject* parent, bool keepWorld)
{
    if (parent == parent_)
        return;
    // A cycle would make every walk up the parents endless.
    if (parent && (parent == this || parent->IsChildOf(*this)))
    {
        Log::Error("engine", "cannot parent \"" + name_ + "\" under its own descendant");
        return;
    }
    if (parent && &parent->GetScene() != scene_)
        return;
    // World values are derived through parent_, so they must be read before it changes.
    const Vec2 worldPos = transform_.Position();
    const float worldRot = transform_.Rotation();
    const Vec2 worldScale = transform_.LossyScale();
    const bool before = ActiveInHierarchy();

    if (parent_)
        std::erase(parent_->children_, this);
    else
        std::erase(scene_->roots_, this);
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    else
        scene_->roots_.push_back(this);
    // Only roots keep this flag, and becoming a root again does not restore it.
    if (parent_)
        keepAcrossLoads_ = false;
    transform_.MarkChanged();

    if (keepWorld)
    {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
        // World scale 3 under a parent of scale 2 gives local 1.5; on an axis where the parent's
        // scale is 0, the world value is used as it is.
        const Vec2 ps = parent_ ? parent_->GetTransform().LossyScale() : Vec2{1.0f, 1.0f};
        transform_.SetLocalScale(
            {ps.x != 0.0f ? worldScale.x / ps.x : worldScale.x, ps.y != 0.0f ? worldScale.y / ps.y : worldScale.y});
    }
    if (before != ActiveInHierarchy() && !destroyed_)
        scene_->RefreshSubtree(*this);
}

GameObject* GameObject::FindChild(std::string_view path) const
{
    const GameObject* current = this;
    while (!path.empty() && current)
    {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "/a//b" finds the same child as "a/b".
        if (part.empty())
            continue;
        const GameObject* next = nullptr;
        for (const GameObject* c : current->children_)
            if (c->name_ == part && !c->destroyed_)
            {
                // The first match is final: if two children share a name, the rest of the path is
                // searched only under the earlier one.
                next = c;
                break;
            }
        current = next;
    }
    // An empty path never leaves this object and so gives null.
    return current == this ? nullptr : const_cast<GameObject*>(current);
}

std::string GameObject::Path() const
{
    std::string path = name_;
    for (const GameObject* o = parent_; o; o = o->parent_)
        path = o->name_ + "/" + path;
    return path;
}

Component& GameObject::Attach(std::unique_ptr<Component> component)
{
    Component& ref = *component;
    // The owner must be set before Register, since the component's accessors dereference it.
    ref.object_ = this;
    components_.push_back(std::move(component));
    // A component added to a destroyed object starts out destroyed, so it never counts as active
    // and cannot start routines.
    if (destroyed_)
        ref.destroyed_ = true;
    scene_->Register(ref);
    return ref;
}

} // namespace engine
