#pragma once
// Reference-counted base object, the per-frame autorelease pool, weak references and a strong
// pointer. Every engine object (nodes, actions, textures, callbacks' targets) derives from Ref.

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Ref;

// Shared between an object and its weak references; cleared when the object is destroyed.
struct WeakControl {
    Ref* object = nullptr;
};

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    // Adds one owner. Any thread may retain an object it already owns.
    void retain();
    // Drops one owner; the last release destroys the object at once.
    void release();
    // Hands one ownership to the current autorelease pool, which releases it at the end of
    // the frame. GL thread only. Returns this.
    Ref* autorelease();

    unsigned referenceCount() const { return count_.load(std::memory_order_relaxed); }
    // Unique for the life of the process; never reused.
    std::uint64_t objectId() const { return id_; }

    // The control block that weak references share (created on first use; GL thread only).
    const std::shared_ptr<WeakControl>& weakControl();

protected:
    // Starts with one owner. Touches no global registry, so a worker thread may create objects.
    Ref();
    virtual ~Ref();

private:
    std::atomic<unsigned> count_{1};
    std::uint64_t id_;
    std::shared_ptr<WeakControl> weak_;
};

// Releases, at drain time, every object handed to it. The director drains the pool once per
// frame, after all game code of the frame has run, so an object autoreleased or removed from
// its parent inside a callback lives until the callback has returned.
class AutoreleasePool {
public:
    // The pool of the GL thread.
    static AutoreleasePool& current();

    void add(Ref* object);
    // Releases everything added so far (objects added while draining wait for the next drain).
    void drain();
    std::size_t size() const { return objects_.size(); }
    bool contains(const Ref* object) const;

private:
    std::vector<Ref*> objects_;
};

// A reference that reads as empty once the object is destroyed. GL thread only.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* object) { reset(object); }  // NOLINT: implicit by design, like a raw pointer.

    void reset(T* object = nullptr) { control_ = object ? object->weakControl() : nullptr; }
    T* get() const { return control_ && control_->object ? static_cast<T*>(control_->object) : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    bool operator==(const T* other) const { return get() == other; }

private:
    std::shared_ptr<WeakControl> control_;
};

// An owning pointer: retains on copy and adoption of a raw pointer, releases on destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : object_(object) {  // NOLINT: implicit by design.
        if (object_) object_->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~RefPtr() { reset(); }
    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    // Takes over one ownership the caller already holds, without retaining.
    static RefPtr adopt(T* object) {
        RefPtr p;
        p.object_ = object;
        return p;
    }

    void reset() {
        if (T* old = std::exchange(object_, nullptr)) old->release();
    }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

// Creates an autoreleased object, as engine factories do: the caller retains it to keep it.
template <class T, class... Args>
T* makeAutoreleased(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    object->autorelease();
    return object;
}

}  // namespace engine
