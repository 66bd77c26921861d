#include "platform/window.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/console.h"
#include "platform/cursor.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/mousedrv.h"
#include "platform/textfont.h"

namespace {

// Passes per second in live runs: a model at period 2 then makes 100 steps
// per second, quick enough to follow and slow enough to watch.
const int DEFAULT_LIVE_PASSES = 200;
// Unpaced passes without a change of the picture after which the window
// counts as idle and waits for events between passes.
const int IDLE_PASSES = 8;

struct ExtendedKey {
    SDL_Scancode code;
    int bios;
};

// Extended keys and their BIOS codes; the keypad gives the same codes
// (with Num Lock on its digits arrive as text and win).
const ExtendedKey EXTENDED[] = {
    {SDL_SCANCODE_HOME, 0x47},     {SDL_SCANCODE_KP_7, 0x47},   {SDL_SCANCODE_UP, 0x48},
    {SDL_SCANCODE_KP_8, 0x48},     {SDL_SCANCODE_PAGEUP, 0x49}, {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_LEFT, 0x4B},     {SDL_SCANCODE_KP_4, 0x4B},   {SDL_SCANCODE_KP_5, 0x4C},
    {SDL_SCANCODE_RIGHT, 0x4D},    {SDL_SCANCODE_KP_6, 0x4D},   {SDL_SCANCODE_END, 0x4F},
    {SDL_SCANCODE_KP_1, 0x4F},     {SDL_SCANCODE_DOWN, 0x50},   {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_PAGEDOWN, 0x51}, {SDL_SCANCODE_KP_3, 0x51},   {SDL_SCANCODE_INSERT, 0x52},
    {SDL_SCANCODE_KP_0, 0x52},     {SDL_SCANCODE_DELETE, 0x53}, {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_F1, 0x3B},       {SDL_SCANCODE_F2, 0x3C},     {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E},       {SDL_SCANCODE_F5, 0x3F},     {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41},       {SDL_SCANCODE_F8, 0x42},     {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44},
};

// The BIOS pair (character, scan code) of a key-down; 0 for keys that
// type text, or nothing, instead.
int biosKey(const SDL_Keysym& k, int* ascii, int* scan)
{
    for (const ExtendedKey& x : EXTENDED)
        if (x.code == k.scancode) {
            *ascii = 0;
            *scan = x.bios;
            return 1;
        }
    *scan = 0;
    if (k.sym == SDLK_TAB && (k.mod & KMOD_SHIFT)) {
        *ascii = 0;
        *scan = 0x0F;
    } else if (k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER)
        *ascii = 13;
    else if (k.sym == SDLK_BACKSPACE)
        *ascii = 8;
    else if (k.sym == SDLK_TAB)
        *ascii = 9;
    else if (k.sym == SDLK_ESCAPE)
        *ascii = 27;
    else if ((k.mod & KMOD_CTRL) && k.sym >= SDLK_a && k.sym <= SDLK_z)
        *ascii = static_cast<int>(k.sym - SDLK_a) + 1;
    else
        return 0;
    return 1;
}

int buttonBit(Uint8 sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 1;
    case SDL_BUTTON_RIGHT:
        return 2;
    case SDL_BUTTON_MIDDLE:
        return 4;
    default:
        return 0;
    }
}

// Decodes one UTF-8 sequence at s, advancing s.
unsigned nextCodepoint(const unsigned char*& s)
{
    unsigned c = *s++;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    c &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0x7F;
    for (; extra > 0 && (*s & 0xC0) == 0x80; --extra)
        c = c << 6 | (*s++ & 0x3F);
    return c;
}

int initialScale(int requested)
{
    if (requested > 0)
        return requested;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        return 1;
    int s = std::min(usable.w * 9 / 10 / SCREEN_WIDTH, usable.h * 9 / 10 / SCREEN_HEIGHT);
    return s < 1 ? 1 : s;
}

