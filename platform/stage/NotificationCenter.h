// Named notifications posted to observer callbacks.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace stage {

class Ref;

class NotificationCenter {
public:
    // Receives the object posted with the notification (may be null).
    using Callback = std::function<void(Ref* object)>;

    // The process-wide centre.
    static NotificationCenter* shared();

    // Registers a callback of observer for name; an observer holds at most one per name (a second replaces
    // it).
    void addObserver(void* observer, const std::string& name, Callback callback);
    // Unregisters observer from name.
    void removeObserver(void* observer, const std::string& name);
    // Unregisters observer from every name.
    void removeAllObservers(void* observer);
    // Calls every observer of name, in registration order. Observers removed while posting are skipped;
    // ones added while posting wait for the next post.
    void postNotification(const std::string& name, Ref* object = nullptr);
    // Number of registrations for name (for tests).
    size_t observerCount(const std::string& name) const;

private:
    struct Entry {
        void* observer;     // identity of the registrant
        std::string name;   // notification it listens to
        Callback callback;  // what to call
        bool removed;       // unregistered during a post; erased once no post is running
    };
    // Marks the entry of observer and name (or all of observer's when name is null) removed.
    void markRemoved(void* observer, const std::string* name);
    // Erases removed entries unless a post is iterating over them.
    void compact();

    std::vector<Entry> entries_;  // in registration order
    int postDepth_ = 0;           // nested posts in progress
};

}  // namespace stage
