#include "app/pages/website_page.h"

#include "app/l10n/localization.h"

WebsitePage::WebsitePage(QWidget* parent) : Page(l10n::t("Suldane toolbox"), parent) {}
