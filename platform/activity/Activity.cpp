// The registry of the host in use.
#include "Activity.h"

namespace activity {

namespace {
Activity nothingHost;              // answers for a host that offers nothing
Activity* current = &nothingHost;  // the host in use
}  // namespace

Activity* Activity::shared() {
    return current;
}

void Activity::setShared(Activity* host) {
    current = host ? host : &nothingHost;
}

}  // namespace activity
