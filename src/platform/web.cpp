// The browser's presenter: the framebuffer drawn into the page's canvas,
// the page's keys and mouse as the program's input, and the application
// loop run from the browser's frame callback. A page cannot block, so the
// loop gives the browser back control after each frame's passes: the
// passes are scheduled here, at the pace the platform was given, and the
// page draws once a frame. The page's own script (web/kinemax.js) scales
// the canvas, draws the cursor over it and keeps the files.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/console.h"
#include "platform/cursor.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/mousedrv.h"
#include "platform/pointerqueue.h"
#include "platform/textfont.h"

namespace {

// As in the window: a model at period 2 then makes 100 steps per second.
const int DEFAULT_LIVE_PASSES = 200;
// The share of a frame the passes may take, so that the page still draws
// and takes input in time for the next one.
const double FRAME_BUDGET_MS = 12;
// A page that fell behind (a slow machine, a hidden tab) starts afresh
// rather than running a burst of passes to catch up.
const double BEHIND_MS = 50;

// The page's side, in web/kinemax.js.
EM_JS(void, page_show, (const unsigned char* rgba, int width, int height),
      { KinemaxPage.show(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height); });
EM_JS(void, page_cursor, (int x, int y, int shown), { KinemaxPage.cursor(x, y, shown); });
EM_JS(void, page_set_cursor, (const unsigned char* rgba, int width, int height),
      { KinemaxPage.setCursor(HEAPU8.slice(rgba, rgba + width * height * 4), width, height); });
// The screen pixel under a point of the page, through the canvas's place
// and size (the events come from the canvas and from the whole document).
EM_JS(void, page_screen_pixel, (double clientX, double clientY, double* x, double* y), {
    var p = KinemaxPage.screenPixel(clientX, clientY);
    HEAPF64[x >> 3] = p[0];
    HEAPF64[y >> 3] = p[1];
});
EM_JS(void, page_ended, (int status), { KinemaxPage.ended(status); });
EM_JS(void, page_frame, (int passes, int drawn), { KinemaxPage.frame(passes, drawn); });

struct ExtendedKey {
    const char* name;
    int bios;
};

// The page's names of the extended keys and their BIOS codes; the keypad
// without Num Lock gives the same names ("Clear" is its 5).
const ExtendedKey EXTENDED[] = {
    {"Home", 0x47},     {"ArrowUp", 0x48},    {"PageUp", 0x49}, {"ArrowLeft", 0x4B},
    {"Clear", 0x4C},    {"ArrowRight", 0x4D}, {"End", 0x4F},    {"ArrowDown", 0x50},
    {"PageDown", 0x51}, {"Insert", 0x52},     {"Delete", 0x53}, {"F1", 0x3B},
    {"F2", 0x3C},       {"F3", 0x3D},         {"F4", 0x3E},     {"F5", 0x3F},
    {"F6", 0x40},       {"F7", 0x41},         {"F8", 0x42},     {"F9", 0x43},
    {"F10", 0x44},
};

// Decodes the one character a key name of the page may be; 0 when the
// name is longer (a named key such as "Shift").
unsigned singleCodepoint(const char* s)
{
    const unsigned char* u = reinterpret_cast<const unsigned char*>(s);
    unsigned c = *u++;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    c &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0x7F;
    for (; extra > 0; --extra) {
        if ((*u & 0xC0) != 0x80)
            return 0;
        c = c << 6 | (*u++ & 0x3F);
    }
    return *u ? 0 : c;
}

// The BIOS pair of a key-down: extended keys, the control keys and
// Ctrl+letter as the window gives them, and a typed character as itself
// (code page 437 above 127). 0 for keys the program has no use for, which
// the browser keeps (its own shortcuts, F11, F12).
int biosKey(const EmscriptenKeyboardEvent& e, int* ascii, int* scan)
{
    *ascii = 0;
    *scan = 0;
    if (e.altKey || e.metaKey)
        return 0;
    for (const ExtendedKey& x : EXTENDED)
        if (std::strcmp(e.key, x.name) == 0) {
            *scan = x.bios;
            return 1;
        }
    if (std::strcmp(e.key, "Tab") == 0 && e.shiftKey)
        *scan = 0x0F;
    else if (std::strcmp(e.key, "Enter") == 0)
        *ascii = 13;
    else if (std::strcmp(e.key, "Backspace") == 0)
        *ascii = 8;
    else if (std::strcmp(e.key, "Tab") == 0)
        *ascii = 9;
    else if (std::strcmp(e.key, "Escape") == 0)
        *ascii = 27;
    else if (unsigned c = singleCodepoint(e.key)) {
        if (e.ctrlKey) {
            if (c >= 'A' && c <= 'Z')
                c += 'a' - 'A';
            if (c < 'a' || c > 'z')
                return 0;
            *ascii = static_cast<int>(c - 'a') + 1;
        } else {
            *ascii = textfont_code(c);
            if (*ascii <= 0)
                return 0;
        }
    } else
        return 0;
    return 1;
}

class WebPresenter final : public Presenter {
public:
    WebPresenter();
    ~WebPresenter() override;

