#include "app/pages/wiki_page.h"

#include "app/l10n/localization.h"

WikiPage::WikiPage(QWidget* parent) : Page(l10n::t("Suldane Wiki"), parent) {}
