// A list of change listeners called synchronously, in registration order.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

class ChangeNotifier {
  public:
    using Listener = std::function<void()>;
    using ListenerId = std::uint64_t;

    ChangeNotifier() = default;
    ChangeNotifier(const ChangeNotifier&) = delete;
    ChangeNotifier& operator=(const ChangeNotifier&) = delete;

    // Registers a listener; the id removes it again.
    ListenerId addListener(Listener listener);
    // Unregisters a listener; an unknown id changes nothing. Safe to call from a listener.
    void removeListener(ListenerId id);
    // Calls every listener once, in registration order. Listeners added during the call wait for
    // the next notification; listeners removed during it are not called any more.
    void notifyListeners();
    // How many listeners are registered.
    std::size_t listenerCount() const;

  private:
    struct Entry {
        ListenerId id;
        Listener listener;  // empty once removed during a notification
    };
    // A deque keeps a running listener in place when another one is added during notification.
    std::deque<Entry> entries_;
    ListenerId nextId_ = 1;
    int notifying_ = 0;
    bool removedWhileNotifying_ = false;
};
