#include "app/pages/panel_dojo_page.h"

#include "app/l10n/localization.h"

PanelDojoPage::PanelDojoPage(QWidget* parent) : Page(l10n::t("Panel Dojo"), parent) {}
