// CornerSizer: the bottom-right corner by which a framed window is resized.
// While the mouse button is held it shows the window's future rectangle as
// an outline; the window is resized once, on the release.
#pragma once
#include "view.h"

class CornerSizer : public View {
public:
    explicit CornerSizer(View* parent);
    ~CornerSizer() override {}

    // With its active style NONE (the window is maximised or minimised) the
    // corner ignores the mouse, and clicks go on to what lies beneath it.
    int receivesClics() override { return activeStyle != NONE; }
    void handleEvent(const Event& action) override;
    void move(Point) override {}
    void resize(int w, int h) override;
    void handleKey(const KbdEvent&) override {}
    void handleMouse(const MouseEvent& action) override;
    void paintJob() override;
    // As for the drag strip: losing the top ends a resize in progress.
    void deactivate() override;

    int getStage() const { return stage; }

private:
    int stage; // 1 while a resize is in progress

    Rect outline() const;
    void press();
    void drag();
    void release();
    void keepMinimumSize();
};
