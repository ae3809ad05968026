#include "app/pages/main_frame.h"

#include "core/program.h"

#include <QEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>

#include "app/gestures/custom_gesture_detector.h"
#include "app/l10n/localization.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/app_bar.h"
#include "app/widgets/content_scroll_area.h"
#include "app/widgets/drawer.h"
#include "app/widgets/panel_placeholder.h"
#include "app/widgets/panel_slot.h"
#include "app/widgets/rebuild_on_change.h"
#include "app/widgets/responsive_grid.h"
#include "app/widgets/responsive_grid_layout.h"
#include "app/widgets/snack_bar.h"
#include "app/widgets/snack_bar_host.h"
#include "core/characters/character_manager.h"
#include "core/frame/main_frame_model.h"
#include "core/state/global_state.h"

namespace {

constexpr int kVersionBoxWidth = 120;
constexpr int kVersionBoxHeight = 30;
constexpr int kTitleGap = 10;
// The red of the material palette, for the snack bar that confirms the mode.
const QColor kRed(0xF4, 0x43, 0x36);

// Where each slot sits and what stands in it until its panel arrives: the caption key and the
// placeholder's natural height (0 where the frame fixes the height).
struct SlotInfo {
    const char* name;
    const char* captionKey;
    int placeholderHeight;
};
constexpr std::array<SlotInfo, kMainFrameSlotCount> kSlots{{
    {"characterBasic", l10n::key("Character"), 0},
    {"weaponPanel", l10n::key("Weapon"), 260},
    {"artifactPanel", l10n::key("Artifacts"), 420},
    {"attributePanel", l10n::key("Attributes"), 0},
    {"skillDamage", l10n::key("Damage"), 0},
    {"footer", l10n::key("Share, Paste & Save"), 120},
    {"drawer", l10n::key("Menu"), 0},
    {"floatingAction", nullptr, 0},
}};

std::size_t indexOf(MainFrameSlot slot) {
    return static_cast<std::size_t>(slot);
}

QFont pixelFont(const QFont& base, int pixels, QFont::Weight weight = QFont::Normal) {
    QFont font = base;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

void rebuildIfAble(QWidget* panel) {
    if (!panel) return;
    const QMetaObject* meta = panel->metaObject();
    if (meta->indexOfMethod("rebuild()") >= 0) QMetaObject::invokeMethod(panel, "rebuild");
}

}  // namespace

// The app bar's title row: the application's title, a gap and the white version box, scaled
// down as a whole when the bar is too narrow for it. Where that would shrink a text below a
// readable size, the version box drops to a line of its own under the title.
class MainFrame::Title : public QWidget {
  public:
    explicit Title(QWidget* parent = nullptr) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setTexts(const QString& title, const QString& version) {
        title_ = title;
        version_ = version;
        setAccessibleName(title + QLatin1Char(' ') + version);
        updateGeometry();
        update();
    }
    const QString& title() const { return title_; }
    const QString& version() const { return version_; }

    QSize sizeHint() const override { return {naturalWidth(), AppBar::kHeight}; }

    // The theme's primary, in a shade that reads on the white box.
    QColor versionColor() const {
        QColor color = theme::primary(palette());
        color.setAlpha(255);
        return theme::readableShade(color, Qt::white);
    }

    // How the parts are drawn at the title's width.
    struct Layout {
        bool twoLines = false;
        double scale = 1;  // of the single row
        double titlePixels = 0;
        double versionPixels = 0;
        QStringList titleLines;  // two-line form: the title's lines at titlePixels
        double boxWidth = 0;     // at full scale in the single row
    };

