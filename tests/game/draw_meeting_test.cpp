// The draw's meeting point: nobody leaves a meeting before every worker
// still counted has arrived, dropped workers are not waited for, and the
// same meeting point serves meeting after meeting.
#include "game/draw_meeting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

struct MeetingCase {
    long workers;     // the count the meeting point is made for
    long dropped;     // of them, how many never start and drop out instead
    int meetings;     // how many times the others meet in a row
};

class DrawMeetingTest : public testing::TestWithParam<MeetingCase> {};

// Every worker counts its arrival, meets, then checks that all the others'
// arrivals at this meeting were counted before anyone got through it.
TEST_P(DrawMeetingTest, NobodyPassesBeforeEveryoneArrived) {
    const MeetingCase c = GetParam();
    const long meeting = c.workers - c.dropped;
    DrawMeeting met(c.workers);
    std::atomic<long> arrivals{0};
    std::atomic<long> early{0};
    auto work = [&] {
        for (int m = 1; m <= c.meetings; ++m) {
            arrivals.fetch_add(1);
            met.arriveAndWait();
            if (arrivals.load() < m * meeting) early.fetch_add(1);
            // Nobody counts an arrival at the next meeting before everyone
            // has looked at this one's count.
            met.arriveAndWait();
        }
    };
    std::vector<std::thread> workers;
    for (long k = 1; k < meeting; ++k) workers.emplace_back(work);
    for (long k = 0; k < c.dropped; ++k) met.arriveAndDrop();
    work();
    for (std::thread& t : workers) t.join();
    EXPECT_EQ(early.load(), 0);
    EXPECT_EQ(arrivals.load(), meeting * c.meetings);
}

INSTANTIATE_TEST_SUITE_P(Counts, DrawMeetingTest,
                         testing::Values(MeetingCase{1, 0, 3},     // alone: never waits
                                         MeetingCase{2, 0, 200},   // two, many times over
                                         MeetingCase{15, 0, 100},  // as many as the machine's threads
                                         MeetingCase{8, 3, 50},    // threads that could not be started
                                         MeetingCase{4, 3, 10}));  // every helper missing

}  // namespace
