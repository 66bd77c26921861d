// Handler: one link of the chain along which events are passed and reported.
#pragma once
#include "list.h"

class Event;

class Handler : public ListElem {
public:
    Handler() : nextHandler(nullptr) {}
    explicit Handler(Handler* next) : nextHandler(next) {}
    virtual void handleEvent(const Event& action) = 0;

    // The handler this one reports to; it is only named, never owned.
    Handler* nextHandler;
};
