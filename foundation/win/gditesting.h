// For the drawing tests: an image-backed DC and pixel checks on its image.
#pragma once

#include "foundation/win/gdi.h"
#include "foundation/win/gdi_qt.h"

#include <QImage>
#include <QRegion>

#include <functional>

// A white image with a screen DC on all of it; the DC is released with the canvas.
struct TestCanvas {
    QImage image;
    HDC dc = 0;

    explicit TestCanvas(int width = 64, int height = 64, QRgb ground = 0xFFFFFFFFu)
        : image(width, height, QImage::Format_RGB32)
    {
        image.fill(ground);
        dc = DcCreateOnImage(&image, QPoint(0, 0), QRegion(image.rect()));
    }
    ~TestCanvas() { DcRelease(dc); }
    TestCanvas(const TestCanvas&) = delete;
    TestCanvas& operator=(const TestCanvas&) = delete;

    QRgb At(int x, int y) const { return image.pixel(x, y) & 0x00FFFFFFu; }
    bool Ground(int x, int y, QRgb ground = 0xFFFFFFu) const { return At(x, y) == ground; }

    // The pixels that differ from `ground`.
    QRegion Changed(QRgb ground = 0xFFFFFFu) const
    {
        QRegion changed;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (At(x, y) != ground)
                    changed += QRect(x, y, 1, 1);
        return changed;
    }
};

// The same pixels, however the regions happen to be cut into rectangles.
#define EXPECT_REGION(actual, expected) EXPECT_TRUE(((actual) ^ (expected)).isEmpty())

// Fills the image with a fixed pattern of many colours, for checks that restore pixels.
inline void TestPattern(QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(
                x, y,
                qRgb((x * 37 + y * 11) & 0xFF, (x * 5 + y * 73) & 0xFF, (x * y + 91) & 0xFF));
}
