/*
 * Picks the X connection to ask: the latest StandIn's if it holds one, otherwise the toolkit's on
 * the xcb platform, otherwise null.
 */
#include "app/platform/x11_connection.h"

#include <QGuiApplication>
#if SULDANE_HAS_XCB
#include <xcb/xcb.h>
#endif

namespace x11_connection {

namespace {

xcb_connection_t* standingIn = nullptr;

}  // namespace

xcb_connection_t* current() {
    if (standingIn) return standingIn;
#if SULDANE_HAS_XCB
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
#else
    return nullptr;
#endif
}

// Remembers the connection it covers for the destructor to put back, so nested ones must end in
// reverse order.
StandIn::StandIn(xcb_connection_t* connection) : before_(standingIn) {
    standingIn = connection;
}

StandIn::~StandIn() {
    standingIn = before_;
}

}  // namespace x11_connection
