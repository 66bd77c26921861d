#include "display.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "misc.h"
#include "platform/graphics.h"

namespace {

const float IDENTITY[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Projected coordinates are taken as 16-bit integers; a segment reaching
// beyond them is cut in floating point first, so that no conversion
// overflows and the line routine never walks far off the view.
const double COORD_MIN = -32768.0;
const double COORD_MAX = 32767.0;

int inCoordRange(double v)
{
    return v >= COORD_MIN && v < COORD_MAX + 1.0;
}

// Which sides of the coordinate square v lies beyond, as four bits.
int outside(double x, double y)
{
    return (x < COORD_MIN) | (x > COORD_MAX) << 1 | (y < COORD_MIN) << 2 | (y > COORD_MAX) << 3;
}

// Cohen-Sutherland: shortens the segment (x0, y0)-(x1, y1) to the part inside
// the coordinate square; 0 when nothing of it lies inside. An end is moved
// onto the side it lies beyond, so the coordinate cut keeps its exact value
// however far away the end was; an end already inside keeps its own.
int clipToCoordRange(double& x0, double& y0, double& x1, double& y1)
{
    for (int round = 0; round < 8; ++round) {
        int c0 = outside(x0, y0), c1 = outside(x1, y1);
        if ((c0 | c1) == 0)
            return 1;
        if (c0 & c1)
            return 0;
        int c = c0 ? c0 : c1;
        double x, y;
        if (c & 3) {
            x = (c & 1) ? COORD_MIN : COORD_MAX;
            y = y0 + (y1 - y0) * ((x - x0) / (x1 - x0));
        } else {
            y = (c & 4) ? COORD_MIN : COORD_MAX;
            x = x0 + (x1 - x0) * ((y - y0) / (y1 - y0));
        }
        if (c == c0) {
            x0 = x;
            y0 = y;
        } else {
            x1 = x;
            y1 = y;
        }
    }
    return outside(x0, y0) == 0 && outside(x1, y1) == 0;
}

// Truncation toward zero, as the 16-bit conversion does; v is in range.
int toPixel(double v)
{
    return static_cast<int>(v);
}

struct Pen {
    Display* view;
    int col;
};

} // namespace

Display::Display(View* parent)
    : View(parent), projection(0), x_rot(0), y_rot(0), z_rot(0), scale(1.0f), x_plane(0),
      y_plane(0), z_plane(0), x_pro(0), y_pro(0), z_pro(10000.0f), imageWidth(-1), imageHeight(-1)
{
    textColor = 15;
    panelColor = 0;
    activeStyle = PANELCOLOR;
    active = 1;
    area = Rect(104, 4, parent->width() - 4, parent->height() - 4);
    std::memcpy(t, IDENTITY, sizeof t);
    fitImage();
    update();
}

void Display::setx_rot(float f)
{
    x_rot = f;
    update();
}

void Display::sety_rot(float f)
{
    y_rot = f;
    update();
}

void Display::setz_rot(float f)
{
    z_rot = f;
    update();
}

void Display::set_scale(float f)
{
    scale = f;
    update();
}

void Display::resize(int newWidth, int newHeight)
{
    View::resize(newWidth - 108, newHeight - 8);
    fitImage();
    update();
}

// A new size starts a new picture, since the centre moved; a size with no
// pixels (the window minimised) keeps the old one for when it comes back.
void Display::fitImage()
{
    if (width() < 0 || height() < 0 || (width() == imageWidth && height() == imageHeight))
        return;
    imageWidth = width();
    imageHeight = height();
    image.assign(static_cast<size_t>(imageWidth + 1) * (imageHeight + 1), 0);
}

void Display::clear()
{
    std::fill(image.begin(), image.end(), 0);
}

int Display::imagePixel(int x, int y) const
{
    if (x < 0 || y < 0 || x > imageWidth || y > imageHeight)
        return -1;
    return image[static_cast<size_t>(y) * (imageWidth + 1) + x];
}

// While the view has no pixels (its window minimised) the drawing goes on
// into the picture kept for its size, so that a trail has no gap when the
// window comes back.
void Display::record(int x, int y, int col)
{
    if (x < 0 || y < 0 || x > imageWidth || y > imageHeight)
        return;
    image[static_cast<size_t>(y) * (imageWidth + 1) + x] = static_cast<unsigned char>(col & 15);
}

void Display::recordLinePixel(int x, int y, void* pen)
{
    Pen* p = static_cast<Pen*>(pen);
    p->view->record(x, y, p->col);
}

// The image goes to the screen in one piece, clipped to the viewport.
void Display::paintJob()
{
    paintFrame(activeStyle, area);
    if (width() != imageWidth || height() != imageHeight || image.empty())
        return;
    std::vector<unsigned char> picture(4 + image.size());
    unsigned w = static_cast<unsigned>(imageWidth + 1), h = static_cast<unsigned>(imageHeight + 1);
    picture[0] = w & 0xFF;
    picture[1] = (w >> 8) & 0xFF;
    picture[2] = h & 0xFF;
    picture[3] = (h >> 8) & 0xFF;
    std::copy(image.begin(), image.end(), picture.begin() + 4);
    putimage(area.left, area.top, picture.data(), COPY_PUT);
}

// The matrix: T(W/2, H/2, 0) * P * T(-plane) * Rz * Ry * Rx * S, so that the
// world origin falls on the centre of the view. W and H are those of the
// kept picture, which are the view's own unless the view has no pixels.
void Display::update()
{
    std::memcpy(t, IDENTITY, sizeof t);
    mat_scale(scale, t);
    mat_xrotation(x_rot, t);
    mat_yrotation(y_rot, t);
    mat_zrotation(z_rot, t);
    translate(-x_plane, -y_plane, -z_plane, t);
    if (projection == 0)
        project_prl(t);
    else
        project_pls(z_pro, t);
    int W = imageWidth >= 0 ? imageWidth : width(), H = imageHeight >= 0 ? imageHeight : height();
    translate(static_cast<float>(W / 2), static_cast<float>(H / 2), 0, t);
}

float* Display::premultiply(const float* m, float* tr)
{
    float copy[16], mm[16];
    std::memcpy(copy, tr, sizeof copy);
    std::memcpy(mm, m, sizeof mm);
    multiply(tr, mm, copy);
    return tr;
}

float* Display::mat_scale(float s, float* tr)
{
    const float m[16] = {s, 0, 0, 0, 0, s, 0, 0, 0, 0, s, 0, 0, 0, 0, 1};
    return premultiply(m, tr);
}

float* Display::mat_xrotation(float angle, float* tr)
{
    float c = static_cast<float>(std::cos(angle)), s = static_cast<float>(std::sin(angle));
    const float m[16] = {1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1};
    return premultiply(m, tr);
}

float* Display::mat_yrotation(float angle, float* tr)
{
    float c = static_cast<float>(std::cos(angle)), s = static_cast<float>(std::sin(angle));
    const float m[16] = {c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1};
    return premultiply(m, tr);
}

float* Display::mat_zrotation(float angle, float* tr)
{
    float c = static_cast<float>(std::cos(angle)), s = static_cast<float>(std::sin(angle));
    const float m[16] = {c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    return premultiply(m, tr);
}

float* Display::translate(float x, float y, float z, float* tr)
{
    const float m[16] = {1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z, 0, 0, 0, 1};
    return premultiply(m, tr);
}

float* Display::project_prl(float* tr)
{
    const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    return premultiply(m, tr);
}

// A projection from a distance of 0 cannot be built: the zero matrix stands
// in, until the matrix is rebuilt with another distance.
float* Display::perspective(float z, const float* m, float* tr)
{
    if (z == 0) {
        std::printf("z component of projection point is zero change it");
        const float zero[16] = {0};
        return premultiply(zero, tr);
    }
    return premultiply(m, tr);
}

float* Display::project_pls(float z, float* tr)
{
    float w = z == 0 ? 0 : static_cast<float>(-1.0L / z);
    const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, w, 1};
    return perspective(z, m, tr);
}

float* Display::project_pl(float x, float y, float z, float* tr)
{
    float a = 0, b = 0, w = 0;
    if (z != 0) {
        a = static_cast<float>(-static_cast<long double>(x) / z);
        b = static_cast<float>(-static_cast<long double>(y) / z);
        w = static_cast<float>(-1.0L / z);
    }
    const float m[16] = {1, 0, a, 0, 0, 1, b, 0, 0, 0, 0, 0, 0, 0, w, 1};
    return perspective(z, m, tr);
}

float* Display::project_pr(float z, float* tr)
{
    float w = z == 0 ? 0 : static_cast<float>(1.0L / z);
    const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, w, 0};
    return perspective(z, m, tr);
}

