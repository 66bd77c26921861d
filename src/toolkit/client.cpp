/*
 * Registers clients and paces their idle turns.
 */
#include "client.h"

#include "applic.h"

Client::Client(int prd) : Handler(), cycle(0), period(prd)
{
    theApplication.storeClient(this);
}

void Client::handleEvent(const Event&) {}

int Client::idleProcess()
{
    cycle++;
    // With period 3, two turns return 1, the third 0.
    if (cycle < period)
        return 1;
    cycle = 0;
    return 0;
}
