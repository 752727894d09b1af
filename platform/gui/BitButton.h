#pragma once
// A push button with a picture beside its caption.

#include <QPushButton>

class TBitBtn : public QPushButton {
  public:
    TBitBtn(const QString &caption, const QPixmap &glyph, QWidget *parent = nullptr);

    // Runs the click handler, as a press of the button does.
    void Click() { click(); }
};

// The green tick on a transparent ground that "Executar" shows, 35 x 35.
QPixmap TickGlyph();
