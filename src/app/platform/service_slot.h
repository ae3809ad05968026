// The slot behind each replaceable platform service: made on first use, replaced by tests.
#pragma once

#include <QCoreApplication>
#include <memory>
#include <utility>

namespace platform_detail {

template <typename Service>
std::shared_ptr<Service>& slotFor() {
    static std::shared_ptr<Service> service;
    return service;
}

// The service in its slot, made with make() when empty. A service made here is dropped when the
// application object goes away, because Qt-backed services must not outlive it.
template <typename Service, typename Make>
Service& serviceIn(Make make) {
    std::shared_ptr<Service>& slot = slotFor<Service>();
    if (!slot) {
        slot = make();
        static bool registered = false;
        if (!registered && QCoreApplication::instance() != nullptr) {
            registered = true;
            qAddPostRoutine([] { slotFor<Service>().reset(); });
        }
    }
    return *slot;
}

// Puts next into the service's slot and returns what was there.
template <typename Service>
std::shared_ptr<Service> replaceService(std::shared_ptr<Service> next) {
    return std::exchange(slotFor<Service>(), std::move(next));
}

}  // namespace platform_detail
