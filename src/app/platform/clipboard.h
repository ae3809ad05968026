// Text on the system clipboard: build records are pasted from it and share links copied to it.
#pragma once

#include <QString>
#include <memory>
#include <optional>

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // The clipboard's text, or nothing when it holds no text.
    virtual std::optional<QString> text() const = 0;
    // Puts the text on the clipboard; true once it is there.
    virtual bool setText(const QString& text) = 0;
};

// The clipboard of the window system, through QGuiApplication::clipboard().
class SystemClipboard : public Clipboard {
  public:
    std::optional<QString> text() const override;
    bool setText(const QString& text) override;
};

// The program's clipboard; the system one on first use.
Clipboard& clipboard();
// Replaces the program's clipboard (tests); returns the previous one.
std::shared_ptr<Clipboard> setClipboard(std::shared_ptr<Clipboard> replacement);