    int defaultPassesPerSecond() const override { return DEFAULT_LIVE_PASSES; }
    void pump(int live) override;
    void feedPointer() override;
    // The page draws once a frame (draw), not once a pass.
    void present() override {}
    void rest() override {}
    // Nothing can arrive while a pass runs: the page's events wait for the
    // frame to end.
    int waitEvent(int) override { return 0; }
    // A page cannot move the system pointer; the program's pointer moves.
    void warp(int, int) override {}
    void run(void (*pass)(void), int passesPerSecond) override;
    int paces() const override { return 1; }
    void end(int status) override;

    // Draws the framebuffer into the canvas now, as it is.
    void draw();

    static WebPresenter* current;

private:
    struct KeyState {
        int ascii, scan;
    };

    static void frame();
    static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* self);
    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self);
    void pointerEvent(const EmscriptenMouseEvent& e, int buttons);
    void showCursor();

    void (*pass)(void) = nullptr;
    int passesPerSecond = 0;
    double deadline = 0;
    std::deque<KeyState> keys;
    PointerQueue pointer;
    int mouseInside = 0;
    std::vector<unsigned char> rgba;
    unsigned long shownGeneration = 0;
    int drawn = 0;
    int shownX = -1, shownY = -1, shownCursor = -1;
};

WebPresenter* WebPresenter::current = nullptr;

WebPresenter::WebPresenter() : rgba(SCREEN_WIDTH * SCREEN_HEIGHT * 4)
{
    current = this;
    const int w = 12;
    std::vector<unsigned char> arrow(w * CURSOR_ROWS * 4, 0);
    for (int r = 0; r < CURSOR_ROWS; ++r)
        for (int c = 0; CURSOR_ARROW[r][c] && c < w; ++c) {
            char p = CURSOR_ARROW[r][c];
            if (p == ' ')
                continue;
            unsigned char v = p == 'X' ? 0 : 255;
            unsigned char* q = &arrow[(r * w + c) * 4];
            q[0] = q[1] = q[2] = v;
            q[3] = 255;
        }
    page_set_cursor(arrow.data(), w, CURSOR_ROWS);
    const char* canvas = "#canvas";
    emscripten_set_keydown_callback(canvas, this, 1, onKey);
    emscripten_set_mousedown_callback(canvas, this, 1, onMouse);
    emscripten_set_mouseenter_callback(canvas, this, 1, onMouse);
    emscripten_set_mouseleave_callback(canvas, this, 1, onMouse);
    // A drag may leave the canvas and end outside it.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, 1, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, 1, onMouse);
}

WebPresenter::~WebPresenter()
{
    current = nullptr;
    emscripten_html5_remove_all_event_listeners();
}

// The page's keys wait here until a pass takes them, as the window's wait
// in its event queue; a key the program takes is kept from the page, so
// that arrows do not scroll it nor F5 reload it.
EM_BOOL WebPresenter::onKey(int, const EmscriptenKeyboardEvent* e, void* self)
{
    int ascii = 0, scan = 0;
    if (!biosKey(*e, &ascii, &scan))
        return 0;
    static_cast<WebPresenter*>(self)->keys.push_back({ascii, scan});
    return 1;
}

EM_BOOL WebPresenter::onMouse(int type, const EmscriptenMouseEvent* e, void* self)
{
    WebPresenter* p = static_cast<WebPresenter*>(self);
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEENTER:
        p->mouseInside = 1;
        return 0;
    case EMSCRIPTEN_EVENT_MOUSELEAVE:
        p->mouseInside = 0;
        return 0;
    case EMSCRIPTEN_EVENT_MOUSEDOWN: {
        int bit = e->button == 0 ? 1 : e->button == 2 ? 2 : e->button == 1 ? 4 : 0;
        p->pointerEvent(*e, p->pointer.buttons() | bit);
        return 1;
    }
    case EMSCRIPTEN_EVENT_MOUSEUP: {
        int bit = e->button == 0 ? 1 : e->button == 2 ? 2 : e->button == 1 ? 4 : 0;
        if (!(p->pointer.buttons() & bit))
            return 0;
        p->pointerEvent(*e, p->pointer.buttons() & ~bit);
        return 1;
    }
    default: // movement, over the canvas or dragging from it
        if (!p->mouseInside && !p->pointer.buttons())
            return 0;
        p->pointerEvent(*e, p->pointer.buttons());
        return 0;
    }
}

