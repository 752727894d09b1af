#pragma once
// A push button with a picture beside its caption: glyph and caption centred
// together, Spacing pixels apart.

#include <QPushButton>

class TBitBtn : public QPushButton {
  public:
    TBitBtn(const QString &caption, const QPixmap &glyph, QWidget *parent = nullptr);

    // Runs the click handler, as a press of the button does.
    void Click() { click(); }

    int Spacing() const { return spacing_; }
    void SetSpacing(int pixels);

    // Where the glyph and the caption are drawn, in the button's coordinates.
    QRect GlyphRect() const;
    QRect CaptionRect() const;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QRect ContentsRect() const;

    int spacing_ = 4;
};

// The green tick on a transparent ground that "Executar" shows, 35 x 35.
QPixmap TickGlyph();