// Sums of products in extended precision, each element rounded once.
void Display::multiply(float* product, float* f, float* s)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            long double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += static_cast<long double>(f[4 * i + k]) * s[4 * k + j];
            product[4 * i + j] = static_cast<float>(sum);
        }
}

void Display::transform(float* tr, float* world_vector, float* display_vector)
{
    for (int i = 0; i < 4; ++i) {
        long double sum = 0;
        for (int k = 0; k < 4; ++k)
            sum += static_cast<long double>(tr[4 * i + k]) * world_vector[k];
        display_vector[i] = static_cast<float>(sum);
    }
    float w = display_vector[3];
    if (w != 0)
        for (int i = 0; i < 4; ++i)
            display_vector[i] = static_cast<float>(static_cast<long double>(display_vector[i]) / w);
}

void Display::show_matrix(float* tr)
{
    std::printf("\n [0]=%f   [1]=%f   [2]=%f   [3]=%f", tr[0], tr[1], tr[2], tr[3]);
    std::printf("\n [4]=%f   [5]=%f   [6]=%f   [7]=%f", tr[4], tr[5], tr[6], tr[7]);
    std::printf("\n [8]=%f   [9]=%f   [10]=%f  [11]=%f", tr[8], tr[9], tr[10], tr[11]);
    std::printf("\n [12]=%f  [13]=%f  [14]=%f  [15]=%f\n", tr[12], tr[13], tr[14], tr[15]);
}

