// Events (keys, mouse changes, seconds, widget reports) and the event
// generator that queues them and turns keyboard and mouse input into events.
#pragma once
#include "list.h"
#include "prim.h"

struct clocktime;
class View;
class scrollBar;

enum EventType {
    KBD_EVENT = 1,
    MOUSE_EVENT = 2,
    SCRL_EVENT = 3,
    BUTTON_EVENT = 4,
    WIN_DEL = 5,
    WIN_ACT = 6,
    TEXT_BOX_CTR = 7,
    TEXT_BOX_CLIC = 8,
    SEL_BOX = 9,
    LABEL_BOX = 10,
    DIALOG = 11,
    TIME_EVENT = 12
};

// The change of the mouse buttons that a mouse event reports.
enum ButtonState { IDLE = 0, CLICKED = 1, RELEASED = 2 };

struct MouseStatus {
    Point position; // screen pixels
    int button;     // driver bits: 1 left, 2 right, 4 middle
    ButtonState transition;
};

// Values of KbdEvent::val(): the character in the low byte, the extended
// key code in the high byte.
constexpr int BACKSPACE = 0x0008;
constexpr int TAB = 0x0009;
constexpr int ESC = 0x001B;
constexpr int HOME = 0x4700;
constexpr int UPARROW = 0x4800;
constexpr int PGUP = 0x4900;
constexpr int LEFTARROW = 0x4B00;
constexpr int RIGHTARROW = 0x4D00;
constexpr int END = 0x4F00;
constexpr int DOWNARROW = 0x5000;
constexpr int PGDN = 0x5100;
constexpr int DEL = 0x5300;
// Ctrl+A, which the keyboard gives as the character 1.
constexpr int SELECT_ALL = 0x0001;

// The text fields of a window pass the keyboard among themselves with key
// events routed like typed keys. These two values lie outside the BIOS
// codes that any keyboard gives, so that Home and End remain the user's:
// FOCUS_OFF makes the field that has the keys give them up, FOCUS_ON makes
// the field that now receives the keys take them.
constexpr int FOCUS_OFF = 0xF000;
constexpr int FOCUS_ON = 0xF100;

// Base of all events; receivers dispatch on getType().
class Event : public ListElem {
public:
    virtual int getType() const = 0;
};

class KbdEvent : public Event {
public:
    KbdEvent(char ascii, char scancode) : ascii(ascii), scancode(scancode) {}
    int getType() const override { return KBD_EVENT; }
    int val() const;

private:
    char ascii;
    char scancode;
};

class MouseEvent : public Event {
public:
    MouseEvent(Point position, int button, ButtonState transition);
    int getType() const override { return MOUSE_EVENT; }
    Point getPosition() const { return status.position; }
    int getButton() const { return status.button; }
    ButtonState getButtonState() const { return status.transition; }

private:
    MouseStatus status;
};

// The clock's second changed; carries the new seconds value.
class TimeEvent : public Event {
public:
    explicit TimeEvent(unsigned char sec) : sec(sec) {}
    int getType() const override { return TIME_EVENT; }
    unsigned char getSec() const { return sec; }

private:
    unsigned char sec;
};

class ScrollEvent : public Event {
public:
    ScrollEvent(int distance, scrollBar* source) : distance(distance), source(source) {}
    int getType() const override { return SCRL_EVENT; }
    int getDistance() const { return distance; }
    scrollBar* getSource() const { return source; }

private:
    int distance;
    scrollBar* source; // named only
};

// A report from a view; the source is named only, never owned.
class ControlEvent : public Event {
public:
    explicit ControlEvent(View* source) : source(source) {}
    View* getSource() const { return source; }

private:
    View* source;
};

class ButtonEvent : public ControlEvent {
public:
    explicit ButtonEvent(View* source) : ControlEvent(source) {}
    int getType() const override { return BUTTON_EVENT; }
};

// Asks the window manager to close the window.
class WinDelEvent : public ControlEvent {
public:
    explicit WinDelEvent(View* window) : ControlEvent(window) {}
    int getType() const override { return WIN_DEL; }
};

// Asks the window manager to bring the window to the front.
class WinActEvent : public ControlEvent {
public:
    explicit WinActEvent(View* window) : ControlEvent(window) {}
    int getType() const override { return WIN_ACT; }
};

class textBoxClicEvent : public ControlEvent {
public:
    explicit textBoxClicEvent(View* source) : ControlEvent(source) {}
    int getType() const override { return TEXT_BOX_CLIC; }
};

// A report that carries a text; the event owns its private copy.
class textBoxCtrEvent : public ControlEvent {
public:
    textBoxCtrEvent(View* source, const char* text);
    textBoxCtrEvent(const textBoxCtrEvent& other);
    textBoxCtrEvent& operator=(const textBoxCtrEvent& other);
    ~textBoxCtrEvent() override;
    int getType() const override { return TEXT_BOX_CTR; }
    char* getString() const { return str; }

private:
    char* str;
};

class SelBoxEvent : public textBoxCtrEvent {
public:
    SelBoxEvent(View* source, const char* text) : textBoxCtrEvent(source, text) {}
    int getType() const override { return SEL_BOX; }
};

class LabelBoxEvent : public textBoxCtrEvent {
public:
    LabelBoxEvent(View* source, const char* text) : textBoxCtrEvent(source, text) {}
    int getType() const override { return LABEL_BOX; }
};

class DialogEvent : public textBoxCtrEvent {
public:
    DialogEvent(View* source, const char* text) : textBoxCtrEvent(source, text) {}
    int getType() const override { return DIALOG; }
};

// Keeps the GUI queue (read by the window manager) and the client queue
// (read by every client). Each queue owns the events waiting in it; whoever
// takes an event out owns it from then on.
class EventGenerator {
public:
    EventGenerator();

    void storeGUIEvent(Event* e);
    void storeClientEvent(Event* e);
    // A queued GUI event first, else one fresh key, else one mouse change.
    Event* getNextGUIEvent();
    Event* getNextClientEvent();
    // Queues a TimeEvent when the clock's second has changed.
    void generateTimeEvent();
    // The clock's time of day in hundredths of a second, for what must
    // measure short intervals (a double click).
    long hundredths() const;

    int isGUIQueueEmpty() const { return eventGUIList.isEmpty(); }
    int isClientQueueEmpty() const { return eventClientList.isEmpty(); }
    // The wall clock read by generateTimeEvent; the platform's gettime
    // unless a test supplies its own.
    void setClock(void (*clock)(clocktime*)) { readClock = clock; }

private:
    List eventGUIList;
    List eventClientList;
    unsigned char lastSecond;
    MouseStatus lastStatus;
    void (*readClock)(clocktime*);

    Event* getKbdEvent();
    Event* getMouseEvent();
};

extern EventGenerator& theEventGenerator;

class Handler;

// A widget's report, made on the heap: the next handler gets it at once and
// it is destroyed when the call returns; without a next handler it waits in
// the client queue of theEventGenerator, which then owns it.
void postEvent(Handler* next, Event* e);
