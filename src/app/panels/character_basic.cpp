#include "app/panels/character_basic.h"

#include "core/program.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "app/l10n/localization.h"
#include "app/pages/wiki_page.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/card.h"
#include "app/widgets/content_scroll_area.h"
#include "app/widgets/editor_slider.h"
#include "app/widgets/fit_box.h"
#include "app/widgets/glyph_icons.h"
#include "app/widgets/image_component.h"
#include "app/widgets/page_stack.h"
#include "app/widgets/selectable_label.h"
#include "core/components/editor/editor_models.h"
#include "core/state/global_state.h"
#include "core/state/variables.h"
#include "core/util/number_text.h"

namespace {
// The row texts are looked up from the model's keys; listed here so the key check sees them.
[[maybe_unused]] constexpr const char* kRowKeys[] = {
    l10n::key("Lv"), l10n::key("Normal Attack Lv"), l10n::key("Elemental Skill Lv"),
    l10n::key("Elemental Burst Lv"), l10n::key("Constellation")};
// Less of the splash art than this is too small to read; the slot then shows none.
constexpr int kSmallestSplash = 80;
}  // namespace

CharacterBasic::CharacterBasic(QWidget* parent) : CharacterBasic(program::state(), parent) {}

CharacterBasic::CharacterBasic(GlobalState& state, QWidget* parent)
    : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("characterBasic"));
    setAutoFillBackground(true);

    auto* content = new QWidget;
    content->setAttribute(Qt::WA_TranslucentBackground);
    content->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* column = new QVBoxLayout(content);
    column->setAlignment(Qt::AlignHCenter);

    wiki_ = new QPushButton(content);
    wiki_->setObjectName(QStringLiteral("wikiButton"));
    wiki_->setCursor(Qt::PointingHandCursor);
    wiki_->setIcon(glyphIcon(Glyph::list, Qt::white));
    wiki_->setIconSize(QSize(20, 20));
    styleWikiButton();
    column->addWidget(wiki_);
    connect(wiki_, &QPushButton::clicked, this, &CharacterBasic::openWiki);

    // A long name shrinks with its icon rather than being cut at the column's edge.
    auto* nameCard = new QWidget;
    auto* nameRow = new QHBoxLayout(nameCard);
    nameRow->setContentsMargins(0, 0, 0, 0);
    icon_ = new QLabel(nameCard);
    icon_->setScaledContents(true);
    name_ = new SelectableLabel(nameCard);
    name_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont nameFont = name_->font();
    nameFont.setPixelSize(32);
    nameFont.setBold(true);
    name_->setFont(nameFont);
    name_->setStyleSheet(QStringLiteral("color: white;"));
    nameRow->addWidget(icon_);
    nameRow->addWidget(name_);
    column->addWidget(new FitBox(nameCard, FitBox::Fill::centre));
    splashSlot_ = new QWidget(content);
    splashSlot_->setObjectName(QStringLiteral("splashSlot"));
    splashSlot_->setFixedHeight(200);
    (new QVBoxLayout(splashSlot_))->setContentsMargins(0, 0, 0, 0);
    column->addWidget(splashSlot_);

    auto* controls = new Card(content);
    controls->setMinimumHeight(400);
    controls->setStyleSheet(QStringLiteral("background: rgba(255,255,255,200);"));
    const auto rows = editor::characterBasicRows(state_);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        labels_[i] = new SelectableLabel(controls);
        labels_[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        sliders_[i] = new EditorSlider(rows[i].slider, controls);
        controls->contentLayout()->addWidget(labels_[i]);
        controls->contentLayout()->addWidget(sliders_[i]);
        const editor::BasicField field = rows[i].field;
        connect(sliders_[i], &EditorSlider::stopChosen, this,
                [this, field](int stop) { editor::applyBasicStop(state_, field, stop); });
    }
    column->addWidget(controls);
    column->addStretch();
    auto* scroll = new ContentScrollArea(content);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    binding_ = std::make_unique<PanelBinding>(this, state_, global_state::characterBasicKey(),
                                              static_cast<CharacterBasicState*>(this),
                                              [this] { rebuild(); });
}

CharacterBasic::~CharacterBasic() = default;

void CharacterBasic::rebuild() {
    wiki_->setVisible(variables.spoilermode);
    wiki_->setText(l10n::t("Suldane Wiki"));

    const std::string language = l10n::Localization::instance().languageCode().toStdString();
    if (shownCharacter_ != variables.currentcharacter || shownLanguage_ != language) {
        shownCharacter_ = variables.currentcharacter;
        shownLanguage_ = language;
        const editor::CharacterHeader header =
            editor::characterHeader(variables.currentcharacter, language);
        name_->setText(QString::fromStdString(header.name));
        if (header.elementIcon.empty()) {
            icon_->clear();
            icon_->hide();
        } else {
            const QPixmap pixmap =
                ui::getImageSource(QString::fromStdString(header.elementIcon)).assetPixmap();
            icon_->setPixmap(pixmap);
            // The icon stands 100 high at full size; the label scales it with the name card.
            const int width =
                pixmap.isNull() ? 100 : int(std::lround(100.0 * pixmap.width() / pixmap.height()));
            icon_->setFixedSize(width, 100);
            icon_->show();
        }
        delete background_;
        background_ =
            ui::getImageComponent(QString::fromStdString(header.splashImage), splashSlot_);
        // Covering the slot would cut the art's initials and name into fragments.
        background_->setWhole(true, kSmallestSplash);
        background_->setCornerRadius(10);
        // Placed at once where the slot's layout will put it: a place given a turn later would
        // paint the panel a second time.
        background_->setGeometry(splashSlot_->rect());
        splashSlot_->layout()->addWidget(background_);
        background_->show();
    }

    const auto rows = editor::characterBasicRows(state_);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        labels_[i]->setText(l10n::t(rows[i].labelKey) + QStringLiteral(": ") +
                            QString::fromStdString(util::wholeText(rows[i].value)));
        sliders_[i]->showValue(double(rows[i].value));
        sliders_[i]->setToolTip(QString::number(rows[i].value));
    }
}

void CharacterBasic::paintEvent(QPaintEvent*) {
    // The theme's primary colour behind the name; the splash art stands whole below it.
    QColor fill = theme::primary(palette());
    fill.setAlpha(255);
    QPainter painter(this);
    painter.fillRect(rect(), fill);
}

void CharacterBasic::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && wiki_) styleWikiButton();
}

void CharacterBasic::styleWikiButton() {
    // The button stands on the splash art, so it brings its own fill: the content's transparent
    // background would otherwise leave it a dark box with dark text. The fill is the theme's
    // primary in a shade that carries white text.
    QColor fill = theme::primary(palette());
    fill.setAlpha(255);
    fill = theme::readableShade(fill, Qt::white);
    const QString sheet = QStringLiteral(
                              "QPushButton#wikiButton { background: %1; color: white; border: none;"
                              " border-radius: 18px; padding: 8px 18px; font-size: 15px; }"
                              "QPushButton#wikiButton:hover { background: %2; }")
                              .arg(fill.name(), fill.darker(115).name());
    if (wiki_->styleSheet() != sheet) wiki_->setStyleSheet(sheet);
}

void CharacterBasic::openWiki() {
    auto* page = new WikiPage;
    openPage(this, page);
    wikiPage_ = page;
}
