/*
 * Sets the Motif hints property on an X11 window so that the window manager draws a title and a
 * border and offers only moving. On a platform other than xcb, without an X connection, or when
 * the atom cannot be interned, it returns without changing anything.
 */
#include "platform/gui/WindowFrame.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <xcb/xcb.h>

namespace {

// _MOTIF_WM_HINTS, as X11 window managers read it: flags, functions,
// decorations, input mode, status.
constexpr uint32_t HintsFunctions = 1 << 0;
constexpr uint32_t HintsDecorations = 1 << 1;
constexpr uint32_t FunctionMove = 1 << 2;
// These are bits of the decorations word; FunctionMove is a bit of the functions word.
constexpr uint32_t DecorationBorder = 1 << 1;
constexpr uint32_t DecorationTitle = 1 << 3;

xcb_atom_t Atom(xcb_connection_t *connection, const char *name) {
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, false, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

} // namespace

void AskForTitleAndBorderOnly(QWidget &window) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const xcb_atom_t hints = Atom(connection, "_MOTIF_WM_HINTS");
    if (hints == XCB_ATOM_NONE)
        return;
    // Five 32-bit words in Motif order. Only the functions and decorations words are flagged as
    // present, so the two trailing zeros are not read.
    const uint32_t values[] = {HintsFunctions | HintsDecorations, FunctionMove,
                               DecorationBorder | DecorationTitle, 0, 0};
    // winId() creates the native window if it has none yet. The property's type is the hints atom
    // itself.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), hints,
                        hints, 32, std::size(values), values);
}
