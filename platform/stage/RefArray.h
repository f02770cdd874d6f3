// A retaining array of engine objects that may change while it is being iterated.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

namespace stage {

// Holds one reference to each element (an element may appear more than once). A range-for walks
// a retained snapshot taken when the loop starts, so elements may be added or removed meanwhile:
// the loop still sees the old contents, and none of them is destroyed before the loop ends.
template <class T>
class RefArray {
public:
    static constexpr size_t npos = static_cast<size_t>(-1);  // answer of indexOf when absent

    RefArray() = default;
    RefArray(std::initializer_list<T*> items) {
        for (T* item : items) add(item);
    }
    RefArray(const RefArray& other) : RefArray() { *this = other; }
    RefArray& operator=(const RefArray& other) {
        if (this == &other) return *this;
        for (T* item : other.items_) item->retain();
        clear();
        items_ = other.items_;
        return *this;
    }
    ~RefArray() { clear(); }

    // Appends and retains item; null is ignored.
    void add(T* item) {
        if (!item) return;
        item->retain();
        items_.push_back(item);
    }
    // Inserts at index (clamped to the end); null is ignored.
    void insert(size_t index, T* item) {
        if (!item) return;
        item->retain();
        items_.insert(items_.begin() + std::min(index, items_.size()), item);
    }
    // Removes the first occurrence of item; false when absent.
    bool remove(T* item) {
        size_t index = indexOf(item);
        if (index == npos) return false;
        removeAt(index);
        return true;
    }
    // Removes the element at index; out-of-range indices are ignored.
    void removeAt(size_t index) {
        if (index >= items_.size()) return;
        T* item = items_[index];
        items_.erase(items_.begin() + index);
        item->release();
    }
    // Releases every element.
    void clear() {
        std::vector<T*> old;
        old.swap(items_);
        for (T* item : old) item->release();
    }

    size_t count() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    // Element at index, or null when out of range.
    T* at(size_t index) const { return index < items_.size() ? items_[index] : nullptr; }
    T* operator[](size_t index) const { return at(index); }
    // Index of the first occurrence, or npos.
    size_t indexOf(const T* item) const {
        auto it = std::find(items_.begin(), items_.end(), item);
        return it == items_.end() ? npos : static_cast<size_t>(it - items_.begin());
    }
    bool contains(const T* item) const { return indexOf(item) != npos; }

    // The elements as they are now, retained until the snapshot dies.
    class Snapshot {
    public:
        explicit Snapshot(const std::vector<T*>& items) : items_(items) {
            for (T* item : items_) item->retain();
        }
        Snapshot(const Snapshot&) = delete;
        Snapshot& operator=(const Snapshot&) = delete;
        ~Snapshot() {
            for (T* item : items_) item->release();
        }
        const std::vector<T*>& items() const { return items_; }

    private:
        std::vector<T*> items_;  // retained copies
    };

    struct End {};
    // Walks a snapshot it shares with nothing else; the snapshot dies with the iterator.
    class Iterator {
    public:
        explicit Iterator(const std::vector<T*>& items) : snapshot_(std::make_shared<Snapshot>(items)) {}
        T* operator*() const { return snapshot_->items()[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator==(End) const { return index_ >= snapshot_->items().size(); }

    private:
        std::shared_ptr<Snapshot> snapshot_;  // what the loop walks
        size_t index_ = 0;                    // current position
    };
    Iterator begin() const { return Iterator(items_); }
    End end() const { return {}; }

    // The live elements (don't hold on to this while changing the array).
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;  // retained elements in order
};

}  // namespace stage
