#ifndef BRENN_SETTINGS_QENARROWBUTTON_H
#define BRENN_SETTINGS_QENARROWBUTTON_H

#include <QLine>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

class QFontMetrics;

// A push button with a drop-down arrow at its right edge. A left-button press, Enter or Down on
// the enabled button pops up its DropDown menu under the button (modal until the menu closes),
// then emits Drop. The caption (the button's text, "Caption" to the property facade) is drawn
// without its accelerator, shortened from the end to fit left of the arrow and centred there.
class TqenArrowButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(int ArrowWidth READ ArrowWidth WRITE SetArrowWidth)

public:
    static constexpr int DefaultArrowWidth = 13;

    explicit TqenArrowButton(QWidget* parent = nullptr);

    int ArrowWidth() const { return FArrowWidth; }
    // Stores the width of the arrow part and repaints when it changed; negative widths count as 0.
    void SetArrowWidth(int width);

    // The menu dropped by a press; not owned (nullptr: a press drops nothing, Drop still fires).
    QMenu* DropDown() const { return FDropDown; }
    void SetDropDown(QMenu* menu) { FDropDown = menu; }

    // What a press does on an enabled button: pops up DropDown at the button's bottom-left
    // corner (bottom-right when laid out right to left) until it closes, then emits Drop.
    // Nothing on a disabled button. Never fails.
    void DropMenu();

    // The caption as drawn now. Never fails; empty when nothing fits.
    QString FittedCaption() const;

    // `caption` without accelerators ("&&" stays one "&", a single "&" goes), shortened from its
    // end until it measures at most `availableWidth`; empty when nothing fits.
    static QString FitCaption(const QString& caption, const QFontMetrics& metrics, int availableWidth);

    // The horizontal spans of the arrow triangle of a button `width` x `height` with an arrow
    // part `arrowWidth` wide (one pixel wider when `styled`), top line first, each span's ends
    // included. Empty when the arrow part is too small for a triangle.
    static QList<QLine> ArrowLines(int width, int height, int arrowWidth, bool styled);

    // Whether the button's style draws native-looking faces (every Qt style but the plain
    // "Windows" one), which moves the arrow part one pixel to the left.
    bool Styled() const;

signals:
    // After a press was handled and the menu, if any, closed.
    void Drop();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int FArrowWidth { DefaultArrowWidth };
    QPointer<QMenu> FDropDown;
};

#endif
