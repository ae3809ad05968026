#include "app/keyboard/x11_held_keys.h"

#if SULDANE_HAS_XCB
#include <xcb/xcb.h>
// The extension's header names a member `explicit`, a word of C++.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#endif

#include "app/platform/x11_connection.h"

namespace x11_held_keys {

namespace {

bool asked = false;

#if SULDANE_HAS_XCB
// Turns detectable auto-repeat on or off for `connection`; true when the server then has it so.
bool reportHeldKeysAsPresses(xcb_connection_t* connection, bool on) {
    using x11_connection::Owned;
    // The extension answers a client only once the client said which version it speaks (Qt did
    // on this connection; saying it again changes nothing).
    const Owned<xcb_xkb_use_extension_reply_t> use(xcb_xkb_use_extension_reply(
        connection, xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION),
        nullptr));
    if (!use || !use->supported) return false;
    constexpr uint32_t kFlag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    xcb_generic_error_t* error = nullptr;
    const Owned<xcb_xkb_per_client_flags_reply_t> flags(
        xcb_xkb_per_client_flags_reply(connection,
                                       xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD,
                                                                kFlag, on ? kFlag : 0, 0, 0, 0),
                                       &error));
    const Owned<xcb_generic_error_t> failed(error);
    return flags && !failed && bool(flags->value & kFlag) == on;
}
#endif

}  // namespace

bool install() {
#if SULDANE_HAS_XCB
    if (xcb_connection_t* server = x11_connection::current()) {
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
    if (xcb_connection_t* server = x11_connection::current())
        reportHeldKeysAsPresses(server, false);
#endif
}

bool installed() {
    return asked;
}

}  // namespace x11_held_keys
