// The localization service: the current language, text lookups with the English fallback, and
// the language choice remembered in the preferences. Every text the program shows goes through
// l10n::t.
#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "core/l10n/translations.h"

class Preferences;
class QLocale;

namespace l10n {

// The preferences entry that holds the chosen language, as "zh_CN".
inline constexpr char kLocalePreferenceKey[] = "locale";

class Localization : public QObject {
    Q_OBJECT
  public:
    // The program's one service; lookups before init() give the key itself.
    static Localization& instance();

    // Starts in the remembered language, else the device's, else English (with English under
    // it). Returns the error text when a needed translation file cannot be read; the service
    // then stays as it was and the program shows that text instead of itself.
    std::optional<QString> init(Preferences& preferences, const QLocale& deviceLocale);

    // Makes init() start in `locale` whatever is remembered or the device says (pictures of the
    // program in one language); nothing is remembered by it.
    void startIn(const Locale& locale) { startIn_ = locale; }

    // Switches to a supported locale, remembers it and announces it; the current locale changes
    // nothing. False, with nothing changed, for an unsupported locale or an unreadable file.
    bool setLocale(const Locale& locale);

    bool initialized() const { return initialized_; }
    const Locale& locale() const { return translator_.locale(); }
    // The current language code ("en", "zh" or "ja"), "" before init.
    QString languageCode() const;

    // The current language's text, else English, else the key.
    QString lookup(std::string_view key) const;

    // Keys looked up since init() that English lacks; a complete English file leaves it empty.
    const QSet<QString>& keysMissingFromEnglish() const { return missing_; }

    // Forgets the language and the preferences; lookups give keys again.
    void resetForTests();

  signals:
    // The language changed: every shown text must be looked up again.
    void localeChanged();

  private:
    // The translator of `locale`, or the error text when a file cannot be read.
    static std::optional<QString> load(const Locale& locale, Translator& translator);

    Translator translator_;
    std::optional<Locale> startIn_;
    Preferences* preferences_ = nullptr;
    bool initialized_ = false;
    mutable QSet<QString> missing_;
};

// The text shown for `key` in the current language.
QString t(std::string_view key);
inline QString t(const char* key) {
    return t(std::string_view(key));
}
QString t(const QString& key);
// The text of `key` as UTF-8, for the core's texts made of translatable pieces.
std::string translated(const std::string& key);

// Marks a literal as a translation key that is looked up later (for example a panel's caption
// kept until the language changes), so that the check for keys missing from English finds it.
constexpr const char* key(const char* literal) {
    return literal;
}

}  // namespace l10n
