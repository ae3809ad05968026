/*
 * Lays out one video record as a column inside a raised card, and routes both of its buttons
 * through a single check before a link leaves the program. The two helpers build the labels and
 * buttons alike, so the constructor only picks sizes, colours and order. A click reads its link
 * from the card's own copy of the record and passes it to openLink, which either hands it on for
 * opening or logs it and emits linkRefused.
 */
#include "app/pages/video_card.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/l10n/localization.h"
#include "app/platform/url_opener.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/card.h"
#include "app/widgets/glyph_icons.h"
#include "app/widgets/open_link.h"
#include "app/widgets/selectable_label.h"
#include "app/widgets/web_picture.h"
#include "core/logging.h"

namespace {

// A `pixelSize` of 0 keeps the label's own font size and an invalid `colour` keeps its palette
// colour; the title uses both defaults. Plain text format makes markup in the server's text show
// as typed instead of being rendered.
QLabel* selectableText(const std::string& text, int pixelSize, const QColor& colour) {
    auto* label = new SelectableLabel(QString::fromStdString(text));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setCursor(Qt::IBeamCursor);
    if (pixelSize > 0) {
        QFont font = label->font();
        font.setPixelSize(pixelSize);
        label->setFont(font);
    }
    if (colour.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
    return label;
}

// Translates `key` once, when the button is made. The button stretches across the card, while its
// height stays at its size hint, at least 40.
QPushButton* linkButton(Glyph glyph, const char* key) {
    auto* button = new QPushButton(glyphIcon(glyph, Qt::white), l10n::t(key));
    button->setIconSize(QSize(24, 24));
    button->setMinimumHeight(40);
    button->setCursor(Qt::PointingHandCursor);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

}  // namespace

VideoCard::VideoCard(const videos::DVideo& video, QWidget* parent)
    : QWidget(parent),
      video_(video),
      cover_(new WebPicture(QUrl(QString::fromStdString(video.videoimagelink)))),
      title_(selectableText(video.title, 0, QColor())),
      user_(selectableText(video.user, 15, QColor(0xFF9E9E9E))),
      description_(selectableText(video.description, 15, QColor())),
      openVideo_(linkButton(Glyph::videoCollection, "Open Video")),
      openBuild_(linkButton(Glyph::settingsApplications, "Open Build")) {
    auto* outer = new QVBoxLayout(this);
    // The card's own margin holds its shadow; together they make the 10 around each card.
    outer->setContentsMargins(10 - Card::kMargin, 10 - Card::kMargin, 10 - Card::kMargin,
                              10 - Card::kMargin);
    auto* card = new Card;
    card->setElevation(3);
    card->setRadius(10);
    card->setPadding(8);
    outer->addWidget(card);

    // The hover and pressed shades derive from the theme's primary colour as it is now: 110 gives
    // one 10% brighter, 115 one slightly darker.
    const QColor primary = theme::primary(palette());
    const QString buttonStyle =
        QStringLiteral(
            "QPushButton { background: %1; color: white; border: none;"
            " border-radius: 4px; padding: 0 16px; font-weight: 500; }"
            "QPushButton:hover { background: %2; }"
            "QPushButton:pressed { background: %3; }")
            .arg(primary.name(), primary.lighter(110).name(), primary.darker(115).name());
    openVideo_->setStyleSheet(buttonStyle);
    openBuild_->setStyleSheet(buttonStyle);

    QVBoxLayout* column = card->contentLayout();
    column->setSpacing(0);
    column->addWidget(cover_);
    column->addWidget(title_);
    column->addWidget(user_);
    column->addSpacing(10);
    column->addWidget(openVideo_);
    column->addSpacing(10);
    column->addWidget(description_);
    column->addSpacing(10);
    column->addWidget(openBuild_);

    // Both lambdas read the member `video_`, because the constructor's `video` reference may no
    // longer be valid when a click comes.
    connect(openVideo_, &QPushButton::clicked, this, [this] { openLink(video_.videolink); });
    connect(openBuild_, &QPushButton::clicked, this, [this] { openLink(video_.buildlink); });
}

void VideoCard::openLink(const std::string& link) {
    const QString text = QString::fromStdString(link);
    const QUrl url(text);
    // The links come from the server: only web addresses go to the browser.
    if (!urlOpener().canOpen(url)) {
        logging::logger().error("Could not launch " + link);
        // Passes on the text as received, not the parsed address, so the user sees what the record
        // held.
        emit linkRefused(text);
        return;
    }
    openLinkOrSay(this, url);
}
