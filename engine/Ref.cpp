#include "engine/Ref.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {
std::atomic<std::uint64_t> nextObjectId{1};
}

Ref::Ref() : id_(nextObjectId.fetch_add(1, std::memory_order_relaxed)) {}

Ref::~Ref() {
    if (weak_) weak_->object = nullptr;
}

void Ref::retain() { count_.fetch_add(1, std::memory_order_relaxed); }

void Ref::release() {
    unsigned before = count_.fetch_sub(1, std::memory_order_acq_rel);
    assert(before > 0 && "release of an object with no owner");
    if (before == 1) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

const std::shared_ptr<WeakControl>& Ref::weakControl() {
    if (!weak_) {
        weak_ = std::make_shared<WeakControl>();
        weak_->object = this;
    }
    return weak_;
}

AutoreleasePool& AutoreleasePool::current() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::drain() {
    // Releasing may destroy objects whose destructors autorelease others: those wait.
    std::vector<Ref*> batch;
    batch.swap(objects_);
    // The next frame usually autoreleases about as many: room for them at once, instead of the
    // vector growing step by step from empty every frame.
    objects_.reserve(batch.size());
    for (Ref* object : batch) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
