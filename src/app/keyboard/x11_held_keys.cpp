#include "app/keyboard/x11_held_keys.h"

#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#if SULDANE_HAS_XCB
#include <xcb/xcb.h>
// The extension's header names a member `explicit`, a word of C++.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#endif

namespace x11_held_keys {

namespace {

bool asked = false;

#if SULDANE_HAS_XCB
// Qt's own connection to the server, which reads the program's keys; null off the xcb platform
// (the offscreen one offers the same interface with no connection behind it).
xcb_connection_t* connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Turns detectable auto-repeat on or off for `connection`; true when the server then has it so.
bool reportHeldKeysAsPresses(xcb_connection_t* connection, bool on) {
    const auto freeing = [](void* reply) { std::free(reply); };
    // The extension answers a client only once the client said which version it speaks (Qt did
    // on this connection; saying it again changes nothing).
    std::unique_ptr<xcb_xkb_use_extension_reply_t, decltype(freeing)> use(
        xcb_xkb_use_extension_reply(
            connection,
            xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION),
            nullptr),
        freeing);
    if (!use || !use->supported) return false;
    constexpr uint32_t kFlag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    xcb_generic_error_t* error = nullptr;
    std::unique_ptr<xcb_xkb_per_client_flags_reply_t, decltype(freeing)> flags(
        xcb_xkb_per_client_flags_reply(connection,
                                       xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD,
                                                                kFlag, on ? kFlag : 0, 0, 0, 0),
                                       &error),
        freeing);
    std::unique_ptr<xcb_generic_error_t, decltype(freeing)> failed(error, freeing);
    return flags && !failed && bool(flags->value & kFlag) == on;
}
#endif

}  // namespace

bool install() {
#if SULDANE_HAS_XCB
    if (xcb_connection_t* server = connection()) {
        asked = true;
        return reportHeldKeysAsPresses(server, true);
    }
#endif
    return false;
}

void remove() {
#if SULDANE_HAS_XCB
    if (!asked) return;
    asked = false;
    if (xcb_connection_t* server = connection()) reportHeldKeysAsPresses(server, false);
#endif
}

bool installed() {
    return asked;
}

}  // namespace x11_held_keys
