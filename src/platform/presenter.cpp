// The headless presenter: every operation is the one that fits "no
// display", so that the loop never has to ask whether there is one.
#include "platform/presenter.h"

void Presenter::run(void (*pass)(void), int)
{
    for (;;)
        pass();
}

int HeadlessPresenter::defaultPassesPerSecond() const
{
    return 0;
}

void HeadlessPresenter::pump(int) {}

void HeadlessPresenter::feedPointer() {}

void HeadlessPresenter::present() {}

void HeadlessPresenter::rest() {}

int HeadlessPresenter::waitEvent(int)
{
    return 0;
}

void HeadlessPresenter::warp(int, int) {}