void Display::show_vector(float* tr)
{
    std::printf("\n [0]=%f   [1]=%f   [2]=%f   [3]=%f\n", tr[0], tr[1], tr[2], tr[3]);
}

// The world's y axis points up and its z axis towards the viewer; screen y
// grows downward, so both are negated before the matrix.
int Display::project(const float* point3D, float* x, float* y)
{
    float copy[4] = {point3D[0], -point3D[1], -point3D[2], point3D[3]};
    float result[4];
    transform(t, copy, result);
    *x = result[0];
    *y = result[1];
    return std::isfinite(result[0]) && std::isfinite(result[1]);
}

void Display::setDisplayPoint(float* point3D, int col)
{
    float x, y;
    if (!project(point3D, &x, &y) || !inCoordRange(x) || !inCoordRange(y))
        return;
    Point pixel(toPixel(x), toPixel(y));
    record(pixel.x, pixel.y, col);
    Rect at(pixel, pixel);
    areaS(&at);
    at += origin();
    drawVisible(at, [&](Point offset) { paintPixel(pixel + offset, col); });
}

void Display::setDisplayLine(float* A, float* B, int col)
{
    float ax, ay, bx, by;
    if (!project(A, &ax, &ay) || !project(B, &bx, &by))
        return;
    double x0 = ax, y0 = ay, x1 = bx, y1 = by;
    if (!clipToCoordRange(x0, y0, x1, y1))
        return;
    Point a(toPixel(x0), toPixel(y0)), b(toPixel(x1), toPixel(y1));
    Pen pen = {this, col};
    line_pixels(a.x, a.y, b.x, b.y, 0, 0, imageWidth, imageHeight, recordLinePixel, &pen);
    Rect span(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    areaS(&span);
    span += origin();
    drawVisible(span, [&](Point offset) { paintLine(a + offset, b + offset, col); });
}