    Layout layoutNow() const {
        Layout layout;
        layout.boxWidth = boxWidth();
        const double natural = naturalWidth();
        layout.scale = natural > width() ? width() / natural : 1.0;
        layout.titlePixels = kTitlePixels * layout.scale;
        layout.versionPixels = versionPixels(layout.boxWidth) * layout.scale;
        if (layout.titlePixels >= kReadablePixels && layout.versionPixels >= kReadablePixels) {
            return layout;
        }
        layout.twoLines = true;
        layout.scale = 1;
        const double boxWidthBelow = std::min<double>(width(), wideBoxWidth());
        layout.versionPixels = versionPixels(boxWidthBelow);
        layout.boxWidth = boxWidthBelow;
        // The largest title size whose lines leave room for the box below them.
        for (int pixels = kTitlePixels; pixels >= kReadablePixels; --pixels) {
            const QStringList lines = wrappedTitle(pixels);
            layout.titlePixels = pixels;
            layout.titleLines = lines;
            if (lines.isEmpty()) continue;
            const int needed =
                int(lines.size()) * QFontMetrics(pixelFont(font(), pixels)).height() + kLineGap +
                kSmallBoxHeight;
            if (needed <= height()) break;
        }
        return layout;
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The title stands on the app bar and takes the bar's own text colour.
        const QColor titleColor = static_cast<const AppBar*>(parentWidget())->foreground();
        const Layout layout = layoutNow();
        if (!layout.twoLines) {
            const double natural = naturalWidth();
            painter.translate((width() - natural * layout.scale) / 2.0, height() / 2.0);
            painter.scale(layout.scale, layout.scale);
            const QFont titleFont = pixelFont(font(), kTitlePixels);
            painter.setFont(titleFont);
            painter.setPen(titleColor);
            const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(title_);
            painter.drawText(QRectF(0, -20, titleWidth, 40), Qt::AlignVCenter | Qt::AlignLeft,
                             title_);
            paintBox(painter, QRectF(titleWidth + kTitleGap, -kVersionBoxHeight / 2.0,
                                     layout.boxWidth, kVersionBoxHeight));
            return;
        }
        const QFont titleFont = pixelFont(font(), int(layout.titlePixels));
        const int lineHeight = QFontMetrics(titleFont).height();
        const int total = int(layout.titleLines.size()) * lineHeight + kLineGap + kSmallBoxHeight;
        double y = (height() - total) / 2.0;
        painter.setFont(titleFont);
        painter.setPen(titleColor);
        for (const QString& line : layout.titleLines) {
            painter.drawText(QRectF(0, y, width(), lineHeight), Qt::AlignCenter, line);
            y += lineHeight;
        }
        paintBox(painter, QRectF((width() - layout.boxWidth) / 2.0, y + kLineGap, layout.boxWidth,
                                 kSmallBoxHeight));
    }

  private:
    static constexpr int kTitlePixels = 22;
    static constexpr int kVersionPixels = 15;
    // No text of the bar is drawn smaller than this.
    static constexpr int kReadablePixels = 11;
    // Room the box leaves around its text.
    static constexpr int kBoxPadding = 12;
    // The box under a title of its own, and the gap above it.
    static constexpr int kSmallBoxHeight = 24;
    static constexpr int kLineGap = 3;

    double versionAdvance() const {
        return QFontMetricsF(pixelFont(font(), kVersionPixels, QFont::Medium))
            .horizontalAdvance(version_);
    }
    // The version text's size in a box `boxWidth` wide: 15, or less to fit.
    double versionPixels(double boxWidth) const {
        const double advance = versionAdvance();
        const double room = boxWidth - kBoxPadding;
        return advance > room ? kVersionPixels * room / advance : kVersionPixels;
    }
    // 120 wide, wider where a long name would shrink the text below the readable size.
    double boxWidth() const {
        const double readable = versionAdvance() * kReadablePixels / kVersionPixels + kBoxPadding;
        return std::max<double>(kVersionBoxWidth, std::ceil(readable));
    }
    // Wide enough for the text at full size.
    double wideBoxWidth() const {
        return std::max<double>(kVersionBoxWidth, std::ceil(versionAdvance() + kBoxPadding));
    }

    // The title broken at word boundaries into lines that fit the width; empty when a word
    // does not fit.
    QStringList wrappedTitle(int pixels) const {
        const QFont font = pixelFont(this->font(), pixels);
        const QFontMetrics metrics(font);
        QStringList lines;
        QString line;
        for (const QString& word : title_.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (metrics.horizontalAdvance(longer) <= width()) {
                line = longer;
                continue;
            }
            if (line.isEmpty()) return {};
            lines << line;
            line = word;
            if (metrics.horizontalAdvance(line) > width()) return {};
        }
        if (!line.isEmpty()) lines << line;
        return lines;
    }

    void paintBox(QPainter& painter, const QRectF& box) const {
        QPainterPath path;
        path.addRoundedRect(box, 10, 10);
        painter.fillPath(path, Qt::white);
        // The version text is scaled down on its own to fit the box.
        const QFont versionFont = pixelFont(font(), kVersionPixels, QFont::Medium);
        const double textWidth = versionAdvance();
        const double room = box.width() - kBoxPadding;
        const double fit = textWidth > room ? room / textWidth : 1.0;
        painter.save();
        painter.translate(box.center());
        painter.scale(fit, fit);
        painter.setFont(versionFont);
        painter.setPen(versionColor());
        painter.drawText(
            QRectF(-textWidth / 2.0, -box.height() / 2.0 / fit, textWidth, box.height() / fit),
            Qt::AlignCenter, version_);
        painter.restore();
    }

    int naturalWidth() const {
        return QFontMetrics(pixelFont(font(), kTitlePixels)).horizontalAdvance(title_) + kTitleGap +
               int(boxWidth());
    }

