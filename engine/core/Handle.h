#pragma once
// Weak references to scene objects and components. A handle tests as missing once its target
// has been removed, so game code never reaches a dangling pointer across frames.
#include <memory>
#include <type_traits>

namespace engine
{

struct LifeToken
{
};

// Base of everything a handle can point to. The token dies with the object.
class Tracked
{
public:
    Tracked() : token_(std::make_shared<LifeToken>()) {}
    virtual ~Tracked() = default;
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

    std::weak_ptr<LifeToken> Token() const { return token_; }

private:
    std::shared_ptr<LifeToken> token_;
};

template <class T> class Handle
{
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    // Works for interfaces too, as long as the target object derives from Tracked.
    Handle(T* target)
    {
        if (!target)
            return;
        const Tracked* tracked = nullptr;
        if constexpr (std::is_base_of_v<Tracked, T>)
            tracked = target;
        else
            tracked = dynamic_cast<const Tracked*>(target);
        if (!tracked)
            return;
        token_ = tracked->Token();
        ptr_ = target;
    }
    Handle(T& target) : Handle(&target) {}

    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : Handle(other.Get()) {}

    // Null once the target is gone.
    T* Get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset()
    {
        token_.reset();
        ptr_ = nullptr;
    }

    // Two handles are equal when they name the same target, even after it is gone.
    bool operator==(const Handle& o) const
    {
        return ptr_ == o.ptr_ && !token_.owner_before(o.token_) && !o.token_.owner_before(token_);
    }
    bool operator==(const T* p) const { return Get() == p; }

private:
    std::weak_ptr<LifeToken> token_;
    T* ptr_ = nullptr;
};

} // namespace engine
