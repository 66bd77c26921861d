// The application loop: the first event, client delivery, idle turns, time
// events, and the handler for exhausted memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/mousedrv.h"
#include "platform/platform.h"
#include "toolkit/applic.h"
#include "toolkit/client.h"
#include "toolkit/event.h"
#include "toolkit/misc.h"
#include "toolkit/winmgr.h"
#include "exit_output.h"
#include "screen_util.h"
#include "view_probe.h"

namespace {

// A client that writes what it receives and each idle turn to a shared log.
class LogClient : public Client {
public:
    LogClient(const char* name, int period, std::vector<std::string>* log)
        : Client(period), name(name), log(log)
    {}
    void handleEvent(const Event& e) override
    {
        std::string what = std::to_string(e.getType());
        if (e.getType() == TIME_EVENT)
            what = "time " + std::to_string(static_cast<const TimeEvent&>(e).getSec());
        log->push_back(name + " gets " + what);
    }
    int idleProcess() override
    {
        int r = Client::idleProcess();
        log->push_back(name + " idle " + std::to_string(r));
        return r;
    }

private:
    std::string name;
    std::vector<std::string>* log;
};

unsigned char fakeSecond;

void fakeClock(clocktime* t)
{
    t->ti_hour = t->ti_min = t->ti_hund = 0;
    t->ti_sec = fakeSecond;
}

// Two registered clients over a quiet keyboard, mouse and clock. The
// clients are taken back from the application at the end.
class Loop : public ::testing::Test {
protected:
    Loop()
    {
        console_clear_keys();
        mousedrv_input(10, 10, 0);
        fakeSecond = 0;
        theEventGenerator.setClock(fakeClock);
        drainQueues();
        theApplication.pass(); // the first time check of this test's clock
        log.clear();
    }
    ~Loop() override
    {
        for (Client* c : {first, second}) {
            theApplication.removeClient(c);
            delete c;
        }
        theEventGenerator.setClock(gettime);
        drainQueues();
    }

    std::vector<std::string> log;
    LogClient* first = new LogClient("a", 1, &log);
    LogClient* second = new LogClient("b", 2, &log);
};

} // namespace

TEST_F(Loop, EveryWaitingClientEventReachesEveryClientBeforeTheIdleTurns)
{
    theEventGenerator.storeClientEvent(new ButtonEvent(nullptr));
    theEventGenerator.storeClientEvent(new WinDelEvent(nullptr));
    theApplication.pass();
    EXPECT_EQ(log, (std::vector<std::string>{"a gets 4", "b gets 4", "a gets 5", "b gets 5",
                                             "a idle 0", "b idle 0"}));
    EXPECT_TRUE(theEventGenerator.isClientQueueEmpty());
}

TEST_F(Loop, IdleTurnsFollowThePeriod)
{
    for (int i = 0; i < 4; i++)
        theApplication.pass();
    // The fixture's pass gave b its first, skipped, turn.
    EXPECT_EQ(log, (std::vector<std::string>{"a idle 0", "b idle 0", "a idle 0", "b idle 1",
                                             "a idle 0", "b idle 0", "a idle 0", "b idle 1"}));
}

TEST_F(Loop, TimeEventsOncePerSecondToEveryClient)
{
    theApplication.pass();
    fakeSecond = 1;
    theApplication.pass();
    theApplication.pass();
    fakeSecond = 9;
    theApplication.pass();
    std::vector<std::string> times;
    for (const std::string& line : log)
        if (line.find("time") != std::string::npos)
            times.push_back(line);
    EXPECT_EQ(times, (std::vector<std::string>{"a gets time 1", "b gets time 1", "a gets time 9",
                                               "b gets time 9"}));
}

TEST_F(Loop, AtMostOneGUIEventPerPassAndTheLeftArrowComesFirst)
{
    Probe* window = new Probe(nullptr, Rect(10, 10, 100, 100));
    theWinMgr.addWindow(window);
    console_push_key('a', 0);
    theApplication.start();
    theApplication.pass();
    ASSERT_EQ(window->seen.size(), 1u);
    EXPECT_EQ(window->seen[0].key, LEFTARROW);
    theApplication.pass();
    ASSERT_EQ(window->seen.size(), 2u);
    EXPECT_EQ(window->seen[1].key, 'a');
    EXPECT_EQ(window->paints.size(), 1u) << "start painted the whole screen";
    theWinMgr.deleteWindow(window);
}

TEST(Client, PeriodsAndRegistration)
{
    struct Case {
        int period;
        std::vector<int> results;
    } cases[] = {{1, {0, 0, 0, 0}}, {2, {1, 0, 1, 0}}, {3, {1, 1, 0, 1}}};
    for (const Case& c : cases) {
        Client* client = new Client(c.period);
        std::vector<int> results;
        for (int i = 0; i < 4; i++)
            results.push_back(client->idleProcess());
        EXPECT_EQ(results, c.results) << "period " << c.period;
        EXPECT_EQ(theApplication.removeClient(client), 1) << "the constructor registered it";
        EXPECT_EQ(theApplication.removeClient(client), 0);
        delete client;
    }
}

// The handler is called by operator new when an allocation fails. The
// address sanitizer refuses oversized requests before the handler could
// run, so there the handler is called as operator new would call it. gcc
// says it is there by __SANITIZE_ADDRESS__, clang by __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KX_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KX_ADDRESS_SANITIZER 1
#endif

static void exhaustMemory()
{
    std::set_new_handler(my_handler);
#if defined(KX_ADDRESS_SANITIZER)
    std::get_new_handler()();
#else
    // The pointer is printed so that the compiler cannot drop the allocation.
    volatile std::size_t huge = std::size_t(1) << 62;
    char* p = new char[huge];
    std::fprintf(stderr, "allocated %p\n", static_cast<void*>(p));
#endif
}

TEST(ApplicationDeathTest, ExhaustedMemoryEndsTheProgram)
{
    EXPECT_EQ(outputAtExit("kx_new_failed.out", 255, exhaustMemory), "new failed");
}

namespace {

// Objects that report their destruction at exit, with the cursor's state.
void report(const char* what)
{
    std::fprintf(stderr, "%s gone, cursor %s\n", what, mousedrv_visible() ? "shown" : "hidden");
}

class ExitWindow : public Probe {
public:
    ExitWindow() : Probe(nullptr, Rect(0, 0, 10, 10)) {}
    ~ExitWindow() override { report("window"); }
};

class ExitClient : public Client {
public:
    ExitClient() : Client(1) {}
    ~ExitClient() override { report("client"); }
};

class ExitEvent : public TimeEvent {
public:
    ExitEvent() : TimeEvent(0) {}
    ~ExitEvent() override { report("event"); }
};

} // namespace

TEST(ApplicationDeathTest, ExitTakesTheGlobalsDownInOrder)
{
    EXPECT_EXIT(
        {
            for (int i = 0; i < 4; i++)
                theMouse.show();
            theWinMgr.addWindow(new ExitWindow);
            new ExitClient;
            theEventGenerator.storeClientEvent(new ExitEvent);
            std::fprintf(stderr, "exiting\n");
            platform_exit(0);
        },
        ::testing::ExitedWithCode(0),
        "exiting\nevent gone, cursor hidden\nwindow gone, cursor hidden\nclient gone, cursor "
        "hidden\n");
}
