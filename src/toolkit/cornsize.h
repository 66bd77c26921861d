// CornerSizer: the bottom-right corner by which a framed window is resized.
// While the mouse button is held it shows the window's future rectangle as
// an outline; the window is resized once, on the release.
#pragma once
#include "shift.h"

class CornerSizer : public Tracker {
public:
    explicit CornerSizer(View* parent);
    ~CornerSizer() override {}

    // With its active style NONE (the window is maximised or minimised) the
    // corner ignores the mouse, and clicks go on to what lies beneath it.
    int receivesClics() override { return activeStyle != NONE; }
    void resize(int w, int h) override;
    void handleMouse(const MouseEvent& action) override;
    void paintJob() override;

private:
    Rect outline() const override;
    void press() override;
    void drag() override;
    void release() override;
    void keepMinimumSize();
};
