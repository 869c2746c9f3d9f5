#pragma once
#include <memory>

namespace engine {

// Base of everything a Ref can point at. The liveness flag is made on first use, so objects that are
// never referenced cost nothing extra.
class Trackable {
public:
    Trackable() = default;
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() {
        if (alive_) *alive_ = false;
    }
    const std::shared_ptr<bool>& aliveFlag() const {
        if (!alive_) alive_ = std::make_shared<bool>(true);
        return alive_;
    }

private:
    mutable std::shared_ptr<bool> alive_;
};

// A weak reference that reads as empty once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        reset(other.get());
    }

    void reset(T* target = nullptr) {
        ptr_ = target;
        alive_ = target ? static_cast<const Trackable*>(target)->aliveFlag() : nullptr;
    }
    T* get() const { return alive_ && *alive_ ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<bool> alive_;
};

}  // namespace engine
