// One row (or column) of a table view: a node the data source fills and the table places and reuses.
#pragma once

#include "Node.h"

namespace stage {

// Placed by its bottom-left corner (anchor (0, 0)). The table sets the index when it shows the
// cell; the object id is the data source's own.
class TableViewCell : public Node {
public:
    static constexpr unsigned kInvalidIndex = static_cast<unsigned>(-1);  // not shown by a table

    static TableViewCell* create();
    bool init() override;

    // The index the cell shows, kInvalidIndex while it waits for reuse.
    unsigned getIdx() const { return idx_; }
    void setIdx(unsigned idx) { idx_ = idx; }
    // A number of the data source's choosing (the table doesn't read it).
    unsigned getObjectID() const { return objectId_; }
    void setObjectID(unsigned id) { objectId_ = id; }
    // Marks the cell as waiting for reuse.
    void reset() { idx_ = kInvalidIndex; }

protected:
    TableViewCell() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

private:
    unsigned idx_ = kInvalidIndex;  // shown index
    unsigned objectId_ = 0;         // data source's number
};

}  // namespace stage