// The page's pointer, mapped from the canvas's place and size to screen
// pixels.
void WebPresenter::pointerEvent(const EmscriptenMouseEvent& e, int buttons)
{
    double px = 0, py = 0;
    page_screen_pixel(static_cast<double>(e.clientX), static_cast<double>(e.clientY), &px, &py);
    pointer.change(static_cast<int>(px), static_cast<int>(py), buttons);
}

void WebPresenter::pump(int live)
{
    if (!live) {
        keys.clear();
        pointer.clear();
        return;
    }
    while (!keys.empty()) {
        KeyState k = keys.front();
        if (!console_push_key(k.ascii, k.scan))
            break;
        keys.pop_front();
        host::recordKey(k.ascii, k.scan);
    }
}

void WebPresenter::feedPointer()
{
    pointer.feed();
}

void WebPresenter::draw()
{
    const unsigned char* fb = graphics_framebuffer();
    const unsigned* pal = graphics_palette();
    unsigned char* out = rgba.data();
    for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i) {
        unsigned c = pal[fb[i] & 15];
        out[4 * i] = static_cast<unsigned char>(c >> 16);
        out[4 * i + 1] = static_cast<unsigned char>(c >> 8);
        out[4 * i + 2] = static_cast<unsigned char>(c);
        out[4 * i + 3] = 255;
    }
    page_show(out, SCREEN_WIDTH, SCREEN_HEIGHT);
    shownGeneration = graphics_generation();
    drawn = 1;
}

void WebPresenter::showCursor()
{
    int x, y, b;
    mousedrv_state(&x, &y, &b);
    int shown = mousedrv_visible() && (mouseInside || host::scripted());
    if (shown == shownCursor && (!shown || (x == shownX && y == shownY)))
        return;
    shownCursor = shown;
    shownX = x;
    shownY = y;
    page_cursor(x, y, shown);
}

void WebPresenter::run(void (*p)(void), int pps)
{
    pass = p;
    passesPerSecond = pps;
    deadline = emscripten_get_now();
    // 0 frames per second: the browser's own frame rate; 1: this call
    // does not return, the browser calls frame from now on.
    emscripten_set_main_loop(frame, 0, 1);
}

// One frame: the passes that are due, as many as fit in the frame's share
// of time, then the picture once if it changed. Unpaced (scripts), the
// passes fill the share.
void WebPresenter::frame()
{
    WebPresenter* self = current;
    if (!self)
        return;
    double start = emscripten_get_now();
    double now = start;
    int passes = 0;
    if (self->passesPerSecond == 0) {
        do {
            self->pass();
            ++passes;
            now = emscripten_get_now();
        } while (current == self && now - start < FRAME_BUDGET_MS);
    } else {
        double period = 1000.0 / self->passesPerSecond;
        if (self->deadline + BEHIND_MS < now)
            self->deadline = now;
        while (self->deadline <= now && now - start < FRAME_BUDGET_MS && current == self) {
            self->pass();
            ++passes;
            self->deadline += period;
            now = emscripten_get_now();
        }
        if (now - start >= FRAME_BUDGET_MS && self->deadline < now)
            self->deadline = now; // no burst in the next frame
    }
    if (current != self)
        return;
    int changed = !self->drawn || graphics_generation() != self->shownGeneration;
    if (changed)
        self->draw();
    self->showCursor();
    page_frame(passes, changed);
}

// The last picture stays on the canvas, the cursor goes, and the page says
// that the program has ended and keeps its files.
void WebPresenter::end(int status)
{
    emscripten_cancel_main_loop();
    draw();
    page_cursor(0, 0, 0);
    page_ended(status);
}

} // namespace

// Draws the picture now: a screenshot of the page then shows what a
// script's screenshot holds (webpng.cpp).
void web_draw_now()
{
    if (WebPresenter::current)
        WebPresenter::current->draw();
}

// A browser has no shared memory for the model's worker threads in this
// build: the pair forces run on the program's own thread.
std::unique_ptr<Presenter> display_open(int, std::string*)
{
    setenv("KINEMAX_THREADS", "1", 1);
    return std::unique_ptr<Presenter>(new WebPresenter);
}
