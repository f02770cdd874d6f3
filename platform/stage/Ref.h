// Intrusive reference counting and the per-frame autorelease pool.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace stage {

// Base of every engine-owned object. A new object holds one reference; `autorelease`
// hands that reference to the pool, which drops it when the frame ends.
class Ref {
public:
    virtual ~Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++refCount_; }
    // Drops one reference; deletes the object when none is left.
    void release() {
        if (--refCount_ == 0) delete this;
    }
    // Puts one reference into the current pool; returns this for chaining.
    Ref* autorelease();
    unsigned referenceCount() const { return refCount_; }

protected:
    Ref() = default;

private:
    unsigned refCount_ = 1;  // live references
};

// Holds autoreleased references until `drain`, which the director calls after each frame.
class AutoreleasePool {
public:
    static AutoreleasePool& shared();
    void add(Ref* object) { objects_.push_back(object); }
    // Releases every pooled reference (objects pooled while draining wait for the next drain).
    void drain();
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;  // one entry per pooled reference
};

inline Ref* Ref::autorelease() {
    AutoreleasePool::shared().add(this);
    return this;
}

// Two-phase construction helper: `T::create(args)` is new T, init(args), autorelease or delete.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (!object->init(static_cast<Args&&>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

// A retaining smart pointer for members that hold engine objects.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const T* o) const { return p_ == o; }

private:
    T* p_ = nullptr;  // retained object or null
};

}  // namespace stage
