// A picture made with every drawing call, compared pixel for pixel with
// the committed reference image: any change in which pixels a line, fill,
// clip or image operation touches shows here. To renew the reference after
// an intended change, run with KX_RENEW_REFERENCE=1 and look at the image.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform_fixture.h"

namespace {

using Scene = PlatformTest;

void fan()
{
    for (int i = 0; i <= 16; ++i) {
        setcolor(1 + i % 15);
        line(100, 120, 20 + i * 10, 20);
        line(100, 120, 20 + i * 10, 220);
        line(100, 120, 20, 40 + i * 10);
    }
}

void polygons()
{
    int triangle[] = {220, 30, 310, 90, 240, 200};
    setfillstyle(SOLID_FILL, 4);
    setcolor(14);
    fillpoly(3, triangle);
    int star[] = {400, 20, 430, 200, 330, 80, 470, 80, 370, 200}; // self-crossing
    setfillstyle(SOLID_FILL, 2);
    setcolor(10);
    fillpoly(5, star);
    int notch[] = {500, 30, 620, 30, 620, 200, 560, 110, 500, 200};
    setfillstyle(SOLID_FILL, 5);
    setcolor(5);
    fillpoly(5, notch);
}

void clipped()
{
    setviewport(40, 250, 299, 459, 1);
    setcolor(15);
    rectangle(0, 0, 259, 209);
    for (int i = -10; i < 30; ++i) {
        setcolor(8 + (i & 7));
        line(-100 + i * 20, -50, i * 20, 400);
    }
    int big[] = {-500, 150, 700, 120, 130, 900};
    setfillstyle(SOLID_FILL, 9);
    setcolor(11);
    fillpoly(3, big);
    setcolor(15);
    outtextxy(-12, 60, "clipped text here");
    setviewport(0, 0, 639, 479, 1);
}

void images()
{
    std::vector<unsigned char> buf(imagesize(20, 20, 180, 220));
    getimage(20, 20, 180, 220, buf.data());
    putimage(340, 250, buf.data(), COPY_PUT);
    setviewport(520, 300, 639, 479, 1);
    putimage(0, 0, buf.data(), COPY_PUT); // cut at the screen's right edge
    setviewport(0, 0, 639, 479, 1);
}

TEST_F(Scene, MatchesTheReferenceImage)
{
    setrgbpalette(5, 20, 20, 0);
    fan();
    polygons();
    clipped();
    images();
    const std::string ref = "reference/scene.png";
    if (std::getenv("KX_RENEW_REFERENCE")) {
        ASSERT_TRUE(platform_screenshot(ref.c_str()));
    }
    std::vector<unsigned char> want(640 * 480);
    unsigned pal[16];
    int w = 0, h = 0;
    ASSERT_TRUE(platform_read_png(ref.c_str(), want.data(), want.size(), &w, &h, pal))
        << "missing " << ref;
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    int differ = 0;
    for (int i = 0; i < 640 * 480; ++i)
        differ += want[i] != graphics_framebuffer()[i];
    EXPECT_EQ(differ, 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(pal[i], graphics_palette()[i]);
}

} // namespace
