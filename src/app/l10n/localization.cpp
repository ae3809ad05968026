/*
 * Keeps one Translator, which holds the current language with English under it, and answers text
 * lookups from it. init picks the start language and setLocale changes it; both go through load,
 * which builds the new translator apart, so the members are replaced only after the files it needs
 * have been read. setLocale then emits localeChanged, while init emits nothing. The free functions
 * t and translated end in Localization::lookup on the single instance.
 */
#include "app/l10n/localization.h"

#include <QLocale>
#include <algorithm>
#include <exception>

#include "app/platform/preferences.h"
#include "core/logging.h"
#include "core/util/util.h"

namespace l10n {

Localization& Localization::instance() {
    static Localization service;
    return service;
}

// path names the file being read at each moment, so the error text tells which of the two failed.
// translator is assigned last, so a failure leaves the caller's object as it was.
std::optional<QString> Localization::load(const Locale& locale, Translator& translator) {
    std::string path;
    try {
        path = translationFilePath(fallbackLocale());
        TranslationTable english = TranslationTable::fromJson(util::loadLibJsonString(path));
        path = translationFilePath(locale);
        // For English itself the table already read is copied instead of reading the file a second
        // time.
        TranslationTable current = locale == fallbackLocale()
                                       ? english
                                       : TranslationTable::fromJson(util::loadLibJsonString(path));
        translator = Translator(locale, std::move(current), std::move(english));
        return std::nullopt;
    } catch (const std::exception& error) {
        return QStringLiteral("Unable to read the translations \"%1\": %2")
            .arg(QString::fromStdString(path), QString::fromUtf8(error.what()));
    }
}

std::optional<QString> Localization::init(Preferences& preferences, const QLocale& deviceLocale) {
    std::optional<Locale> remembered;
    if (const auto stored = preferences.getString(kLocalePreferenceKey)) {
        remembered = Locale::parse(stored->toStdString());
    }
    const Locale device = Locale::parse(deviceLocale.name().toStdString());
    // startIn_ wins over both others: with it set, a remembered "ja" is read but not used.
    const Locale start = startIn_ ? *startIn_ : chooseStartLocale(remembered, device);
    Translator translator;
    if (auto error = load(start, translator)) {
        logging::logger().error(error->toStdString());
        return error;
    }
    translator_ = std::move(translator);
    preferences_ = &preferences;
    initialized_ = true;
    missing_.clear();
    return std::nullopt;
}

bool Localization::setLocale(const Locale& locale) {
    const auto& supported = supportedLocales();
    if (std::find(supported.begin(), supported.end(), locale) == supported.end()) return false;
    // Choosing the language already shown changes nothing, so nothing is redrawn either.
    if (initialized_ && locale == translator_.locale()) return true;
    Translator translator;
    if (auto error = load(locale, translator)) {
        logging::logger().error(error->toStdString());
        return false;
    }
    translator_ = std::move(translator);
    initialized_ = true;
    // Before init there are no preferences to write to. A failed write is only logged: the
    // language has changed for this run, so it is still announced and the result is true.
    if (preferences_ &&
        !preferences_->setString(kLocalePreferenceKey, QString::fromStdString(locale.name()))) {
        logging::logger().error("could not remember the language " + locale.name());
    }
    emit localeChanged();
    return true;
}

QString Localization::languageCode() const {
    if (!initialized_) return {};
    return QString::fromStdString(util::getLanguageCode(locale().language));
}

QString Localization::lookup(std::string_view key) const {
    // Keys are noted only after init, since before it no English is loaded to compare them with.
    if (initialized_ && !translator_.fallbackHas(key)) {
        missing_.insert(QString::fromUtf8(key.data(), qsizetype(key.size())));
    }
    return QString::fromStdString(translator_.lookup(key));
}

void Localization::resetForTests() {
    translator_ = Translator();
    startIn_.reset();
    preferences_ = nullptr;
    initialized_ = false;
    missing_.clear();
}

QString t(std::string_view key) {
    return Localization::instance().lookup(key);
}

QString t(const QString& key) {
    // lookup reads these bytes through a view, so the array has to live until it returns.
    const QByteArray utf8 = key.toUtf8();
    return Localization::instance().lookup(std::string_view(utf8.constData(), utf8.size()));
}

std::string translated(const std::string& key) {
    return Localization::instance().lookup(key).toStdString();
}

}  // namespace l10n
