/*
 * Checks that whenReachable runs its callback exactly once. It runs during the call when the
 * monitor already reports reachable, and otherwise on the first change to reachable. It never runs
 * after its context object is destroyed. A fake monitor drives changes through setReachable, and a
 * hand-written subclass emits its change signal during the reachability query itself.
 */
#include "tests/Support/TestMain.h"

#include "tests/Support/FakeNetworkStatusMonitor.h"

using Tirvelle::Test::FakeNetworkStatusMonitor;

namespace {

// Answers as it is told, and says "reachable" once without announcing it: the way a change
// lands between a waiter's question and its subscription.
class SilentlyChangingReachability : public Brannox::NetworkStatusMonitor
{
public:
    bool isReachable() const override
    {
        // The first query answers false and emits reachabilityChanged during that call, before
        // whenReachable can have connected to it; every later query answers true.
        const bool answer = m_answers > 0;
        ++m_answers;
        if (answer)
            return true;
        // The change arrives right after the question.
        const_cast<SilentlyChangingReachability*>(this)->announce();
        return false;
    }

private:
    void announce() { Q_EMIT reachabilityChanged(); }

    // Counts queries; mutable so the const isReachable can advance it.
    mutable int m_answers = 0;
};

} // namespace

class NetworkStatusMonitorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlineReturnsAtOnce()
    {
        FakeNetworkStatusMonitor network(true);
        int reached = 0;
        // Already reachable, so the callback runs inside this call, and the later flips must not
        // run it again.
        network.whenReachable(this, [&] { ++reached; });
        QCOMPARE(reached, 1);
        network.setReachable(false);
        network.setReachable(true);
        QCOMPARE(reached, 1);
    }

    void offlineWaitsForTheFirstReachableChange()
    {
        FakeNetworkStatusMonitor network(false);
        int first = 0;
        int second = 0;
        network.whenReachable(this, [&] { ++first; });
        network.whenReachable(this, [&] { ++second; });
        // A change to the same unreachable state must not wake the waiters.
        network.setReachable(false);
        QCOMPARE(first + second, 0);
        network.setReachable(true);
        QCOMPARE(first, 1);
        QCOMPARE(second, 1);
        network.setReachable(false);
        network.setReachable(true);
        QCOMPARE(first, 1);
    }

    void changeBetweenQuestionAndSubscriptionIsNotMissed()
    {
        SilentlyChangingReachability network;
        int reached = 0;
        network.whenReachable(this, [&] { ++reached; });
        // Passes only if whenReachable asks again after subscribing, since the signal was emitted
        // before any connection existed.
        QCOMPARE(reached, 1);
    }

    void nothingAfterTheContextIsGone()
    {
        FakeNetworkStatusMonitor network(false);
        int reached = 0;
        {
            QObject context;
            // The context dies at the end of this block while reached is still alive, so only the
            // lost context can keep the callback from running.
            network.whenReachable(&context, [&] { ++reached; });
        }
        // Becoming reachable after the context is gone must not run the callback.
        network.setReachable(true);
        QCOMPARE(reached, 0);
    }
};

TIRVELLE_TEST_MAIN(NetworkStatusMonitorTest)
#include "tst_NetworkStatusMonitor.moc"
