/*
 * Runs callbacks one after another on the calling thread, while letting them add or remove
 * listeners or notify again. A nesting counter ties the methods together. While it is above zero,
 * removal only blanks an entry, and the outermost notification erases the blanks as it ends.
 */
#include "core/state/change_notifier.h"

#include <algorithm>

ChangeNotifier::ListenerId ChangeNotifier::addListener(Listener listener) {
    const ListenerId id = nextId_++;
    entries_.push_back({id, std::move(listener)});
    return id;
}

void ChangeNotifier::removeListener(ListenerId id) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [id](const Entry& e) { return e.id == id && e.listener; });
    if (it == entries_.end()) return;
    if (notifying_ > 0) {
        // Erasing would shift the entries under the running loop; blank it and compact later.
        it->listener = nullptr;
        removedWhileNotifying_ = true;
    } else {
        entries_.erase(it);
    }
}

void ChangeNotifier::notifyListeners() {
    struct Depth {
        ChangeNotifier& self;
        explicit Depth(ChangeNotifier& n) : self(n) { ++self.notifying_; }
        // Runs even when a listener throws, so the counter cannot stay raised. A nested call takes
        // it from 2 to 1 and keeps the blanks, since the outer loop still relies on its indexes.
        ~Depth() {
            if (--self.notifying_ == 0 && self.removedWhileNotifying_) {
                std::erase_if(self.entries_, [](const Entry& e) { return !e.listener; });
                self.removedWhileNotifying_ = false;
            }
        }
    } depth(*this);
    // Fixed before the loop: with three entries, one added by a listener lands at index 3 and is
    // not reached.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].listener) entries_[i].listener();
    }
}

std::size_t ChangeNotifier::listenerCount() const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [](const Entry& e) { return bool(e.listener); });
}
