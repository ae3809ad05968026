// A text that must never reach a log, a screen or a plain file: the upload token, the widget
// cookie. It has no conversion to QString, so it cannot slip into a message by accident; the one
// place that needs the value asks for it by name.
#pragma once

#include <QString>

class Secret {
  public:
    Secret() = default;
    explicit Secret(QString value) : value_(std::move(value)) {}

    // The value itself, for the request header or the native call that needs it.
    const QString& reveal() const { return value_; }
    bool isEmpty() const { return value_.isEmpty(); }
    // What a log line may say about it: "(set)" or "(not set)".
    QString redacted() const {
        return value_.isEmpty() ? QStringLiteral("(not set)") : QStringLiteral("(set)");
    }

    friend bool operator==(const Secret&, const Secret&) = default;

  private:
    QString value_;
};
