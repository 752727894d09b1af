/*
 * Tests the gauge widget's range clamping and percentage, the pixels it paints at three progress
 * values, the tick glyph, and how the bit button lays out and paints its glyph and caption. Drawn
 * renders a gauge offscreen with fixed colours, and Count, ExpectColours and the colour predicates
 * then inspect that image. Every pixel coordinate in the gauge test therefore assumes the 120 by
 * 120 size and the Face and Pie colours set in Drawn.
 */
#include "platform/gui/BitButton.h"
#include "platform/gui/Gauge.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

const QColor Face(240, 240, 240); // the button face that the window gives the gauge
const QColor Pie(185, 209, 234);  // the pie colour

// The gauge, 120 x 120, coloured as the window colours it, on a button-face ground.
QImage Drawn(int progress) {
    TGauge gauge;
    gauge.resize(120, 120);
    // Both the palette roles and the gauge's own back and fore colours are set, so the ground is
    // Face and the pie is Pie whichever of them the gauge paints from.
    QPalette palette = gauge.palette();
    palette.setColor(QPalette::Window, Face);
    palette.setColor(QPalette::WindowText, Qt::black);
    gauge.setPalette(palette);
    gauge.SetBackColor(Face);
    gauge.SetForeColor(Pie);
    gauge.SetProgress(progress);
    // grab() renders the widget into a pixmap even though it is never shown.
    return gauge.grab().toImage();
}

// The per-channel tolerance of 12 absorbs antialiasing at edges; for example (228, 240, 240) is
// near Face, but (227, 240, 240) is not.
bool Near(const QColor &a, const QColor &b) {
    return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12 &&
           std::abs(a.blue() - b.blue()) <= 12;
}

// QRect's right() and bottom() are inclusive, hence the <=; a rectangle built as {x, y, w, h}
// covers columns x to x+w-1 and rows y to y+h-1, and each matching pixel adds 1 through the bool.
int Count(const QImage &image, const QRect &area, bool (*wanted)(const QColor &)) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += wanted(image.pixelColor(x, y));
    return n;
}

// Every channel must be strictly above 245, so Face at 240 is never counted as white.
bool White(const QColor &c) {
    return c.red() > 245 && c.green() > 245 && c.blue() > 245;
}

// qGray is a weighted luminance; Pie comes to about 204 and Face to 240, so only text-like or
// ring-like pixels fall below 100.
bool Dark(const QColor &c) {
    return qGray(c.rgb()) < 100;
}

struct Point {
    const char *where;
    int x, y;
    QColor expected;
};

void ExpectColours(const QImage &image, std::initializer_list<Point> points) {
    for (const Point &p : points)
        EXPECT_TRUE(Near(image.pixelColor(p.x, p.y), p.expected))
            << p.where << " (" << p.x << ", " << p.y << ") is "
            << image.pixelColor(p.x, p.y).name().toStdString() << ", expected "
            << p.expected.name().toStdString();
}

} // namespace

// With a maximum of 0 both progress and percentage are expected to be 0; 77 of 231 gives 33
// percent; values above the maximum clamp to it and negatives to 0; lowering the maximum below the
// current progress pulls the progress down to it.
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

// No white and no black ring at any progress; the disc is the button face
// inside a thin outline in the pie colour; the pie runs clockwise from twelve.
TEST(Gauge, drawsOnTheButtonFaceWithAThinOutlineAndThePieClockwise) {
    // Points at x or y of 0 and 119 lie on the edge of the circle inscribed in the image; at 50
    // the pie covers only the right half, which is what a clockwise sweep from twelve gives.
    const struct {
        int progress;
        std::initializer_list<Point> points;
    } cases[] = {
        {0,
         {{"inside, above the text", 60, 20, Face},
          {"inside, left", 20, 60, Face},
          {"inside, right", 100, 60, Face},
          {"inside, below the text", 60, 100, Face},
          {"outside, a corner", 2, 2, Face},
          {"outside, the other corner", 117, 117, Face},
          {"outline, top", 60, 0, Pie},
          {"outline, left", 0, 60, Pie},
          {"outline, right", 119, 60, Pie},
          {"outline, bottom", 60, 119, Pie}}},
        {50,
         {{"right half, top", 90, 25, Pie},
          {"right half, bottom", 90, 95, Pie},
          {"left half, top", 30, 25, Face},
          {"left half, bottom", 30, 95, Face},
          {"outside, a corner", 2, 2, Face}}},
        {100, {{"left, top", 30, 25, Pie}, {"right, bottom", 90, 95, Pie}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.progress);
        const QImage image = Drawn(c.progress);
        ExpectColours(image, c.points);
        // Three area checks follow: no white pixel anywhere; no dark pixel in rows 0 to 44, where
        // a dark ring would show; and more than 10 dark pixels in the central box of columns 40 to
        // 79, rows 50 to 69, where the percentage text is expected.
        EXPECT_EQ(Count(image, image.rect(), White), 0);
        EXPECT_EQ(Count(image, {0, 0, 120, 45}, Dark), 0) << "dark above the text: a ring";
        EXPECT_GT(Count(image, {40, 50, 40, 20}, Dark), 10) << "no percentage over the gauge";
    }
}

TEST(Glyph, isATickOnATransparentGround) {
    // The pixel at (20, 15) is where the tick's green stroke is expected, while the two opposite
    // corners must be fully transparent.
    const QImage glyph = TickGlyph().toImage();
    EXPECT_EQ(glyph.size(), QSize(35, 35));
    EXPECT_EQ(qAlpha(glyph.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(glyph.pixel(34, 34)), 0);
    const QColor centre = glyph.pixelColor(20, 15);
    EXPECT_GT(centre.green(), 2 * centre.red());
}

// For each spacing the gap between glyph and caption must equal it exactly (right() is inclusive,
// hence the -1), and the two left and right margins may differ by at most 2 pixels, so the pair is
// centred as one.
TEST(BitButton, glyphAndCaption_areCentredTogetherSpacingApartAndDrawnThere) {
    TBitBtn button(QStringLiteral("Executar"), TickGlyph());
    button.resize(120, 40);
    for (int spacing : {4, 5, 12}) {
        SCOPED_TRACE(spacing);
        button.SetSpacing(spacing);
        const QRect glyph = button.GlyphRect();
        const QRect caption = button.CaptionRect();
        EXPECT_EQ(glyph.size(), QSize(35, 35));
        EXPECT_EQ(caption.left() - glyph.right() - 1, spacing);
        EXPECT_LE(std::abs(glyph.left() - (button.width() - 1 - caption.right())), 2);

        const QImage image = button.grab().toImage();
        const QColor tick = image.pixelColor(glyph.topLeft() + QPoint(20, 15));
        EXPECT_GT(tick.green(), 2 * tick.red()) << "no tick where the glyph goes";
        EXPECT_GT(Count(image, caption, Dark), 20) << "no caption where it goes";
        // The strip starts at glyph.right()+2 and is spacing-2 wide, so it skips one column at
        // each side of the gap for antialiasing; with spacing 4 only 2 columns are checked.
        EXPECT_EQ(
            Count(image, {glyph.right() + 2, caption.top(), spacing - 2, caption.height()}, Dark),
            0)
            << "something drawn between the glyph and the caption";
    }
}
