#include "sys/side_work.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>

namespace vorlane::sys {
namespace {

// What a work hands back reaches the caller whole, success (empty) and failure alike,
// from a process of its own, whose changes to what it copied the caller never sees; and
// where it runs here, the same outcome.
TEST(SideWorkTest, TheOutcomeComesBackFromAProcessOfItsOwnOrFromHere) {
    const pid_t caller = ::getpid();
    const std::string longFailure(20000, 'x');
    for (const bool inProcess : {false, true}) {
        SCOPED_TRACE(inProcess);
        for (const std::string& outcome :
             {std::string(), std::string("why it failed"), longFailure}) {
            int changed = 0;
            bool ranHere = false;
            SideWork work;
            work.Start(
                [&] {
                    changed = 1;
                    ranHere = ::getpid() == caller;
                    return outcome;
                },
                inProcess);
            EXPECT_EQ(work.ranAside(), !inProcess);
            EXPECT_EQ(work.Finish(), outcome);
            EXPECT_EQ(work.Finish(), outcome);  // asked again: the same, nothing run again
            EXPECT_EQ(changed, inProcess ? 1 : 0);
            EXPECT_EQ(ranHere, inProcess);
        }
    }
}

// A process that ends without handing its outcome back (killed, or ended by what the
// work threw) leaves the work to the caller, whose outcome then counts; an outcome too
// long for the way back is made here again too.
TEST(SideWorkTest, AWorkNotHandedBackIsDoneByTheCaller) {
    const pid_t caller = ::getpid();
    const std::string tooLong(1 << 20, 'y');
    struct Case {
        const char* name;
        int fault;  // 0: too long an outcome, 1: killed, 2: throws
    };
    for (const Case c : {Case{"too long", 0}, Case{"killed", 1}, Case{"throws", 2}}) {
        SCOPED_TRACE(c.name);
        int callers = 0;
        SideWork work;
        work.Start([&]() -> std::string {
            if (::getpid() == caller) {
                ++callers;
                return "made here";
            }
            if (c.fault == 1) {
                ::raise(SIGKILL);
            }
            if (c.fault == 2) {
                throw std::runtime_error("no");
            }
            return tooLong;
        });
        EXPECT_TRUE(work.ranAside());
        EXPECT_EQ(work.Finish(), "made here");
        EXPECT_EQ(callers, 1);
    }
}

// A work not waited for is stopped with its owner, and its process is gone.
TEST(SideWorkTest, AWorkNotWaitedForIsStopped) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    pid_t aside = 0;
    {
        SideWork work;
        work.Start([&] {
            const pid_t self = ::getpid();
            if (::write(ends[1], &self, sizeof self) == sizeof self) {
                ::pause();
            }
            return std::string();
        });
        ASSERT_TRUE(work.ranAside());
        ASSERT_EQ(::read(ends[0], &aside, sizeof aside), static_cast<ssize_t>(sizeof aside));
    }
    EXPECT_EQ(::kill(aside, 0), -1);
    EXPECT_EQ(errno, ESRCH);
    ::close(ends[0]);
    ::close(ends[1]);
}

}  // namespace
}  // namespace vorlane::sys