// SDL falls back to drivers that show nothing (offscreen, dummy) when no
// display is there; only drivers with a display behind them count. A
// driver the user names in SDL_VIDEODRIVER is taken as given.
int initVideo(std::string* why)
{
    if (!SDL_getenv("SDL_VIDEODRIVER")) {
        std::string list;
        if (SDL_getenv("DISPLAY"))
            list += "x11,";
        if (SDL_getenv("WAYLAND_DISPLAY"))
            list += "wayland,";
        SDL_SetHint(SDL_HINT_VIDEODRIVER, (list + "KMSDRM").c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *why = SDL_GetError();
        return 0;
    }
    const char* name = SDL_GetCurrentVideoDriver();
    if (!SDL_getenv("SDL_VIDEODRIVER") && name &&
        (SDL_strcmp(name, "offscreen") == 0 || SDL_strcmp(name, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        *why = "no display found";
        return 0;
    }
    return 1;
}

} // namespace

std::unique_ptr<Presenter> display_open(int scale, std::string* why)
{
    return Window::open(scale, why);
}

std::unique_ptr<Window> Window::open(int scale, std::string* why)
{
    if (!initVideo(why))
        return nullptr;
    std::unique_ptr<Window> w(new Window);
    int s = initialScale(scale);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    w->window = SDL_CreateWindow("KINEMAX", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 SCREEN_WIDTH * s, SCREEN_HEIGHT * s, SDL_WINDOW_RESIZABLE);
    if (w->window)
        w->renderer = SDL_CreateRenderer(w->window, -1, 0);
    if (w->renderer)
        w->texture = SDL_CreateTexture(w->renderer, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!w->texture) {
        *why = SDL_GetError();
        return nullptr;
    }
    SDL_RenderSetLogicalSize(w->renderer, SCREEN_WIDTH, SCREEN_HEIGHT);
    SDL_RenderSetIntegerScale(w->renderer, SDL_TRUE);
    SDL_SetWindowMinimumSize(w->window, SCREEN_WIDTH, SCREEN_HEIGHT);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(w->window, &mode) == 0 && mode.refresh_rate > 0)
        w->frameMs = 1000u / static_cast<unsigned>(mode.refresh_rate);
    return w;
}

int Window::defaultPassesPerSecond() const
{
    return DEFAULT_LIVE_PASSES;
}

Window::~Window()
{
    if (texture)
        SDL_DestroyTexture(texture);
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (window)
        SDL_DestroyWindow(window);
    // The whole library, so that its helpers (D-Bus among them) go too.
    SDL_Quit();
}

void Window::pump(int live)
{
    eventsSeen = 0;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        eventsSeen = 1;
        handle(e, live);
    }
    commitPendingKey();
}

void Window::handle(const SDL_Event& e, int live)
{
    switch (e.type) {
    case SDL_QUIT:
        quit();
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_ENTER || e.window.event == SDL_WINDOWEVENT_LEAVE)
            mouseInside = e.window.event == SDL_WINDOWEVENT_ENTER;
        forceRedraw = 1;
        break;
    case SDL_KEYDOWN:
        if (live)
            key(e);
        break;
    case SDL_TEXTINPUT:
        if (live)
            text(e.text.text);
        break;
    case SDL_MOUSEMOTION:
        mouseInside = 1;
        if (live)
            pointer.change(e.motion.x, e.motion.y, pointer.buttons());
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (live)
            button(e);
        break;
    default:
        break;
    }
}

// Closing the window types the escape key, which ends the program; a
// second request ends it at once.
void Window::quit()
{
    if (++quitRequests > 1)
        std::exit(1);
    console_push_key(27, 0);
    host::recordKey(27, 0);
}

void Window::button(const SDL_Event& e)
{
    int bit = buttonBit(e.button.button);
    int b = e.type == SDL_MOUSEBUTTONDOWN ? (pointer.buttons() | bit) : (pointer.buttons() & ~bit);
    pointer.change(e.button.x, e.button.y, b);
}

