// The root node the director runs: a window-sized node placed by its origin.
#pragma once

#include "Node.h"

namespace stage {

class Scene : public Node {
public:
    // An empty scene of the window's size.
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
};

}  // namespace stage
