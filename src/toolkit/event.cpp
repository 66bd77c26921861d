#include "event.h"

#include "handler.h"
#include "misc.h"
#include "platform/console.h"
#include "platform/textcopy.h"

int KbdEvent::val() const
{
    return (static_cast<unsigned char>(scancode) << 8) | static_cast<unsigned char>(ascii);
}

MouseEvent::MouseEvent(Point position, int button, ButtonState transition)
{
    status.position = position;
    status.button = button;
    status.transition = transition;
}

textBoxCtrEvent::textBoxCtrEvent(View* source, const char* text)
    : ControlEvent(source), str(copy_text(text))
{}

textBoxCtrEvent::textBoxCtrEvent(const textBoxCtrEvent& other)
    : ControlEvent(other), str(copy_text(other.str))
{}

textBoxCtrEvent& textBoxCtrEvent::operator=(const textBoxCtrEvent& other)
{
    if (this == &other)
        return *this;
    ControlEvent::operator=(other);
    delete[] str;
    str = copy_text(other.str);
    return *this;
}

textBoxCtrEvent::~textBoxCtrEvent()
{
    delete[] str;
}

// 61 is a seconds value the clock never shows, so the first check always
// produces a time event.
EventGenerator::EventGenerator() : lastSecond(61), readClock(gettime)
{
    lastStatus.position = Point(10, 10);
    lastStatus.button = 0;
    lastStatus.transition = IDLE;
}

void EventGenerator::storeGUIEvent(Event* e)
{
    eventGUIList.addTail(e);
}

void EventGenerator::storeClientEvent(Event* e)
{
    eventClientList.addTail(e);
}

void postEvent(Handler* next, Event* e)
{
    if (next != nullptr) {
        next->handleEvent(*e);
        delete e;
    } else {
        theEventGenerator.storeClientEvent(e);
    }
}

// Queued events always come before new input, and the keyboard before the
// mouse. The cursor is shown on every pass without a queued event, so one
// hidden by painting reappears at the latest here.
Event* EventGenerator::getNextGUIEvent()
{
    if (!eventGUIList.isEmpty())
        return static_cast<Event*>(eventGUIList.removeHead());
    theMouse.show();
    if (kbhit())
        return getKbdEvent();
    return getMouseEvent();
}

// An extended key arrives as 0 followed by its code.
Event* EventGenerator::getKbdEvent()
{
    int c1 = getch();
    if (c1 == 0)
        return new KbdEvent(0, static_cast<char>(getch()));
    return new KbdEvent(static_cast<char>(c1), 0);
}

Event* EventGenerator::getNextClientEvent()
{
    return static_cast<Event*>(eventClientList.removeHead());
}

// Only the left button going down alone is a click; every other change of
// the buttons counts as a release.
Event* EventGenerator::getMouseEvent()
{
    MouseStatus s;
    if (!theMouse.read(&s))
        return nullptr;
    if (s.button == lastStatus.button && s.position == lastStatus.position)
        return nullptr;
    if (s.button == lastStatus.button)
        s.transition = IDLE;
    else
        s.transition = s.button == 1 ? CLICKED : RELEASED;
    lastStatus = s;
    return new MouseEvent(s.position, s.button, s.transition);
}

void EventGenerator::generateTimeEvent()
{
    clocktime now;
    readClock(&now);
    if (now.ti_sec != lastSecond)
        storeClientEvent(new TimeEvent(now.ti_sec));
    lastSecond = now.ti_sec;
}

long EventGenerator::hundredths() const
{
    clocktime now;
    readClock(&now);
    return ((now.ti_hour * 60L + now.ti_min) * 60L + now.ti_sec) * 100L + now.ti_hund;
}
