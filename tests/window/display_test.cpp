// The window display itself, in this process on a private Xvfb, fed SDL
// events as SDL's X11 code queues them: a key press whose text stands for
// the key takes that text alone, text that comes with no key press counts,
// the queue holds 15 keys like the PC's, a close request asks for the end,
// and the waits sleep: for a key until an event comes (and at once when a
// key waits), for the clock until its deadline even with keys queued.
#include <gtest/gtest.h>

#include <time.h>

#include <cstring>
#include <thread>

#include "window/window_display.h"
#include "window/xvfb_session.h"

namespace {

using namespace std::chrono_literals;

void pushKey(SDL_Keycode key, Uint16 modifiers) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = modifiers;
    SDL_PushEvent(&e);
}

void pushText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
}

double threadCpuMilliseconds() {
    struct timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

class WindowDisplayTest : public ::testing::Test {
protected:
    std::optional<xvfbtest::Server> server;
    WindowDisplay window;

    void SetUp() override {
        server.emplace();
        START_SERVER_OR_SKIP(*server);
        setenv("DISPLAY", server->display().c_str(), 1);
        Complaint refusal;
        ASSERT_TRUE(window.start(false, refusal)) << refusal.message->english;
        window.open();
        std::string key;
        while (window.readKey(key)) {
        }
    }
    void TearDown() override { window.close(); }

    std::vector<std::string> keys() {
        std::vector<std::string> all;
        std::string key;
        while (window.readKey(key)) all.push_back(key);
        return all;
    }
};

std::string ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }

TEST_F(WindowDisplayTest, EachKeyCountsOnce) {
    struct Case {
        const char* what;
        std::function<void()> events;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"a plain letter: its text", [] { pushKey(SDLK_x, KMOD_NONE); pushText("x"); }, {"x"}},
        {"Alt with a letter: the key, not its text", [] { pushKey(SDLK_x, KMOD_LALT); pushText("x"); }, {ext(45)}},
        {"Alt with the space bar", [] { pushKey(SDLK_SPACE, KMOD_LALT); pushText(" "); }, {" "}},
        {"Ctrl with a digit: nothing", [] { pushKey(SDLK_1, KMOD_LCTRL); pushText("1"); }, {}},
        {"ESC, then a character with no key press of its own",
         [] { pushKey(SDLK_ESCAPE, KMOD_NONE); pushText("\xC3\xA8"); }, {"\x1b", "\x8a"}},
        {"an arrow, then a letter", [] { pushKey(SDLK_UP, KMOD_NONE); pushKey(SDLK_b, KMOD_NONE); pushText("b"); },
         {ext(72), "b"}},
        {"Alt with a letter whose text comes later", [] { pushKey(SDLK_q, KMOD_LALT); pushKey(SDLK_LALT, KMOD_NONE); pushText("q"); },
         {ext(16), "q"}},
    };
    for (const Case& c : cases) {
        c.events();
        EXPECT_EQ(keys(), c.keys) << c.what;
    }
}

TEST_F(WindowDisplayTest, QueueHoldsFifteenKeysAndDropsTheRest) {
    for (int i = 0; i < 20; ++i) pushText(std::string(1, static_cast<char>('a' + i)).c_str());
    std::vector<std::string> want;
    for (int i = 0; i < 15; ++i) want.push_back(std::string(1, static_cast<char>('a' + i)));
    EXPECT_EQ(keys(), want);
}

TEST_F(WindowDisplayTest, CloseRequestAsksForTheEndAndWakesTheWait) {
    EXPECT_FALSE(window.endRequested());
    std::thread closer([] {
        std::this_thread::sleep_for(200ms);
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    });
    const auto start = xvfbtest::Clock::now();
    window.wait(Waiting::ForKey, -1);
    closer.join();
    EXPECT_TRUE(window.endRequested());
    EXPECT_GE(xvfbtest::Clock::now() - start, 190ms);
    EXPECT_LT(xvfbtest::Clock::now() - start, 1000ms);
}

TEST_F(WindowDisplayTest, WaitingForAKeySleepsUntilOneComes) {
    // A key already waiting: at once.
    pushText("a");
    auto start = xvfbtest::Clock::now();
    window.wait(Waiting::ForKey, -1);
    EXPECT_LT(xvfbtest::Clock::now() - start, 500ms);
    EXPECT_EQ(keys(), std::vector<std::string>{"a"});
    // None: asleep until one is typed 300 ms later, using next to no processor.
    std::thread typist([] {
        std::this_thread::sleep_for(300ms);
        pushText("b");
    });
    const double cpu = threadCpuMilliseconds();
    start = xvfbtest::Clock::now();
    window.wait(Waiting::ForKey, -1);
    const auto slept = xvfbtest::Clock::now() - start;
    typist.join();
    EXPECT_GE(slept, 290ms);
    EXPECT_LT(slept, 1000ms);
    EXPECT_LT(threadCpuMilliseconds() - cpu, 30.0);  // spinning would take most of the 300 ms
    EXPECT_EQ(keys(), std::vector<std::string>{"b"});
}

TEST_F(WindowDisplayTest, WaitingForTheClockSleepsToTheDeadlineWithKeysQueued) {
    for (const char* k : {"a", "b", "c"}) pushText(k);
    // Keys keep coming during the pause, as when a key is held down.
    std::thread typist([] {
        for (int i = 0; i < 10; ++i) {
            std::this_thread::sleep_for(30ms);
            pushText("d");
        }
    });
    const double cpu = threadCpuMilliseconds();
    const auto start = xvfbtest::Clock::now();
    window.wait(Waiting::ForClock, 500);
    const auto slept = xvfbtest::Clock::now() - start;
    typist.join();
    EXPECT_GE(slept, 495ms);
    EXPECT_LT(slept, 900ms);
    EXPECT_LT(threadCpuMilliseconds() - cpu, 50.0);  // a few wake-ups for the keys, no spinning
    EXPECT_EQ(keys().size(), 13u);
}

}  // namespace
