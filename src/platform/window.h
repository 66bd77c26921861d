// The window presenter: shows the framebuffer in an SDL2 window, integer
// scaled with the aspect kept, draws the mouse cursor over the picture and
// turns window input into keyboard and pointer input.
#pragma once

#include <memory>
#include <string>

#include "platform/pointerqueue.h"
#include "platform/presenter.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

class Window final : public Presenter {
public:
    // Opens the window at the given integer scale (0: as large as fits the
    // display). Returns null and says why when no display can be opened.
    static std::unique_ptr<Window> open(int scale, std::string* why);
    ~Window() override;

    int defaultPassesPerSecond() const override;
    void pump(int live) override;
    void feedPointer() override;
    // At most at the display's rate.
    void present() override;
    void rest() override;
    int waitEvent(int ms) override;
    void warp(int x, int y) override;

private:
    Window() = default;
    void handle(const SDL_Event& e, int live);
    void quit();
    void button(const SDL_Event& e);
    void key(const SDL_Event& e);
    void text(const char* utf8);
    void commitPendingKey();
    void render();
    void drawCursor(unsigned* argb);

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    PointerQueue pointer;
    int pendingAscii = -1, pendingScan = 0; // key-down awaiting a text event
    int quitRequests = 0;
    int eventsSeen = 0; // the last pump saw an event
    unsigned long restGeneration = 0;
    int quietPasses = 0; // unpaced passes without a change of the picture
    int mouseInside = 0;
    int forceRedraw = 1;
    unsigned long shownGeneration = 0;
    int shownX = -1, shownY = -1, shownCursor = -1;
    unsigned lastPresentMs = 0;
    unsigned frameMs = 16;
};
