/*
 * Checks how a CSingleton instance is created, deleted and created again, including a race between
 * many threads and a constructor that throws. Two small classes record their constructions and
 * destructions, or decide whether to fail, through static atomics that outlive any instance. The
 * fixture deletes both instances and resets those values before and after each test.
 */
#include "basictools/CSingleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {
namespace Singleton_test {

namespace {

class Counted : public CSingleton<Counted>
{
public:
    Counted()
    {
        ++sConstructed;
        // Gives other threads a chance to ask for the instance while it is still being built. A
        // second construction would then show in sConstructed.
        std::this_thread::yield();
    }
    ~Counted() override { ++sDestroyed; }

    static std::atomic<int> sConstructed;
    static std::atomic<int> sDestroyed;
};
std::atomic<int> Counted::sConstructed{0};
std::atomic<int> Counted::sDestroyed{0};

class FailsOnce : public CSingleton<FailsOnce>
{
public:
    FailsOnce()
    {
        // exchange reads and clears the flag in one step, so the first construction throws and
        // later ones succeed until Reset sets the flag again.
        if (sFail.exchange(false))
            throw std::runtime_error("first construction fails");
    }
    static std::atomic<bool> sFail;
};
std::atomic<bool> FailsOnce::sFail{true};

// Every test starts without instances and with fresh counts, whatever ran before it.
class CSingletonTest : public ::testing::Test
{
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset()
    {
        // Deleting comes before zeroing, because the destructor of a leftover Counted still adds
        // to sDestroyed.
        Counted::deleteInstance();
        FailsOnce::deleteInstance();
        Counted::sConstructed = 0;
        Counted::sDestroyed = 0;
        FailsOnce::sFail = true;
    }
};

} // namespace

TEST_F(CSingletonTest, ManyThreadsCreateOneInstance)
{
    constexpr int kThreads = 16;
    std::atomic<bool> go{false};
    std::vector<Counted*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            while (!go.load())
                std::this_thread::yield();
            seen[i] = Counted::getInstance();
        });
    go = true;
    for (std::thread& t : threads)
        t.join();

    EXPECT_EQ(Counted::sConstructed.load(), 1);
    for (Counted* instance : seen)
        EXPECT_EQ(instance, seen[0]);
    EXPECT_EQ(Counted::peekInstance(), seen[0]);
}

TEST_F(CSingletonTest, DeleteThenRecreate)
{
    Counted::getInstance();
    const int constructed = Counted::sConstructed.load();
    const int destroyed = Counted::sDestroyed.load();
    Counted::deleteInstance();
    EXPECT_EQ(Counted::sDestroyed.load(), destroyed + 1);
    // peekInstance is used because getInstance would create a new object and hide the deletion.
    EXPECT_EQ(Counted::peekInstance(), nullptr);
    Counted::deleteInstance(); // nothing to delete
    EXPECT_EQ(Counted::sDestroyed.load(), destroyed + 1);

    EXPECT_NE(Counted::getInstance(), nullptr);
    EXPECT_EQ(Counted::sConstructed.load(), constructed + 1);
}

TEST_F(CSingletonTest, FailedConstructionLeavesNoInstance)
{
    EXPECT_THROW(FailsOnce::getInstance(), std::runtime_error);
    // The throwing constructor must not leave a pointer behind, or the next getInstance would hand
    // out an object that was never built.
    EXPECT_EQ(FailsOnce::peekInstance(), nullptr);
    EXPECT_NE(FailsOnce::getInstance(), nullptr) << "the next call tries again";
}

} // namespace Singleton_test
} // namespace
