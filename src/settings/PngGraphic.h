#ifndef BRENN_SETTINGS_PNGGRAPHIC_H
#define BRENN_SETTINGS_PNGGRAPHIC_H

#include <QByteArray>
#include <QImage>
#include <QRect>

class QIODevice;
class QPainter;

// A picture that holds at most one image with alpha, read from PNG (or a Windows bitmap, or any
// format the image library reads) and stored as PNG: the stored form is the PNG file itself.
// Drawing follows fixed rules (see DrawRect). This is the picture class of the window's images;
// the display bitmap's decoder is config/PngPicture.h.
class TPngGraphic
{
public:
    TPngGraphic() = default;

    // Empty when there is no image or it has no pixels.
    bool Empty() const { return FImage.isNull() || FImage.width() < 1 || FImage.height() < 1; }
    int Width() const { return Empty() ? 0 : FImage.width(); }
    int Height() const { return Empty() ? 0 : FImage.height(); }
    // Always true: pictures keep their alpha.
    bool Transparent() const { return true; }

    // Reads a picture from `bytes`: no bytes leave the picture without image; bytes starting
    // "BM" are read as a Windows bitmap, others by content (PNG and the other formats the image
    // library knows). Returns false and keeps the current image when the bytes are no readable
    // picture (corrupt, truncated, too short for any header); never throws.
    bool LoadFromBytes(const QByteArray& bytes);
    // LoadFromBytes of everything from the device's current position to its end; false when the
    // device cannot be read.
    bool LoadFromStream(QIODevice& device);

    // The image as PNG bytes; empty without image or when encoding fails.
    QByteArray SaveToBytes() const;
    // Writes SaveToBytes to the device; nothing without image. False when writing fails.
    bool SaveToStream(QIODevice& device) const;

    // Takes over a bitmap's pixels; a bitmap without alpha becomes opaque. A null image leaves
    // the picture without image. Never fails.
    void Assign(const QImage& bitmap);
    // Copies another picture's image (none when it has none). Never fails.
    void Assign(const TPngGraphic& other);
    // The picture as a 32-bit bitmap with premultiplied alpha; a null image without image.
    QImage ToImage() const { return FImage; }
    // Removes the image. Never fails.
    void Clear() { FImage = QImage(); }

    // True when both have the same size, neither is empty, and every pixel is the same.
    bool SamePixels(const TPngGraphic& other) const;

    // Draws the whole picture into `dest` at full opacity; nothing without image.
    void Draw(QPainter& painter, const QRect& dest) const;
    // Draws the `source` part of the picture into `dest` with `opacity` 0..255 (clamped).
    // Nothing is drawn without image, when a rectangle is smaller than 1 x 1, or when `dest`
    // lies outside the painter's device and clip. The source is cut as EffectiveSource says.
    void DrawRect(QPainter& painter, const QRect& source, const QRect& dest, int opacity) const;

    // The source actually drawn: one pixel narrower (shorter) when the destination is wider
    // (taller) than a source more than one pixel wide (high), so that scaling never samples
    // beyond the image's edge.
    static QRect EffectiveSource(const QRect& source, const QRect& dest);

private:
    QImage FImage; // ARGB32 premultiplied, or null
};

#endif
