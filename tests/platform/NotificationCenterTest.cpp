// Notification centre: delivery by name and order, removal and addition while posting, object lifetime.
#include <gtest/gtest.h>

#include "stage/NotificationCenter.h"
#include "stage/Ref.h"

using stage::NotificationCenter;
using stage::Ref;

namespace {

class Payload : public Ref {
public:
    explicit Payload(bool* destroyed) : destroyed_(destroyed) {}
    ~Payload() override { *destroyed_ = true; }
    int value = 7;  // read by observers

private:
    bool* destroyed_;  // set when deleted
};

// A clean centre per test; observers are the addresses of the slots in `log`.
class NotificationCenterTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (int& who : ids) center->removeAllObservers(&who);
    }
    // Registers observer i for name, logging i when called.
    void listen(int i, const std::string& name) {
        center->addObserver(&ids[i], name, [this, i](Ref*) { log.push_back(i); });
    }

    NotificationCenter* center = NotificationCenter::shared();
    int ids[4] = {0, 1, 2, 3};
    std::vector<int> log;
};

TEST_F(NotificationCenterTest, DeliversToObserversOfTheNameInRegistrationOrder) {
    listen(2, "a");
    listen(0, "a");
    listen(1, "b");
    Ref* seen = nullptr;
    bool destroyed = false;
    Payload* payload = new Payload(&destroyed);
    center->addObserver(&ids[3], "a", [&](Ref* object) { seen = object; });

    center->postNotification("a", payload);
    EXPECT_EQ(log, (std::vector<int>{2, 0}));
    EXPECT_EQ(seen, payload);
    center->postNotification("nobody");
    center->postNotification("a");
    EXPECT_EQ(seen, nullptr);
    payload->release();
    EXPECT_TRUE(destroyed);
}

TEST_F(NotificationCenterTest, RemovingAndReplacing) {
    listen(0, "a");
    listen(0, "b");
    listen(1, "a");
    center->removeObserver(&ids[1], "a");
    center->postNotification("a");
    EXPECT_EQ(log, std::vector<int>{0});

    // A second registration of the same observer and name replaces the first.
    center->addObserver(&ids[0], "a", [this](Ref*) { log.push_back(10); });
    EXPECT_EQ(center->observerCount("a"), 1u);
    center->removeAllObservers(&ids[0]);
    center->postNotification("a");
    center->postNotification("b");
    EXPECT_EQ(log, std::vector<int>{0});
    EXPECT_EQ(center->observerCount("b"), 0u);
}

TEST_F(NotificationCenterTest, ChangesWhilePostingAreSafe) {
    // 0 removes itself, 1 removes 2 (not yet called), 3 adds 2 back: the new entry waits for the next post.
    center->addObserver(&ids[0], "a", [this](Ref*) {
        log.push_back(0);
        center->removeObserver(&ids[0], "a");
    });
    center->addObserver(&ids[1], "a", [this](Ref*) {
        log.push_back(1);
        center->removeAllObservers(&ids[2]);
    });
    listen(2, "a");
    center->addObserver(&ids[3], "a", [this](Ref*) {
        log.push_back(3);
        listen(2, "a");
    });
    center->postNotification("a");
    EXPECT_EQ(log, (std::vector<int>{0, 1, 3}));
    log.clear();
    center->postNotification("a");
    EXPECT_EQ(log, (std::vector<int>{1, 3}));  // 1 removed 2 again before its turn
}

TEST_F(NotificationCenterTest, NestedPostsAndAnObserverDroppingTheObject) {
    bool destroyed = false;
    Payload* payload = new Payload(&destroyed);
    int valueSeenAfterRelease = 0;
    center->addObserver(&ids[0], "outer", [&](Ref* object) {
        center->postNotification("inner");
        object->release();  // drops the poster's only reference
        valueSeenAfterRelease = static_cast<Payload*>(object)->value;
    });
    listen(1, "inner");
    center->addObserver(&ids[2], "outer",
                        [&](Ref* object) { EXPECT_EQ(static_cast<Payload*>(object)->value, 7); });

    center->postNotification("outer", payload);
    EXPECT_EQ(log, std::vector<int>{1});
    EXPECT_EQ(valueSeenAfterRelease, 7);
    EXPECT_TRUE(destroyed);  // freed once the post ended
}

}  // namespace
