/*
 * Turns any standard exception into user-facing text: the tool's own message, an out-of-memory
 * note, or the library's text.
 */
#include "platform/Exception.h"

#include <new>

QString MessageOf(const std::exception &e) {
    if (const auto *own = dynamic_cast<const Exception *>(&e))
        return own->Message();
    if (dynamic_cast<const std::bad_alloc *>(&e))
        return QStringLiteral("Out of memory");
    return QStringLiteral("Internal error: %1").arg(QString::fromLocal8Bit(e.what()));
}
