// The text of an input field, shared between the field's widget and the code that fills it.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TextController {
  public:
    using Listener = std::function<void(const std::string&)>;

    explicit TextController(std::string initial = "") : text_(std::move(initial)) {}
    TextController(const TextController&) = delete;
    TextController& operator=(const TextController&) = delete;

    const std::string& text() const { return text_; }
    // Replaces the text and tells every listener. Listeners only show the text (the field's
    // widget); the user's edits reach the build through the field's own handler, so that filling
    // the fields from a build record does not run the calculation once per field.
    void setText(std::string text) {
        text_ = std::move(text);
        for (const Listener& listener : listeners_) listener(text_);
    }
    // Registers a listener for replaced text.
    void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }

  private:
    std::string text_;
    std::vector<Listener> listeners_;
};
