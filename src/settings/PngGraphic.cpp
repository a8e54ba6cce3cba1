#include "settings/PngGraphic.h"

#include <QBuffer>
#include <QIODevice>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>

namespace
{

QImage Normalized(const QImage& image)
{
    if (image.isNull())
        return QImage();
    // Without alpha every pixel becomes opaque; the conversion does exactly that.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

bool TPngGraphic::LoadFromBytes(const QByteArray& bytes)
{
    if (bytes.isEmpty()) {
        FImage = QImage();
        return true;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const bool bitmap = bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
    QImageReader reader(&buffer, bitmap ? QByteArray("BMP") : QByteArray());
    reader.setDecideFormatFromContent(!bitmap);
    QImage image;
    if (!reader.read(&image) || image.width() < 1 || image.height() < 1)
        return false;
    FImage = Normalized(image);
    return !FImage.isNull();
}

bool TPngGraphic::LoadFromStream(QIODevice& device)
{
    if (!device.isReadable())
        return false;
    return LoadFromBytes(device.readAll());
}

QByteArray TPngGraphic::SaveToBytes() const
{
    if (Empty())
        return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    if (!writer.write(FImage))
        return QByteArray();
    return bytes;
}

bool TPngGraphic::SaveToStream(QIODevice& device) const
{
    const QByteArray bytes = SaveToBytes();
    if (bytes.isEmpty())
        return Empty();
    return device.write(bytes) == bytes.size();
}

void TPngGraphic::Assign(const QImage& bitmap)
{
    FImage = Normalized(bitmap);
}

void TPngGraphic::Assign(const TPngGraphic& other)
{
    FImage = other.FImage;
}

bool TPngGraphic::SamePixels(const TPngGraphic& other) const
{
    if (Empty() || other.Empty() || FImage.size() != other.FImage.size())
        return false;
    for (int y = 0; y < FImage.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(FImage.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(other.FImage.constScanLine(y));
        if (!std::equal(a, a + FImage.width(), b))
            return false;
    }
    return true;
}

void TPngGraphic::Draw(QPainter& painter, const QRect& dest) const
{
    if (Empty())
        return;
    DrawRect(painter, QRect(0, 0, FImage.width(), FImage.height()), dest, 255);
}

QRect TPngGraphic::EffectiveSource(const QRect& source, const QRect& dest)
{
    QRect result = source;
    if (dest.width() > source.width() && source.width() > 1)
        result.setWidth(source.width() - 1);
    if (dest.height() > source.height() && source.height() > 1)
        result.setHeight(source.height() - 1);
    return result;
}

void TPngGraphic::DrawRect(QPainter& painter, const QRect& source, const QRect& dest, int opacity) const
{
    if (Empty() || source.width() < 1 || source.height() < 1 || dest.width() < 1 || dest.height() < 1)
        return;
    if (QPaintDevice* device = painter.device()) {
        QRegion visible(QRect(0, 0, device->width(), device->height()));
        if (painter.hasClipping())
            visible &= painter.clipRegion() * painter.transform();
        if (!visible.intersects(painter.transform().mapRect(dest)))
            return;
    }
    const qreal oldOpacity = painter.opacity();
    painter.setOpacity(oldOpacity * std::clamp(opacity, 0, 255) / 255.0);
    painter.drawImage(dest, FImage, EffectiveSource(source, dest));
    painter.setOpacity(oldOpacity);
}