// A key-down is held back until the next event: when that is the text the
// key typed, the text wins and the key-down is dropped.
void Window::key(const SDL_Event& e)
{
    commitPendingKey();
    int ascii = -1, scan = 0;
    if (biosKey(e.key.keysym, &ascii, &scan)) {
        pendingAscii = ascii;
        pendingScan = scan;
    }
}

void Window::text(const char* utf8)
{
    pendingAscii = -1;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(utf8);
    while (*s) {
        int c = textfont_code(nextCodepoint(s));
        if (c > 0 && console_push_key(c, 0))
            host::recordKey(c, 0);
    }
}

void Window::commitPendingKey()
{
    if (pendingAscii >= 0 && console_push_key(pendingAscii, pendingScan))
        host::recordKey(pendingAscii, pendingScan);
    pendingAscii = -1;
}

void Window::feedPointer()
{
    pointer.feed();
}

void Window::present()
{
    int x, y, b;
    mousedrv_state(&x, &y, &b);
    int cursor = mousedrv_visible() && (mouseInside || host::scripted());
    int changed = forceRedraw || graphics_generation() != shownGeneration ||
                  cursor != shownCursor || (cursor && (x != shownX || y != shownY));
    unsigned now = SDL_GetTicks();
    if (!changed || now - lastPresentMs < frameMs)
        return;
    lastPresentMs = now;
    forceRedraw = 0;
    shownGeneration = graphics_generation();
    shownCursor = cursor;
    shownX = x;
    shownY = y;
    render();
}

void Window::render()
{
    void* dst = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &dst, &pitch) != 0)
        return;
    const unsigned char* fb = graphics_framebuffer();
    const unsigned* pal = graphics_palette();
    unsigned lookup[16];
    for (int i = 0; i < 16; ++i)
        lookup[i] = 0xFF000000u | pal[i];
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        unsigned* row = reinterpret_cast<unsigned*>(static_cast<char*>(dst) + y * pitch);
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            row[x] = lookup[fb[y * SCREEN_WIDTH + x] & 15];
    }
    if (shownCursor)
        drawCursor(static_cast<unsigned*>(dst));
    SDL_UnlockTexture(texture);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
}

void Window::drawCursor(unsigned* argb)
{
    int pitchPixels = SCREEN_WIDTH;
    for (int r = 0; r < CURSOR_ROWS; ++r)
        for (int c = 0; CURSOR_ARROW[r][c]; ++c) {
            int x = shownX + c, y = shownY + r;
            char p = CURSOR_ARROW[r][c];
            if (p == ' ' || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT)
                continue;
            argb[y * pitchPixels + x] = p == 'X' ? 0xFF000000u : 0xFFFFFFFFu;
        }
}

// The renderer maps the picture onto the window with a scale and an
// offset; the pointer goes to the centre of the screen pixel's square.
void Window::warp(int x, int y)
{
    SDL_Rect vp;
    float sx = 1, sy = 1;
    SDL_RenderGetViewport(renderer, &vp);
    SDL_RenderGetScale(renderer, &sx, &sy);
    int ow = 1, oh = 1, ww = 1, wh = 1;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    SDL_GetWindowSize(window, &ww, &wh);
    float px = (static_cast<float>(vp.x + x) + 0.5f) * sx * static_cast<float>(ww) /
               static_cast<float>(ow);
    float py = (static_cast<float>(vp.y + y) + 0.5f) * sy * static_cast<float>(wh) /
               static_cast<float>(oh);
    SDL_WarpMouseInWindow(window, static_cast<int>(px), static_cast<int>(py));
}

int Window::waitEvent(int ms)
{
    SDL_WaitEventTimeout(nullptr, ms);
    return 1;
}

// An unpaced loop that shows nothing new would spin at full speed; waiting
// briefly for events costs nothing while the user does nothing.
void Window::rest()
{
    unsigned long g = graphics_generation();
    quietPasses = g == restGeneration ? quietPasses + 1 : 0;
    restGeneration = g;
    if (quietPasses >= IDLE_PASSES && !eventsSeen)
        waitEvent(5);
}
