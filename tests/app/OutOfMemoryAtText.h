#pragma once
// While it lives, memory runs out whenever a label is given the given text:
// Qt's QLabel::setText throws std::bad_alloc in place of setting it, as
// laying out the new text would.

#include <QString>

class OutOfMemoryAtText {
  public:
    explicit OutOfMemoryAtText(QString text);
    ~OutOfMemoryAtText();
    OutOfMemoryAtText(const OutOfMemoryAtText &) = delete;
    OutOfMemoryAtText &operator=(const OutOfMemoryAtText &) = delete;

    int times() const; // how many times it ran out so far
};
