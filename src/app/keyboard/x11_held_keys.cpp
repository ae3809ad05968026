#include "app/keyboard/x11_held_keys.h"

#if SULDANE_HAS_XCB
#include <xcb/xcb.h>
// The extension's header names a member `explicit`, a word of C++.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#endif

#include <string>

#include "app/platform/x11_connection.h"
#include "core/logging.h"

namespace x11_held_keys {

namespace {

// install ran, and remove has not run since.
bool asked = false;
// The server reports held keys to this program as presses.
bool presses = false;

#if SULDANE_HAS_XCB
// Whether the server offers the keyboard extension. The X library keeps the answer for the
// connection: the toolkit asked as it started, so this waits for the server no more.
bool hasExtension(xcb_connection_t* connection) {
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_xkb_id);
    return extension && extension->present;
}

// Turns detectable auto-repeat on or off for `connection`, which has the extension; true when
// the server then has it so.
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

// Says once in the program's life why held keys come as release and press pairs: a session on
// such a server would otherwise say it at every start of the rules.
void tellPairsOnce(const std::string& why) {
    static bool told = false;
    if (told) return;
    told = true;
    logging::logger().info("held keys: " + why +
                           "; a held key comes as releases and presses, as the toolkit reads them");
}
#endif

}  // namespace

bool install() {
#if SULDANE_HAS_XCB
    if (asked) return presses;
    xcb_connection_t* server = x11_connection::current();
    if (!server) return false;
    asked = true;
    if (!hasExtension(server)) {
        tellPairsOnce("the X server has no keyboard extension");
        return false;
    }
    presses = reportHeldKeysAsPresses(server, true);
    if (!presses) tellPairsOnce("the X server refused to report them as presses");
    return presses;
#else
    return false;
#endif
}

void remove() {
#if SULDANE_HAS_XCB
    if (!asked) return;
    asked = false;
    if (!presses) return;
    presses = false;
    if (xcb_connection_t* server = x11_connection::current())
        reportHeldKeysAsPresses(server, false);
#endif
}

bool installed() {
    return presses;
}

}  // namespace x11_held_keys
