// Named notifications posted to observer callbacks.
#include "NotificationCenter.h"

#include <algorithm>

#include "Ref.h"

namespace stage {

NotificationCenter* NotificationCenter::shared() {
    static NotificationCenter instance;
    return &instance;
}

void NotificationCenter::addObserver(void* observer, const std::string& name, Callback callback) {
    if (!callback) return;
    markRemoved(observer, &name);
    entries_.push_back(Entry{observer, name, std::move(callback), false});
    compact();
}

void NotificationCenter::removeObserver(void* observer, const std::string& name) {
    markRemoved(observer, &name);
    compact();
}

void NotificationCenter::removeAllObservers(void* observer) {
    markRemoved(observer, nullptr);
    compact();
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // Keep the object alive even if an observer drops the poster's last reference to it.
    if (object) object->retain();
    ++postDepth_;
    // Entries appended during the post lie past this count; none are erased while postDepth_ > 0.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].removed || entries_[i].name != name) continue;
        // A copy, since the callback may add observers and move the vector's storage.
        Callback callback = entries_[i].callback;
        callback(object);
    }
    --postDepth_;
    compact();
    if (object) object->release();
}

size_t NotificationCenter::observerCount(const std::string& name) const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return !e.removed && e.name == name; });
}

void NotificationCenter::markRemoved(void* observer, const std::string* name) {
    for (Entry& entry : entries_)
        if (entry.observer == observer && (!name || entry.name == *name)) entry.removed = true;
}

void NotificationCenter::compact() {
    if (postDepth_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

}  // namespace stage
