/*
 * Tests for TPngGraphic, a picture that loads PNG or bitmap bytes from memory or a stream and
 * stores itself as a PNG file. Failed loads keep the previous picture. The tests also cover
 * assigning from a QImage or another graphic, comparing pixels, and drawing onto a QPainter, whole
 * or from a source rectangle with opacity. The helpers build a test image in which pixel (x, y)
 * has red 20x, green 20y and blue 200, with only (0, 0) transparent. They encode it in memory and
 * give a white canvas to draw on. Drawing checks read canvas pixels after the painter has ended.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include "settings/PngGraphic.h"

namespace
{

// A picture with a distinct colour per pixel and some transparency, encoded as `format`.
QImage MakeImage(int width, int height)
{
    // Pixel (3, 2) gets red 60 and green 40, the colour the load and draw checks look for.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(20 * x, 20 * y, 200, x == 0 && y == 0 ? 0 : 255));
    }
    return image;
}

QByteArray Encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // EXPECT reports a failed save but still returns whatever bytes were written.
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

QImage Canvas(int width, int height)
{
    // A premultiplied canvas, so painting blends alpha directly; white shows where nothing opaque
    // lands.
    QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    return canvas;
}

TEST(PngGraphic, LoadsAndDrawsAPng)
{
    TPngGraphic picture;
    ASSERT_TRUE(picture.LoadFromBytes(Encode(MakeImage(4, 3), "PNG")));
    EXPECT_FALSE(picture.Empty());
    EXPECT_EQ(picture.Width(), 4);
    EXPECT_EQ(picture.Height(), 3);
    // The one transparent pixel makes the whole picture count as transparent.
    EXPECT_TRUE(picture.Transparent());
    // Alpha survives: the first pixel is fully transparent, the others opaque.
    EXPECT_EQ(qAlpha(picture.ToImage().pixel(0, 0)), 0);
    EXPECT_EQ(picture.ToImage().pixelColor(3, 2), QColor(60, 40, 200));

    QImage canvas = Canvas(10, 10);
    QPainter painter(&canvas);
    // Same size as the picture, so no scaling. Canvas (2, 3) is picture pixel (0, 0), and (5, 5)
    // is picture pixel (3, 2).
    picture.Draw(painter, QRect(2, 3, 4, 3));
    painter.end();
    EXPECT_EQ(canvas.pixelColor(2, 3), QColor(Qt::white)); // transparent pixel shows the canvas
    EXPECT_EQ(canvas.pixelColor(3, 3), QColor(20, 0, 200));
    EXPECT_EQ(canvas.pixelColor(5, 5), QColor(60, 40, 200));
    // One column past the destination, so it stays white.
    EXPECT_EQ(canvas.pixelColor(6, 5), QColor(Qt::white));
}

TEST(PngGraphic, BadInputGivesNoPictureAndKeepsTheOld)
{
    const QByteArray png = Encode(MakeImage(5, 5), "PNG");
    QByteArray flipped = png;
    // Alters one byte in the middle, so the header still looks valid but the data does not decode.
    flipped[png.size() / 2] = char(flipped[png.size() / 2] ^ 0x55);
    struct TCase {
        const char* Name;
        QByteArray Bytes;
    };
    // Thirteen bytes hold the signature and only part of the first chunk. The last case starts
    // like a bitmap header but has nothing after it.
    const TCase cases[] = {
        { "short", png.left(13) },
        { "one byte", QByteArray("\x89") },
        { "truncated", png.left(png.size() / 2) },
        { "corrupt data", flipped },
        { "signature only", png.left(8) },
        { "not a picture", QByteArray("just some text that is not an image at all") },
        { "BM without bitmap", QByteArray("BM but nothing else of a bitmap") },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TPngGraphic fresh;
        EXPECT_FALSE(fresh.LoadFromBytes(c.Bytes));
        EXPECT_TRUE(fresh.Empty());
        EXPECT_EQ(fresh.Width(), 0);
        EXPECT_EQ(fresh.Height(), 0);

        // A picture that has loaded successfully must keep its size after a later failed load.
        TPngGraphic loaded;
        ASSERT_TRUE(loaded.LoadFromBytes(png));
        EXPECT_FALSE(loaded.LoadFromBytes(c.Bytes));
        EXPECT_EQ(loaded.Width(), 5);
    }
}

TEST(PngGraphic, EmptyStreamLeavesNoImage)
{
    TPngGraphic picture;
    ASSERT_TRUE(picture.LoadFromBytes(Encode(MakeImage(2, 2), "PNG")));
    // Empty input is not an error: it succeeds and clears the picture.
    EXPECT_TRUE(picture.LoadFromBytes(QByteArray()));
    EXPECT_TRUE(picture.Empty());
    EXPECT_EQ(picture.Width(), 0);
    EXPECT_EQ(picture.Height(), 0);
    EXPECT_TRUE(picture.SaveToBytes().isEmpty());

    QBuffer target;
    target.open(QIODevice::WriteOnly);
    // Saving an empty picture succeeds and writes nothing.
    EXPECT_TRUE(picture.SaveToStream(target));
    EXPECT_EQ(target.size(), 0);

    QImage canvas = Canvas(4, 4);
    const QImage before = canvas;
    QPainter painter(&canvas);
    picture.Draw(painter, QRect(0, 0, 4, 4));
    painter.end();
    EXPECT_EQ(canvas, before);
}

TEST(PngGraphic, BitmapStreamLoadsAsBitmap)
{
    TPngGraphic picture;
    // RGB32 has no alpha, so the bitmap carries none and even pixel (0, 0) comes back opaque.
    ASSERT_TRUE(picture.LoadFromBytes(Encode(MakeImage(3, 2).convertToFormat(QImage::Format_RGB32), "BMP")));
    EXPECT_EQ(picture.Width(), 3);
    EXPECT_EQ(picture.Height(), 2);
    // Without alpha every pixel is opaque.
    EXPECT_EQ(qAlpha(picture.ToImage().pixel(0, 0)), 255);
}

TEST(PngGraphic, StoredFormIsThePngFile)
{
    TPngGraphic picture;
    ASSERT_TRUE(picture.LoadFromBytes(Encode(MakeImage(6, 4), "PNG")));
    const QByteArray stored = picture.SaveToBytes();
    // The stored bytes begin with the standard eight-byte PNG file signature.
    ASSERT_TRUE(stored.startsWith("\x89PNG\r\n\x1a\n"));

    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    // Six bytes written first check that saving appends at the stream's position and leaves
    // earlier data alone.
    stream.write("prefix");
    ASSERT_TRUE(picture.SaveToStream(stream));
    EXPECT_EQ(stream.data().mid(6), stored);

    // Read back from the stream's position: the same pixels.
    stream.seek(6);
    TPngGraphic again;
    ASSERT_TRUE(again.LoadFromStream(stream));
    EXPECT_TRUE(again.SamePixels(picture));
}

TEST(PngGraphic, AssignAndPixelComparison)
{
    TPngGraphic a;
    a.Assign(MakeImage(3, 3));
    TPngGraphic b;
    b.Assign(a);
    EXPECT_TRUE(a.SamePixels(b));

    QImage changed = MakeImage(3, 3);
    changed.setPixel(2, 2, qRgba(1, 2, 3, 255));
    TPngGraphic c;
    c.Assign(changed);
    EXPECT_FALSE(a.SamePixels(c));

    TPngGraphic other;
    other.Assign(MakeImage(3, 4));
    EXPECT_FALSE(a.SamePixels(other));

    TPngGraphic empty;
    // Two empty pictures do not count as having the same pixels.
    EXPECT_FALSE(empty.SamePixels(TPngGraphic()));
    b.Assign(empty);
    EXPECT_TRUE(b.Empty());
    b.Assign(QImage());
    EXPECT_TRUE(b.Empty());

    // A bitmap without alpha becomes opaque.
    QImage rgb(2, 2, QImage::Format_RGB888);
    rgb.fill(QColor(10, 20, 30));
    c.Assign(rgb);
    EXPECT_EQ(c.ToImage().pixel(1, 1), qRgba(10, 20, 30, 255));
}

TEST(PngGraphic, EffectiveSource)
{
    struct TCase {
        QRect Source, Dest, Want;
    };
    // Enlarging along an axis trims the source by one pixel on that axis, never below one. An
    // equal or smaller destination keeps it. For example, 10 wide into 20 gives 9, while height 4
    // into 8 gives 3.
    const TCase cases[] = {
        { QRect(0, 0, 10, 10), QRect(0, 0, 20, 20), QRect(0, 0, 9, 9) },
        { QRect(0, 0, 1, 1), QRect(0, 0, 20, 20), QRect(0, 0, 1, 1) },
        { QRect(0, 0, 10, 10), QRect(0, 0, 10, 10), QRect(0, 0, 10, 10) },
        { QRect(0, 0, 10, 10), QRect(0, 0, 5, 5), QRect(0, 0, 10, 10) },
        { QRect(2, 3, 10, 4), QRect(0, 0, 20, 4), QRect(2, 3, 9, 4) },
        { QRect(2, 3, 10, 4), QRect(0, 0, 10, 8), QRect(2, 3, 10, 3) },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Source.width()) + " into " + std::to_string(c.Dest.width()));
        EXPECT_EQ(TPngGraphic::EffectiveSource(c.Source, c.Dest), c.Want);
    }
}

TEST(PngGraphic, EnlargingDrawsOnlyTheEffectiveSource)
{
    // Last column and row red: an enlarged draw of 10 x 10 into 20 x 20 uses 9 x 9 source pixels.
    QImage image(10, 10, QImage::Format_ARGB32);
    // Only the last column and row are red, so an all-blue result shows the trim was applied.
    image.fill(Qt::blue);
    for (int i = 0; i < 10; ++i) {
        image.setPixel(9, i, qRgb(255, 0, 0));
        image.setPixel(i, 9, qRgb(255, 0, 0));
    }
    TPngGraphic picture;
    picture.Assign(image);
    QImage canvas = Canvas(20, 20);
    QPainter painter(&canvas);
    picture.Draw(painter, QRect(0, 0, 20, 20));
    painter.end();
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(canvas.pixelColor(x, y), QColor(Qt::blue)) << x << "," << y;
    }

    // A 1 x 1 picture enlarged fills the whole destination.
    TPngGraphic dot;
    // A 1-pixel source is not trimmed to zero, so the whole 4x4 destination from (2, 2) to (5, 5)
    // turns green.
    QImage one(1, 1, QImage::Format_ARGB32);
    one.fill(Qt::green);
    dot.Assign(one);
    canvas = Canvas(8, 8);
    painter.begin(&canvas);
    dot.Draw(painter, QRect(2, 2, 4, 4));
    painter.end();
    EXPECT_EQ(canvas.pixelColor(2, 2), QColor(Qt::green));
    EXPECT_EQ(canvas.pixelColor(5, 5), QColor(Qt::green));
    EXPECT_EQ(canvas.pixelColor(6, 6), QColor(Qt::white));
}

TEST(PngGraphic, DrawRectOpacityAndRefusals)
{
    QImage black(4, 4, QImage::Format_ARGB32);
    black.fill(Qt::black);
    TPngGraphic picture;
    picture.Assign(black);
    struct TCase {
        const char* Name;
        QRect Source, Dest;
        int Opacity;
        int WantGrey; // grey level at (1, 1); 255: nothing drawn
    };
    // Black at opacity 128 over white gives 255 * (1 - 128/255) = 127. Empty rectangles and a
    // destination off the canvas draw nothing.
    const TCase cases[] = {
        { "opaque", QRect(0, 0, 4, 4), QRect(0, 0, 4, 4), 255, 0 },
        { "half", QRect(0, 0, 4, 4), QRect(0, 0, 4, 4), 128, 127 },
        { "invisible", QRect(0, 0, 4, 4), QRect(0, 0, 4, 4), 0, 255 },
        { "empty source", QRect(0, 0, 0, 4), QRect(0, 0, 4, 4), 255, 255 },
        { "empty destination", QRect(0, 0, 4, 4), QRect(0, 0, 4, 0), 255, 255 },
        { "outside the canvas", QRect(0, 0, 4, 4), QRect(100, 100, 4, 4), 255, 255 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QImage canvas = Canvas(8, 8);
        QPainter painter(&canvas);
        picture.DrawRect(painter, c.Source, c.Dest, c.Opacity);
        painter.end();
        // A tolerance of 1 absorbs rounding in the blend.
        EXPECT_NEAR(canvas.pixelColor(1, 1).red(), c.WantGrey, 1);
    }

    // Outside the painter's clip nothing is drawn either.
    QImage canvas = Canvas(8, 8);
    QPainter painter(&canvas);
    painter.setClipRect(QRect(5, 5, 3, 3));
    picture.DrawRect(painter, QRect(0, 0, 4, 4), QRect(0, 0, 4, 4), 255);
    painter.end();
    EXPECT_EQ(canvas.pixelColor(1, 1), QColor(Qt::white));
}

} // namespace
