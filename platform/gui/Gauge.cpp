#include "platform/gui/Gauge.h"

#include <QPainter>
#include <algorithm>

TGauge::TGauge(QWidget *parent) : QWidget(parent) {}

void TGauge::SetMaxValue(int value) {
    max_ = std::max(0, value);
    progress_ = std::min(progress_, max_);
    update();
}

void TGauge::SetProgress(int value) {
    const int clamped = std::clamp(value, 0, max_);
    if (clamped == progress_)
        return;
    progress_ = clamped;
    update();
}

int TGauge::PercentDone() const {
    return max_ == 0 ? 0 : int(qint64(progress_) * 100 / max_);
}

// No border and nothing white: the disc in the background colour, a thin
// outline in the pie colour so that the circle shows at 0 %, the pie, then the
// percentage over it in the font's colour.
void TGauge::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(fore_, 1));
    p.setBrush(back_);
    p.drawEllipse(circle);
    if (max_ > 0 && progress_ > 0) {
        // Clockwise from twelve o'clock; Qt counts sixteenths of a degree.
        p.setBrush(fore_);
        p.drawPie(circle, 90 * 16, -int(qint64(progress_) * 360 * 16 / max_));
    }
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("%1%").arg(PercentDone()));
}