    QString title_;
    QString version_;
};

// A vertically scrolling column whose height is either fixed from outside or follows its
// content; its content stands centred when there is room.
class MainFrame::BoundedColumn : public ContentScrollArea {
  public:
    explicit BoundedColumn(QWidget* content, QWidget* parent = nullptr)
        : ContentScrollArea(content, parent) {
        viewport()->setAutoFillBackground(false);
        content->setAutoFillBackground(false);
    }

    // Fixes the height; nothing lets the column take its content's height, which the grid then
    // gives it for its width.
    void setBound(std::optional<int> height) {
        if (height == bound_) return;
        bound_ = height;
        if (bound_) {
            setFixedHeight(*bound_);
        } else {
            setMinimumHeight(0);
            setMaximumHeight(QWIDGETSIZE_MAX);
        }
        updateBars();
        updateGeometry();
    }
    std::optional<int> bound() const { return bound_; }

  private:
    std::optional<int> bound_;
};

MainFrame::MainFrame(ImportCallback importCallback, QWidget* parent)
    : QWidget(parent),
      importCallback_(std::move(importCallback)),
      globalState_(program::state()),
      appBar_(new AppBar(this)),
      title_(new Title),
      scroll_(new QScrollArea(this)) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    for (std::size_t i = 0; i < kSlots.size(); ++i) {
        slots_[i] = new PanelSlot(QString::fromLatin1(kSlots[i].name));
        if (kSlots[i].captionKey) {
            slots_[i]->setPlaceholder(
                new PanelPlaceholder(kSlots[i].captionKey, kSlots[i].placeholderHeight));
        }
    }

    appBar_->setTitleWidget(title_);
    appBar_->setMenuButtonVisible(true);

    // The weapon panel above the artifact panel, centred in their column.
    auto* weaponStack = new QWidget;
    auto* stackLayout = new QVBoxLayout(weaponStack);
    stackLayout->setContentsMargins(0, 0, 0, 0);
    stackLayout->setSpacing(0);
    stackLayout->addStretch(1);
    stackLayout->addWidget(slotWidget(MainFrameSlot::weaponPanel));
    stackLayout->addWidget(slotWidget(MainFrameSlot::artifactPanel));
    stackLayout->addStretch(1);
    weaponColumn_ = new BoundedColumn(weaponStack);

    auto* grid = new ResponsiveGrid;
    grid_ = grid->gridLayout();
    const auto& spans = main_frame::columnSpans();
    grid->addColumn(slotWidget(MainFrameSlot::characterBasic), spans[0]);
    grid->addColumn(weaponColumn_, spans[1]);
    grid->addColumn(slotWidget(MainFrameSlot::attributePanel), spans[2]);
    grid->addColumn(slotWidget(MainFrameSlot::skillDamage), spans[3]);
    grid->addColumn(slotWidget(MainFrameSlot::footer), spans[4]);

