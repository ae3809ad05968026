#include "app/pages/video_page.h"

#include "app/l10n/localization.h"

VideoPage::VideoPage(QWidget* parent) : Page(l10n::t("Recommended Video"), parent) {}
