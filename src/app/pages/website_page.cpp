#include "app/pages/website_page.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "app/keyboard/tab_loop.h"
#include "app/l10n/localization.h"
#include "app/platform/app_settings.h"
#include "app/widgets/open_link.h"
#include "app/widgets/tab_bar.h"
#include "app/widgets/tab_view.h"
#include "app/widgets/web_picture.h"

namespace {

// How a tab's button names its site.
enum class Label { fixed, wishCounterName, translated };

struct SiteTab {
    const char* titleKey;
    QRgb background;
    // The picture's width for a window H high: H - `less` when `half` is false, else H / 2.
    bool half;
    int less;
    Label label;
    const char* labelText;
    QString AppSettings::*site;
    QString AppSettings::*picture;
    const char* path;  // appended to the site's address
};

const SiteTab kTabs[] = {
    {l10n::key("Suldane Wiki"), 0xFFF44336, false, 100, Label::fixed, "Amber project",
     &AppSettings::wikiSite, &AppSettings::wikiPicture, ""},
    {l10n::key("Wish Counter"), 0xFF2196F3, true, 0, Label::wishCounterName, "",
     &AppSettings::wishCounterSite, &AppSettings::wishCounterPicture, ""},
    {l10n::key("Abyss Statistics"), 0xFF8BC34A, true, 0, Label::translated,
     l10n::key("Akasha Database"), &AppSettings::databaseSite, &AppSettings::databasePicture,
     "/index/"},
};

QString labelOf(const SiteTab& tab, const AppSettings& settings) {
    switch (tab.label) {
        case Label::fixed:
            return QString::fromUtf8(tab.labelText);
        case Label::wishCounterName:
            return settings.wishCounterName;
        case Label::translated:
            return l10n::t(tab.labelText);
    }
    return {};
}

}  // namespace

WebsitePage::WebsitePage(QWidget* parent)
    : Page(l10n::t("Suldane toolbox"), parent), tabBar_(new TabBar), tabView_(new TabView) {
    const AppSettings& settings = appSettings();
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(tabBar_);
    column->addWidget(tabView_, 1);

    for (const SiteTab& tab : kTabs) {
        tabBar_->addTab(l10n::t(tab.titleKey));
        auto* panel = new QWidget;
        panel->setAutoFillBackground(true);
        QPalette colours = panel->palette();
        colours.setColor(QPalette::Window, QColor::fromRgba(tab.background));
        panel->setPalette(colours);
        auto* content = new QVBoxLayout(panel);
        content->setContentsMargins(8, 8, 8, 8);
        content->setSpacing(8);
        content->addStretch(1);

        auto* picture = new WebPicture(QUrl(settings.*tab.picture));
        content->addWidget(picture, 0, Qt::AlignHCenter);
        auto* button = new QPushButton(labelOf(tab, settings));
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral(
            "QPushButton { color: white; font-size: 30px; font-weight: 700; padding: 8px 16px;"
            " background: transparent; border: 1px solid rgba(255, 255, 255, 0.7);"
            " border-radius: 4px; }"
            "QPushButton:hover { background: rgba(255, 255, 255, 0.12); }"
            "QPushButton:pressed { background: rgba(255, 255, 255, 0.24); }"));
        const QUrl address(settings.*tab.site + QString::fromUtf8(tab.path));
        // Handed over as it is: the opener itself refuses anything but a web address.
        connect(button, &QPushButton::clicked, this,
                [this, address] { openLinkOrSay(this, address); });
        content->addWidget(button, 0, Qt::AlignHCenter);
        content->addStretch(1);

        connect(picture, &WebPicture::settled, this, &WebsitePage::fitPictures);
        tabView_->addPage(panel);
        buttons_.append(button);
        pictures_.append(picture);
        addresses_.append(address);
    }
    tabView_->link(tabBar_);
    tabView_->installEventFilter(this);
    setBody(body);
}

int WebsitePage::pictureWidthFor(int tab, int height) {
    const SiteTab& row = kTabs[std::clamp(tab, 0, int(std::size(kTabs)) - 1)];
    return std::max(0, row.half ? height / 2 : height - row.less);
}

void WebsitePage::fitPictures() {
    const int height = window()->height();
    const QSize room = tabView_->size();
    for (int i = 0; i < pictures_.size(); ++i) {
        WebPicture* picture = pictures_[i];
        // The width the window's height asks for, narrowed where the tab has less room, so the
        // picture and its button always show whole.
        int width = pictureWidthFor(i, height);
        width = std::min(width, room.width() - 16);
        const int roomHigh = room.height() - 16 - 8 - buttons_[i]->sizeHint().height();
        if (picture->aspect() > 0 && picture->heightForWidth(width) > roomHigh) {
            width = int(roomHigh / picture->aspect());
        }
        width = std::max(width, 0);
        picture->setPreferredWidth(width);
        picture->setFixedSize(width, picture->heightForWidth(width));
    }
}

bool WebsitePage::eventFilter(QObject* watched, QEvent* event) {
    // The room of the tabs is known once they are resized, after the window.
    if (watched == tabView_ && event->type() == QEvent::Resize) fitPictures();
    return Page::eventFilter(watched, event);
}

void WebsitePage::keyPressEvent(QKeyEvent* event) {
    // As a tab widget: Ctrl+Tab and Ctrl+Shift+Tab turn to the next and the previous tab from
    // wherever the focus is on the page, round from the last tab to the first and back.
    const bool tabKey = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    const int count = tabBar_->count();
    if (!tabKey || !(event->modifiers() & Qt::ControlModifier) || count < 2) {
        Page::keyPressEvent(event);
        return;
    }
    const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
    tabBar_->setCurrentIndex(int(tab_loop::stepRound(tabBar_->currentIndex(), count, !back)));
}
