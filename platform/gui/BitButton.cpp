#include "platform/gui/BitButton.h"

#include <QPainter>
#include <QPainterPath>

TBitBtn::TBitBtn(const QString &caption, const QPixmap &glyph, QWidget *parent)
    : QPushButton(QIcon(glyph), caption, parent) {
    setIconSize(glyph.size());
    setCursor(Qt::PointingHandCursor);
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
    p.drawPath(tick.translated(2, 2)); // the shadow
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(QColor(0, 160, 0));
    p.drawPath(tick);
    return pixmap;
}
