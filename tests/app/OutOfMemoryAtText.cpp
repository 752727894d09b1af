#include "tests/app/OutOfMemoryAtText.h"

#include <QLabel>
#include <dlfcn.h>
#include <new>

namespace {
QString failing; // the text that memory runs out at
bool armed = false;
int failures = 0;
} // namespace

OutOfMemoryAtText::OutOfMemoryAtText(QString value) {
    failing = std::move(value);
    failures = 0;
    armed = true;
}

OutOfMemoryAtText::~OutOfMemoryAtText() {
    armed = false;
}

int OutOfMemoryAtText::times() const {
    return failures;
}

// Stands in for Qt's own, which it calls unless memory is to run out.
void QLabel::setText(const QString &value) {
    using SetText = void (*)(QLabel *, const QString &);
    static const auto qt =
        reinterpret_cast<SetText>(dlsym(RTLD_NEXT, "_ZN6QLabel7setTextERK7QString"));
    if (armed && value == failing) {
        ++failures;
        throw std::bad_alloc();
    }
    qt(this, value);
}
