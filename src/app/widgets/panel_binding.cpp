/*
 * Wires one rebuild callback to build changes and language changes, then runs it once so the panel
 * starts filled; destruction undoes the wiring.
 */
#include "app/widgets/panel_binding.h"

#include "app/l10n/localization.h"

void PanelBinding::bind(QObject* owner, GlobalState& build, std::function<void()> rebuild,
                        std::function<void()> onLanguageChange) {
    // Copied, not moved, since it is used again below.
    rebuilds_ = std::make_unique<RebuildOnChange>(owner, build, rebuild);
    languageChange_ =
        QObject::connect(&l10n::Localization::instance(), &l10n::Localization::localeChanged, owner,
                         onLanguageChange ? std::move(onLanguageChange) : rebuild);
    rebuild();
}

PanelBinding::PanelBinding(QObject* owner, GlobalState& build, std::function<void()> rebuild,
                           std::function<void()> onLanguageChange) {
    bind(owner, build, std::move(rebuild), std::move(onLanguageChange));
}

PanelBinding::~PanelBinding() {
    QObject::disconnect(languageChange_);
    // Empty for a panel bound without a key.
    if (detach_) detach_();
}
