// Display: the 3-D world view. World points and segments are mapped through
// one 4 x 4 homogeneous matrix, rebuilt from the viewing parameters, onto a
// black rectangle. The view keeps an image of what it drew, so that a repaint
// shows it again; clear() starts a fresh picture.
#pragma once
#include <vector>

#include "view.h"

class Display : public View {
public:
    // The view fills its parent but for a 104-pixel strip on the left and
    // 4-pixel margins; the caller adds it to the parent.
    explicit Display(View* parent);
    ~Display() override {}

    // Each stores its angle (radians) or zoom and rebuilds the matrix; the
    // caller repaints and redraws the world.
    void setx_rot(float f);
    void sety_rot(float f);
    void setz_rot(float f);
    void set_scale(float f);

    // Keeps the margins inside a parent of the new size and re-centres.
    void resize(int newWidth, int newHeight) override;
    // The black rectangle and on it what was drawn since the last clear.
    void paintJob() override;

    // point3D and the ends of a line are four floats x, y, z, w (w normally
    // 1). The image takes all of it; the screen only where the view shows,
    // whether or not its window is the active one, so that a run goes on
    // visibly on whatever part of the view other windows leave uncovered.
    void setDisplayPoint(float* point3D, int col);
    void setDisplayLine(float* A, float* B, int col);
    // Forgets what was drawn (a zoom or a rotation makes the old picture
    // wrong); the caller repaints.
    void clear();

    void update();

    // Each replaces tr by M * tr for its own matrix M and returns tr.
    float* mat_scale(float s, float* tr);
    float* mat_xrotation(float angle, float* tr);
    float* mat_yrotation(float angle, float* tr);
    float* mat_zrotation(float angle, float* tr);
    float* translate(float x, float y, float z, float* tr);
    float* project_pr(float z, float* tr);
    float* project_pl(float x, float y, float z, float* tr);
    float* project_pls(float z, float* tr);
    float* project_prl(float* tr);
    // product = f * s; product must be neither operand.
    void multiply(float* product, float* f, float* s);
    // display_vector = tr * world_vector, divided by its fourth component
    // unless that is 0.
    void transform(float* tr, float* world_vector, float* display_vector);
    void show_matrix(float* tr);
    void show_vector(float* tr);

    const float* matrix() const { return t; }
    // Colour of view pixel (x, y) in the kept picture; -1 outside it. What
    // was drawn while nothing of the view showed is read here (tests).
    int imagePixel(int x, int y) const;

private:
    int projection;
    float x_rot;
    float y_rot;
    float z_rot;
    float scale;
    float x_plane;
    float y_plane;
    float z_plane;
    float x_pro;
    float y_pro;
    float z_pro;
    float t[16];

    // What was drawn, one colour number per view pixel, row by row, for a
    // view of imageWidth x imageHeight pixels (the last size that had any).
    std::vector<unsigned char> image;
    int imageWidth;
    int imageHeight;

    float* premultiply(const float* m, float* tr);
    float* perspective(float z, const float* m, float* tr);
    // The pixel of a world point, as the view draws it: 0 when its image is
    // not finite (nothing is drawn then).
    int project(const float* point3D, float* x, float* y);
    void fitImage();
    void record(int x, int y, int col);
    static void recordLinePixel(int x, int y, void* pen);
};