    gestures_ = new CustomGestureDetectorWidget(
        {std::make_shared<gestures::GestureLine>(gestures::Direction::down),
         std::make_shared<gestures::GestureLine>(gestures::Direction::up)},
        grid);
    connect(gestures_, &CustomGestureDetectorWidget::result, this, &MainFrame::onGestureResult);

    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(gestures_);
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, appBar_,
            [this](int value) { appBar_->setScrolledUnder(value > 0); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(appBar_);
    column->addWidget(scroll_, 1);

    drawer_ = new DrawerHost(this);
    drawer_->setContent(slotWidget(MainFrameSlot::drawer));
    connect(appBar_, &AppBar::menuRequested, drawer_, [this] { drawer_->open(); });

    PanelSlot* floating = slotWidget(MainFrameSlot::floatingAction);
    floating->setParent(this);
    floating->hide();
    connect(floating, &PanelSlot::panelChanged, this, [this] { placeFloatingAction(); });

    global_state::mainFrameKey().attach(this);
    // The version box names the character: it follows every character switch, whoever makes it.
    titleRefresh_ =
        std::make_unique<RebuildOnChange>(this, globalState_, [this] { refreshTitle(); });
    rebuild();
}

MainFrame::~MainFrame() {
    global_state::mainFrameKey().detach(this);
}

PanelSlot* MainFrame::slotWidget(MainFrameSlot slot) const {
    return slots_[indexOf(slot)];
}

QWidget* MainFrame::panel(MainFrameSlot slot) const {
    return slotWidget(slot)->panel();
}

void MainFrame::setPanel(MainFrameSlot slot, QWidget* panel) {
    slotWidget(slot)->setPanel(panel);
    applySizes();
}

QScrollArea* MainFrame::weaponColumn() const {
    return weaponColumn_;
}

int MainFrame::panelHeight() const {
    return int(main_frame::panelHeight(window()->height()));
}

QString MainFrame::titleText() const {
    return title_->title();
}

QString MainFrame::versionText() const {
    return title_->version();
}

MainFrame::TitleLook MainFrame::titleLook() const {
    const Title::Layout layout = title_->layoutNow();
    return {layout.titlePixels, layout.versionPixels, layout.twoLines, title_->versionColor()};
}

void MainFrame::rebuild() {
    titleCharacter_.clear();
    refreshTitle();
    applySizes();
    for (PanelSlot* slot : slots_) rebuildIfAble(slot->panel());
    emit rebuilt();
}

void MainFrame::refreshTitle() {
    // Most build changes leave the character as it is; they cost one comparison here. A language
    // change rebuilds the whole frame, which builds the title anew.
    if (globalState_.currentCharacter() == titleCharacter_) return;
    titleCharacter_ = globalState_.currentCharacter();
    const std::string language = l10n::Localization::instance().languageCode().toStdString();
    std::string name;
    // A character the catalog cannot give (its data failed to load) leaves the name out rather
    // than the whole frame.
    if (const CharacterPtr character =
            CharacterManager::findCharacter(globalState_.currentCharacter())) {
        name = character->getName(language);
    }
    title_->setTexts(l10n::t("title"), QString::fromStdString(main_frame::versionBoxText(name)));
}

void MainFrame::onGestureResult(bool completed) {
    if (!completed) return;
    main_frame::switchOnSpoilerMode();
    SnackBarContent activated = SnackBarContent::untilDismissed(
        [] { return l10n::t("Unreleased Content Mode Activated"); }, kRed);
    activated.about = this;
    SnackBarHost::of(this)->showSnackBar(activated);
    rebuild();
}

void MainFrame::applySizes() {
    const QWidget* top = window();
    const int height = panelHeight();
    // The character basics, attribute and skill damage panels keep H only in windows wider than
    // 1200; in narrower ones they take their content's height. Placeholders keep H either way.
    const bool bound = main_frame::boundToPanelHeight(top->width());
    for (MainFrameSlot slot : {MainFrameSlot::characterBasic, MainFrameSlot::attributePanel,
                               MainFrameSlot::skillDamage}) {
        PanelSlot* panel = slotWidget(slot);
        if (bound || panel->holdsPlaceholder()) {
            panel->setFixedHeight(height);
        } else {
            panel->setMinimumHeight(0);
            panel->setMaximumHeight(QWIDGETSIZE_MAX);
        }
    }
    weaponColumn_->setBound(
        main_frame::boundToPanelHeight(top->width()) ? std::optional<int>(height) : std::nullopt);
    placeFloatingAction();
}

void MainFrame::placeFloatingAction() {
    PanelSlot* floating = slotWidget(MainFrameSlot::floatingAction);
    QWidget* panel = floating->panel();
    floating->setVisible(panel != nullptr);
    constexpr int kMargin = 16;
    const QSize size = panel ? floating->sizeHint() : QSize();
    // Room under the last panel, so that the grid scrolled to its end stands clear of the button,
    // also once a message along the window's bottom lifts it: as much as the strip a message
    // takes there now, or would take in one line.
    const SnackBarHost* host =
        window() != this ? window()->findChild<SnackBarHost*>(QString(), Qt::FindDirectChildrenOnly)
                         : nullptr;
    const int lifted = std::max(SnackBar::kMinHeight, host ? host->room() : 0);
    const int room = panel ? size.height() + 2 * kMargin + lifted : 0;
    QLayout* content = gestures_->layout();
    if (content && content->contentsMargins().bottom() != room) {
        content->setContentsMargins(0, 0, 0, room);
    }
    if (!panel) return;
    // A snack bar along the window's bottom lifts the button above it, as on a phone.
    int lift = 0;
    if (host) {
        if (const SnackBar* bar = host->current()) {
            const int frameBottom = mapTo(window(), QPoint(0, height())).y();
            lift = std::max(0, frameBottom - (window()->height() - bar->height()));
        }
    }
    floating->setGeometry(width() - size.width() - kMargin,
                          height() - size.height() - kMargin - lift, size.width(), size.height());
    // Above the panels, but under the drawer and its scrim: the button must not be pressed
    // while the drawer is open.
    floating->raise();
    if (drawer_) drawer_->raise();
}

void MainFrame::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window is known once the frame is shown: follow its snack bars from then on.
    connect(SnackBarHost::of(this), &SnackBarHost::currentChanged, this,
            &MainFrame::placeFloatingAction, Qt::UniqueConnection);
    connect(SnackBarHost::of(this), &SnackBarHost::roomChanged, this,
            &MainFrame::placeFloatingAction, Qt::UniqueConnection);
    placeFloatingAction();
}

void MainFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applySizes();
}
