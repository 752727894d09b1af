#include "platform/gui/BitButton.h"
#include "platform/gui/Gauge.h"

#include <gtest/gtest.h>

TEST(Gauge, progressStaysWithinItsRangeAndShowsAPercentage) {
    TGauge gauge;
    gauge.SetMaxValue(0);
    gauge.SetProgress(5);
    EXPECT_EQ(gauge.Progress(), 0);
    EXPECT_EQ(gauge.PercentDone(), 0);

    gauge.SetMaxValue(231);
    gauge.SetProgress(77);
    EXPECT_EQ(gauge.PercentDone(), 33);
    gauge.SetProgress(300);
    EXPECT_EQ(gauge.Progress(), 231);
    EXPECT_EQ(gauge.PercentDone(), 100);
    gauge.SetProgress(-1);
    EXPECT_EQ(gauge.Progress(), 0);

    gauge.SetProgress(100);
    gauge.SetMaxValue(50);
    EXPECT_EQ(gauge.Progress(), 50);
}

TEST(Glyph, isATickOnATransparentGround) {
    const QImage glyph = TickGlyph().toImage();
    EXPECT_EQ(glyph.size(), QSize(35, 35));
    EXPECT_EQ(qAlpha(glyph.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(glyph.pixel(34, 34)), 0);
    const QColor centre = glyph.pixelColor(20, 15);
    EXPECT_GT(centre.green(), 2 * centre.red());
}
