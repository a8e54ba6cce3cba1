/*
 * Draws and drives a push button split into a caption area and a drop-down arrow part FArrowWidth
 * pixels wide at its right edge. paintEvent lets the style draw only the bevel, then paints the
 * fitted caption, a two-line separator and the arrow spans from ArrowLines itself. Mouse presses
 * and Enter, Return or Down reach DropMenu, which runs the menu modally, resets the down state and
 * emits Drop. FitCaption and ArrowLines are static, so their geometry can be computed without a
 * widget.
 */
#include "settings/QenArrowButton.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace
{

// Room left of the arrow part and its separator.
int AvailableWidth(int width, int arrowWidth)
{
    // Four pixels go to the separator and its gap, so width 75 with arrow 13 leaves 58. The result
    // can be negative: paintEvent clamps it, and FitCaption just returns an empty caption for it.
    return width - arrowWidth - 4;
}

} // namespace

TqenArrowButton::TqenArrowButton(QWidget* parent)
    : QPushButton(parent)
{
}

void TqenArrowButton::SetArrowWidth(int width)
{
    // Clamping comes first, so with a stored width of 0, setting -5 compares equal and skips the
    // repaint.
    width = std::max(width, 0);
    if (width == FArrowWidth)
        return;
    FArrowWidth = width;
    update();
}

void TqenArrowButton::DropMenu()
{
    if (!isEnabled())
        return;
    if (FDropDown) {
        // The menu's top corner sits one pixel below the button's bottom edge, on the leading
        // side.
        const QPoint corner = layoutDirection() == Qt::RightToLeft ? rect().bottomRight() : rect().bottomLeft();
        FDropDown->exec(mapToGlobal(corner + QPoint(0, 1)));
    }
    // The press that dropped the menu ends here: its release went to the menu, so the button
    // must neither stay down nor report a click later.
    setDown(false);
    emit Drop();
    update();
}

QString TqenArrowButton::FittedCaption() const
{
    return FitCaption(text(), fontMetrics(), AvailableWidth(width(), FArrowWidth));
}

QString TqenArrowButton::FitCaption(const QString& caption, const QFontMetrics& metrics, int availableWidth)
{
    QString plain;
    plain.reserve(caption.size());
    // Strips accelerator marks. "&&" becomes one '&' and any other '&' is dropped, so "&Save &&
    // Close" becomes "Save & Close" and a trailing '&' vanishes.
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
                plain += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        plain += caption[i];
    }
    // Chops one UTF-16 unit at a time and measures again after each chop, so it costs one
    // measurement per removed character.
    while (!plain.isEmpty() && metrics.horizontalAdvance(plain) > availableWidth) {
        plain.chop(1);
        // A lone high surrogate left by the chop goes too, so a character outside the BMP is never
        // cut in half.
        if (!plain.isEmpty() && plain.back().isHighSurrogate())
            plain.chop(1);
    }
    return plain;
}

QList<QLine> TqenArrowButton::ArrowLines(int width, int height, int arrowWidth, bool styled)
{
    QList<QLine> lines;
    // Trace: width 75, height 25, arrow 13 and styled give left 61, w 14, a 7, c 3 and b 12. So y
    // starts at 11, x1 at 63 and x2 at 70.
    const int left = width - arrowWidth - (styled ? 1 : 0);
    const int w = width - left;
    const int h = height;
    const int a = w / 2;
    const int c = a / 2;
    const int b = h / 2;
    int y = h - (b + c) + 1;
    int x1 = left + c - 1;
    int x2 = width - c - 2; // first pixel after the span
    // Each row narrows by one pixel per side. The trace yields rows 11 to 14 spanning 63-69,
    // 64-68, 65-67 and 66-66, then stops when x1 meets x2. Rows past the bottom edge are never
    // produced.
    for (; x1 < x2 && y < height; ++y, ++x1, --x2)
        lines << QLine(x1, y, x2 - 1, y);
    return lines;
}

bool TqenArrowButton::Styled() const
{
    // A case-insensitive match on the style's name, so any style not named windows counts as
    // styled.
    return style()->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) != 0;
}

void TqenArrowButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Text and icon are cleared so the style draws only the face; the caption is painted below,
    // fitted left of the arrow.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    // The caption box starts two pixels in and ends where the separator begins: 2 + 58 = 60 for
    // width 75 and arrow 13.
    QRect textRect(2, 0, std::max(AvailableWidth(width(), FArrowWidth), 0), height());
    if (isDown())
        textRect.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
            style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, FittedCaption());

    // A dark line with a light one to its right forms an etched separator, inset four pixels from
    // the top and the bottom.
    const int separator = width() - FArrowWidth - 2;
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(separator, 4, separator, height() - 5);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(separator + 1, 4, separator + 1, height() - 5);

    // When enabled, the arrow is black regardless of the palette; when disabled, it uses the
    // palette's dark shade.
    painter.setPen(isEnabled() ? QColor(Qt::black) : palette().color(QPalette::Dark));
    for (const QLine& line : ArrowLines(width(), height(), FArrowWidth, Styled()))
        painter.drawLine(line);
}

void TqenArrowButton::mousePressEvent(QMouseEvent* event)
{
    // The base handler runs first, so the button shows pressed while the menu is open; DropMenu
    // then clears that state.
    QPushButton::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && isEnabled())
        DropMenu();
}

void TqenArrowButton::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool drops = (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down)
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (drops && isEnabled()) {
        // Accepted so that the key is not propagated on to the parent widget.
        event->accept();
        DropMenu();
        return;
    }
    QPushButton::keyPressEvent(event);
}
