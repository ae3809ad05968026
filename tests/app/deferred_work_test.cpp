// Work deferred out of a layout pass runs once: on the event loop, or earlier when asked.
#include "app/widgets/deferred_work.h"

#include <gtest/gtest.h>

#include <QObject>
#include <memory>
#include <string>

#include "shell_test_support.h"

TEST(DeferredWork, RunsOnceWhetherTheEventLoopOrAnEarlyRequestComesFirst) {
    // The early request names no owner, so work left over from an earlier test would count in its
    // result; settling first clears it.
    shell_test::settle();
    QObject owner;
    std::string ran;
    deferWork(&owner, [&] { ran += "a"; });
    deferWork(&owner, [&] { ran += "b"; });
    EXPECT_EQ(ran, "") << "nothing runs inside the call";
    EXPECT_TRUE(runDeferredWorkNow());
    EXPECT_EQ(ran, "ab") << "in the order asked for";
    EXPECT_FALSE(runDeferredWorkNow());
    // The turn of the event loop that the two calls above asked for may still come; a second run
    // would make the text longer than "ab".
    shell_test::settle();
    EXPECT_EQ(ran, "ab") << "the event loop finds the work done";

    deferWork(&owner, [&] { ran += "c"; });
    shell_test::settle();
    EXPECT_EQ(ran, "abc");
    EXPECT_FALSE(runDeferredWorkNow()) << "work the event loop ran is not run again";
}

TEST(DeferredWork, RunsWhatWorkDefersOnTheNextCallAndNothingOfAnOwnerGone) {
    shell_test::settle();
    QObject owner;
    auto gone = std::make_unique<QObject>();
    std::string ran;
    // Its owner is destroyed before anything runs, so this work must be dropped, though it was
    // asked for first.
    deferWork(gone.get(), [&] { ran += "gone"; });
    deferWork(&owner, [&] {
        ran += "outer ";
        // Deferred while the outer work runs, this waits for another call, so work that defers
        // more cannot keep a single call going.
        deferWork(&owner, [&] { ran += "inner"; });
    });
    gone.reset();
    EXPECT_TRUE(runDeferredWorkNow());
    EXPECT_EQ(ran, "outer ") << "what the work defers waits for the next call";
    EXPECT_TRUE(runDeferredWorkNow());
    EXPECT_EQ(ran, "outer inner");
    shell_test::settle();
    EXPECT_EQ(ran, "outer inner");
}
