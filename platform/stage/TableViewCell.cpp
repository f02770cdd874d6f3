// The table view's cell.
#include "TableViewCell.h"

namespace stage {

TableViewCell* TableViewCell::create() {
    return createAutoreleased<TableViewCell>();
}

bool TableViewCell::init() {
    setAnchorPoint({0, 0});
    return true;
}

}  // namespace stage
