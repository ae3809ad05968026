// Widgets a panel's new layout may take again from its last one, so that it changes the texts
// and sizes of widgets already built, styled and shown rather than building them anew.
#pragma once

#include <QtAlgorithms>
#include <algorithm>
#include <utility>
#include <vector>

// Spares in the order the last layout placed them; what the new layout leaves is deleted with
// the pile.
template <typename Widget>
class SparePile {
  public:
    SparePile() = default;
    explicit SparePile(std::vector<Widget*> widgets) : widgets_(std::move(widgets)) {}
    SparePile(const SparePile&) = delete;
    SparePile& operator=(const SparePile&) = delete;
    ~SparePile() { qDeleteAll(widgets_); }

    void add(Widget* widget) { widgets_.push_back(widget); }

    // The first spare that `fits` accepts, taken out of the pile, or null.
    template <typename Fits>
    Widget* takeFirst(Fits fits) {
        const auto found = std::find_if(widgets_.begin(), widgets_.end(), fits);
        if (found == widgets_.end()) return nullptr;
        Widget* taken = *found;
        widgets_.erase(found);
        return taken;
    }
    // The first spare, taken out of the pile, or null.
    Widget* take() {
        return takeFirst([](const Widget*) { return true; });
    }

  private:
    std::vector<Widget*> widgets_;
};
