// Client: a program run by the application loop. It receives every client
// event and gets an idle turn on each pass, working on every period-th one.
#pragma once
#include "handler.h"

class Client : public Handler {
public:
    // Registers the new client with theApplication, which owns it from then
    // on; clients are therefore created with new.
    explicit Client(int prd);
    void handleEvent(const Event& action) override;
    // 0 on the turns this client works, 1 on the turns it skips.
    virtual int idleProcess();
    void setPeriod(int prd) { period = prd; }

private:
    int cycle;
    int period;
};
