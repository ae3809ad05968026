// The program's own connection to the X server: the one the toolkit reads the program's events
// from, which the program also uses to ask the server what the toolkit does not tell.
#pragma once

#include <cstdlib>
#include <memory>

struct xcb_connection_t;

namespace x11_connection {

// The toolkit's connection on the xcb platform; null on any other (the offscreen one offers the
// same interface with no connection behind it) and in a build without the X server's libraries.
xcb_connection_t* current();

// While it lasts, current() answers `connection` whatever the platform: the tests put the
// program's questions to the X server through a connection of their own.
class StandIn {
  public:
    explicit StandIn(xcb_connection_t* connection);
    ~StandIn();
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

  private:
    xcb_connection_t* before_;
};

// Frees what the X library hands over (replies and errors, allocated with malloc).
struct Free {
    void operator()(void* allocated) const { std::free(allocated); }
};
// A reply or error of the X library, freed as it goes.
template <typename Reply>
using Owned = std::unique_ptr<Reply, Free>;

}  // namespace x11_connection
