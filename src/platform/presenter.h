// How the picture is shown and where the window system's events go: the
// window (window.h) or the headless presenter, which shows nothing and
// brings no input. The platform chooses one at start-up; nothing else asks
// which it has.
#pragma once

class Presenter {
public:
    virtual ~Presenter() = default;

    // Passes per second when the user names none.
    virtual int defaultPassesPerSecond() const = 0;
    // Handles the window system's waiting events. With live 1 keys go to
    // the keyboard buffer and pointer changes are queued for the driver.
    virtual void pump(int live) = 0;
    // Gives the driver the next queued pointer state once the program has
    // read the previous one: a press and release between two reads would
    // otherwise be lost.
    virtual void feedPointer() = 0;
    // Shows the picture when it or the cursor changed.
    virtual void present() = 0;
    // Called after each unpaced pass: once the picture has stopped
    // changing, a presenter with events to wait for waits briefly, so that
    // an idle program does not spin.
    virtual void rest() = 0;
    // Sleeps until an event arrives or ms milliseconds passed. Returns 0
    // when no event can ever come.
    virtual int waitEvent(int ms) = 0;
    // Moves the system pointer to a screen pixel.
    virtual void warp(int x, int y) = 0;
    // Runs the application loop, pass after pass, for good. Here every
    // pass paces itself in platform_pass; a presenter whose host calls it
    // back between passes schedules them itself (and paces() says so).
    virtual void run(void (*pass)(void), int passesPerSecond);
    virtual int paces() const { return 0; }
    // The program ends with status once its teardown has run; the last
    // picture is in the framebuffer. The window closes afterwards.
    virtual void end(int status) { (void)status; }
};

// No display: the picture lives only in memory, for scripts and tests to
// take screenshots of; nobody watches, so passes run as fast as they can.
class HeadlessPresenter final : public Presenter {
public:
    int defaultPassesPerSecond() const override;
    void pump(int live) override;
    void feedPointer() override;
    void present() override;
    void rest() override;
    int waitEvent(int ms) override;
    void warp(int x, int y) override;
};
