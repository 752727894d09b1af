/*
 * Paints a push button whose glyph and caption sit side by side as one block, centred in the
 * style's contents area and spacing_ pixels apart. The style draws only the bevel, because the
 * option's text and icon are cleared first. GlyphRect and CaptionRect both start from
 * ContentsRect, so the press shift moves both parts together. TickGlyph draws a 35 x 35 tick
 * picture for such a button.
 */
#include "platform/gui/BitButton.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStylePainter>

TBitBtn::TBitBtn(const QString &caption, const QPixmap &glyph, QWidget *parent)
    : QPushButton(QIcon(glyph), caption, parent) {
    // The icon is drawn at the glyph's own size, so GlyphRect centres exactly the picture's area.
    setIconSize(glyph.size());
    setCursor(Qt::PointingHandCursor);
}

void TBitBtn::SetSpacing(int pixels) {
    spacing_ = pixels;
    // Both rectangles depend on spacing_, so a repaint is needed to move them.
    update();
}

// The style's contents area, moved as the style moves it while pressed.
QRect TBitBtn::ContentsRect() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // While the button is pressed or checked, the style shifts its contents by these metrics.
    // Applying the same shift here keeps the glyph and the caption moving with the bevel.
    if (isDown() || isChecked())
        contents.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                           style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    return contents;
}

QRect TBitBtn::GlyphRect() const {
    const QRect contents = ContentsRect();
    const int captionWidth = fontMetrics().horizontalAdvance(text());
    // Example: an icon 35 wide, spacing 4 and a caption 60 wide make a block 99 wide. In contents
    // 120 wide at x 10, the glyph starts at 10 + (120 - 99) / 2 = 20.
    const int width = iconSize().width() + spacing_ + captionWidth;
    return {contents.x() + (contents.width() - width) / 2,
            contents.y() + (contents.height() - iconSize().height()) / 2, iconSize().width(),
            iconSize().height()};
}

QRect TBitBtn::CaptionRect() const {
    const QRect contents = ContentsRect();
    const QRect glyph = GlyphRect();
    // right() is x + width - 1, hence the + 1. The caption spans the full contents height so that
    // AlignVCenter centres it vertically.
    return {glyph.right() + 1 + spacing_, contents.y(), fontMetrics().horizontalAdvance(text()),
            contents.height()};
}

// The style draws the button without its label; the glyph and the caption
// are placed here, because Qt's own label keeps them 4 pixels apart.
void TBitBtn::paintEvent(QPaintEvent *) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    p.drawControl(QStyle::CE_PushButton, option);

    // The Disabled mode lets QIcon give the greyed glyph.
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    p.drawPixmap(GlyphRect().topLeft(), icon().pixmap(iconSize(), devicePixelRatio(), mode));
    p.drawItemText(CaptionRect(), Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(), text(),
                   QPalette::ButtonText);
}

QPixmap TickGlyph() {
    QPixmap pixmap(35, 35);
    pixmap.fill(Qt::transparent);
    QPainterPath tick;
    tick.moveTo(4, 18);
    tick.lineTo(10, 12);
    tick.lineTo(15, 18);
    tick.lineTo(27, 4);
    tick.lineTo(32, 10);
    tick.lineTo(15, 30);
    tick.closeSubpath();

    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(128, 128, 128));
    // The shadow is drawn first, so the green tick covers all of it except its lower-right offset.
    p.drawPath(tick.translated(2, 2)); // the shadow
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(QColor(0, 160, 0));
    p.drawPath(tick);
    return pixmap;
}
