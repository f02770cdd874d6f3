// Reference counts, the autorelease pool, two-phase creation and the retaining array.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage/Ref.h"
#include "stage/RefArray.h"

using stage::AutoreleasePool;
using stage::Ref;
using stage::RefArray;

namespace {

std::vector<std::string> deaths;  // names of probes in the order they died

// A Ref that records its death.
class Probe : public Ref {
public:
    explicit Probe(std::string name = "") : name_(std::move(name)) {}
    ~Probe() override { deaths.push_back(name_); }
    bool init(bool ok) { return ok; }
    const std::string& name() const { return name_; }

private:
    std::string name_;  // what it logs
};

class RefTest : public ::testing::Test {
protected:
    void SetUp() override {
        AutoreleasePool::shared().drain();
        deaths.clear();
    }
    void TearDown() override { AutoreleasePool::shared().drain(); }
};

TEST_F(RefTest, DrainReleasesOnePooledReferenceEach) {
    auto* pooled = new Probe("pooled");
    pooled->autorelease();
    auto* kept = new Probe("kept");
    kept->autorelease();
    kept->retain();
    auto* twice = new Probe("twice");
    twice->retain();
    twice->autorelease();
    twice->autorelease();
    EXPECT_EQ(AutoreleasePool::shared().size(), 4u);

    AutoreleasePool::shared().drain();
    EXPECT_EQ(deaths, (std::vector<std::string>{"pooled", "twice"}));
    EXPECT_EQ(kept->referenceCount(), 1u);
    EXPECT_EQ(AutoreleasePool::shared().size(), 0u);
    kept->release();
}

// An object pooled by a destructor during a drain waits for the next drain.
TEST_F(RefTest, ObjectsPooledWhileDrainingWaitForTheNextDrain) {
    struct Chain : Probe {
        explicit Chain(Ref* next) : Probe("chain"), next_(next) {}
        ~Chain() override { next_->autorelease(); }
        Ref* next_;  // handed to the pool on death
    };
    (new Chain(new Probe("next")))->autorelease();
    AutoreleasePool::shared().drain();
    EXPECT_EQ(deaths, std::vector<std::string>{"chain"});
    AutoreleasePool::shared().drain();
    EXPECT_EQ(deaths, (std::vector<std::string>{"chain", "next"}));
}

TEST_F(RefTest, CreateAutoreleasedDeletesWhenInitFails) {
    EXPECT_EQ(stage::createAutoreleased<Probe>(false), nullptr);
    EXPECT_EQ(deaths.size(), 1u);
    EXPECT_EQ(AutoreleasePool::shared().size(), 0u);

    Probe* made = stage::createAutoreleased<Probe>(true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(AutoreleasePool::shared().size(), 1u);
    AutoreleasePool::shared().drain();
    EXPECT_EQ(deaths.size(), 2u);
}

TEST_F(RefTest, RefPtrHoldsOneReference) {
    auto* probe = new Probe("p");
    {
        stage::RefPtr<Probe> a(probe);
        stage::RefPtr<Probe> b = a;
        EXPECT_EQ(probe->referenceCount(), 3u);
        b = nullptr;
        EXPECT_EQ(probe->referenceCount(), 2u);
    }
    EXPECT_EQ(probe->referenceCount(), 1u);
    probe->release();
    EXPECT_EQ(deaths.size(), 1u);
}

// Builds a RefArray of probes named a, b, c... that only the array holds.
RefArray<Probe> makeArray(const std::string& names) {
    RefArray<Probe> array;
    for (char c : names) {
        auto* probe = new Probe(std::string(1, c));
        array.add(probe);
        probe->release();
    }
    return array;
}

std::string namesOf(const RefArray<Probe>& array) {
    std::string names;
    for (Probe* probe : array) names += probe->name();
    return names;
}

TEST_F(RefTest, RefArrayEditsKeepOneReferencePerSlot) {
    RefArray<Probe> array = makeArray("abc");
    Probe* b = array.at(1);
    array.add(b);
    EXPECT_EQ(b->referenceCount(), 2u);
    array.insert(0, nullptr);
    array.insert(99, new Probe("d"));  // clamped to the end
    array.at(4)->release();
    array.insert(1, b);
    EXPECT_EQ(namesOf(array), "abbcbd");
    EXPECT_EQ(array.indexOf(b), 1u);
    EXPECT_TRUE(array.contains(b));
    EXPECT_EQ(array.at(99), nullptr);

    EXPECT_TRUE(array.remove(b));
    array.removeAt(99);
    EXPECT_EQ(namesOf(array), "abcbd");
    EXPECT_EQ(b->referenceCount(), 2u);
    array.removeAt(1);
    array.removeAt(2);
    EXPECT_FALSE(array.contains(b));
    EXPECT_FALSE(array.remove(b));
    EXPECT_EQ(deaths, std::vector<std::string>{"b"});

    RefArray<Probe> copy = array;
    EXPECT_EQ(array.at(0)->referenceCount(), 2u);
    array.clear();
    EXPECT_TRUE(deaths.size() == 1u && copy.count() == 3u);
    copy = RefArray<Probe>();
    EXPECT_EQ(deaths, (std::vector<std::string>{"b", "a", "c", "d"}));
}

// Changes made inside a range-for: the loop walks the contents it started with, and nothing it
// has yet to visit dies under it.
TEST_F(RefTest, RefArrayLoopWalksASnapshot) {
    struct Case {
        const char* name;
        void (*change)(RefArray<Probe>& array, Probe* current);
        const char* visited;  // names the loop saw
        const char* after;    // contents afterwards
    };
    const Case cases[] = {
        {"remove current", [](RefArray<Probe>& a, Probe* p) { a.remove(p); }, "abc", ""},
        {"remove the rest", [](RefArray<Probe>& a, Probe*) { a.clear(); }, "abc", ""},
        {"add", [](RefArray<Probe>& a, Probe*) { a.add(new Probe("x")), a.at(a.count() - 1)->release(); },
         "abc", "abcxxx"},
        {"remove next",
         [](RefArray<Probe>& a, Probe* p) {
             size_t i = a.indexOf(p);
             if (i != RefArray<Probe>::npos) a.removeAt(i + 1);
         },
         "abc", "ac"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefArray<Probe> array = makeArray("abc");
        std::string visited;
        for (Probe* probe : array) {
            visited += probe->name();  // ASan catches a visit of a dead probe
            c.change(array, probe);
        }
        EXPECT_EQ(visited, c.visited);
        EXPECT_EQ(namesOf(array), c.after);
    }
}

}  // namespace
