#pragma once
// A scene object: name, tag, layer, active flag, place in the hierarchy, transform and components.
// The scene owns objects; objects own their components.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine
{

class Component;
class GameObject;
class Scene;
class GameInstance;

// Position and rotation are world values unless named "local". Rotation is in degrees,
// counter-clockwise.
class Transform
{
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    Vec2 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec2 p)
    {
        localPosition_ = p;
        ++version_;
    }
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees)
    {
        localRotation_ = degrees;
        ++version_;
    }
    Vec2 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec2 s)
    {
        localScale_ = s;
        ++version_;
    }
    float LocalZ() const { return z_; }
    void SetLocalZ(float z) { z_ = z; }

    Vec2 Position() const;
    void SetPosition(Vec2 world);
    float Rotation() const;
    void SetRotation(float degrees);
    Vec2 LossyScale() const;

    Vec2 Right() const; // local +x in world space
    Vec2 Up() const;    // local +y in world space
    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;
    Vec2 TransformDirection(Vec2 local) const;
    void Translate(Vec2 worldDelta) { SetPosition(Position() + worldDelta); }

    GameObject& Object() const { return *owner_; }
    Transform* Parent() const;
    // Changes with every change of this transform's own values or parent (not with its parents' moves):
    // lets the physics skip work for what stayed still.
    uint32_t Version() const { return version_; }
    void MarkChanged() { ++version_; }

private:
    GameObject* owner_;
    Vec2 localPosition_;
    float localRotation_ = 0.0f;
    Vec2 localScale_{1.0f, 1.0f};
    float z_ = 0.0f;
    uint32_t version_ = 0;
};

class GameObject final : public Tracked
{
public:
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    // Destroy was asked for; the object gets no more calls and goes at the end of the frame.
    bool IsDestroyed() const { return destroyed_; }

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    GameObject* Parent() const { return parent_; }
    const std::vector<GameObject*>& Children() const { return children_; }
    std::size_t ChildCount() const { return children_.size(); }
    GameObject* Child(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // keepWorld keeps the world position, rotation and scale; otherwise the local values stay.
    void SetParent(GameObject* parent, bool keepWorld = true);
    bool IsChildOf(const GameObject& ancestor) const;
    // Direct child by name, or a path of names ("Texts/Gold"). Inactive children are found too.
    GameObject* FindChild(std::string_view path) const;
    // Path from the root, names joined by "/".
    std::string Path() const;

    // Adds a component. Its OnCreate runs before this returns, unless an instantiate or scene
    // build is under way (then it runs when that ends) or the object is inactive (then it runs on
    // first activation).
    template <class T, class... Args> T& AddComponent(Args&&... args);

    // First component of the type or interface that is not being destroyed.
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    // Searches this object first, then its descendants depth first.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Searches this object first, then its ancestors.
    template <class T> T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    Scene& GetScene() const { return *scene_; }
    GameInstance& Instance() const;

private:
    friend class Scene;
    friend class Component;
    GameObject(Scene& scene, std::string name);

    Component& Attach(std::unique_ptr<Component> component);
    bool Searchable(bool includeInactive) const { return !destroyed_ && (includeInactive || ActiveInHierarchy()); }

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool keepAcrossLoads_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_{*this};
};

template <class T, class... Args> T& GameObject::AddComponent(Args&&... args)
{
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
}

} // namespace engine

#include "engine/core/Component.h"

namespace engine
{

template <class T> T* GameObject::GetComponent() const
{
    for (const auto& c : components_)
        if (!c->IsDestroyed())
            if (T* t = dynamic_cast<T*>(c.get()))
                return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const
{
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->IsDestroyed())
            if (T* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
    return out;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const
{
    if (!Searchable(includeInactive))
        return nullptr;
    if (T* t = GetComponent<T>())
        return t;
    for (GameObject* child : children_)
        if (T* t = child->GetComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const
{
    std::vector<T*> out;
    if (!Searchable(includeInactive))
        return out;
    for (T* t : GetComponents<T>())
        out.push_back(t);
    for (GameObject* child : children_)
        for (T* t : child->GetComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

template <class T> T* GameObject::GetComponentInParent() const
{
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>())
            return t;
    return nullptr;
}

} // namespace engine
