/*
 * Gives four pages their titles, translated at construction: Page receives the finished text, so
 * these constructors don't update it after a language switch.
 */
#include "app/pages/community_pages.h"

#include "app/l10n/localization.h"

PanelDojoPage::PanelDojoPage(QWidget* parent) : Page(l10n::t("Panel Dojo"), parent) {}

VideoPage::VideoPage(QWidget* parent) : Page(l10n::t("Recommended Video"), parent) {}

WebsitePage::WebsitePage(QWidget* parent) : Page(l10n::t("Suldane toolbox"), parent) {}

WikiPage::WikiPage(QWidget* parent) : Page(l10n::t("Suldane Wiki"), parent) {}
