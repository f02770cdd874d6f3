// The autorelease pool.
#include "Ref.h"

namespace stage {

AutoreleasePool& AutoreleasePool::shared() {
    // Never destroyed: objects still pooled at exit stay reachable instead of dangling.
    static AutoreleasePool* pool = new AutoreleasePool();
    return *pool;
}

void AutoreleasePool::drain() {
    std::vector<Ref*> pooled;
    pooled.swap(objects_);
    for (Ref* object : pooled) object->release();
}

}  // namespace stage
