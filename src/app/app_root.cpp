#include "app/app_root.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

#include "app/application.h"
#include "app/dialogs/import_dialog.h"
#include "app/l10n/localization.h"
#include "app/pages/app_widget_page.h"
#include "app/pages/home_page.h"
#include "app/pages/main_frame.h"
#include "app/panels/artifact_panel.h"
#include "app/panels/attribute_panel.h"
#include "app/panels/breakdown_panel.h"
#include "app/panels/buff_panel.h"
#include "app/panels/character_basic.h"
#include "app/panels/floating_action.h"
#include "app/panels/footer_panel.h"
#include "app/panels/side_panel.h"
#include "app/panels/skill_damage.h"
#include "app/panels/weapon_panel.h"
#include "app/platform/preferences.h"
#include "app/theme/theme_switcher.h"
#include "app/widgets/deferred_work.h"
#include "app/widgets/drawer.h"
#include "app/widgets/page_stack.h"
#include "app/widgets/panel_slot.h"
#include "app/widgets/selectable_label.h"
#include "app/widgets/snack_bar_host.h"
#include "app/widgets/tap_unfocus.h"
#include "core/characters/character_manager.h"

namespace {
// The application's name as the window title shows it.
constexpr char kApplicationTitle[] = "Suldane Damage Calculator & Visualizer";
}  // namespace

QFont applicationFont(const QString& languageCode) {
    QFont font = QApplication::font();
    font.setFamilies({languageCode == QLatin1String("ja") ? QStringLiteral("Noto Sans CJK JP")
                                                          : QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("DejaVu Sans")});
    font.setPixelSize(14);
    return font;
}

AppRoot::AppRoot(QWidget* parent) : QMainWindow(parent) {
    auto& switcher = theme::ThemeSwitcher::instance();
    switcher.setCollection(CharacterManager::getCharacterThemeCollection());
    switcher.restore(preferences(), 0);
    QApplication::setFont(applicationFont(l10n::Localization::instance().languageCode()));

    setWindowTitle(l10n::t("title"));
    setWindowIcon(QIcon(QStringLiteral(":/images/appicon/icon1.png")));
    mainFrame_ = new MainFrame([this] { ImportDialog::open(this); });
    // The frame takes its place in the window before its panels are made, and each panel is
    // made in its slot: a finished tree moved under a new parent has its fonts and palettes
    // resolved again, and its styled parts restyled, widget by widget.
    pages_ = new PageStack(mainFrame_, this);
    setCentralWidget(pages_);
    // Messages stand below the pages, never over a control of theirs.
    SnackBarHost::of(this)->makeRoomInWindow();
    const auto in = [this](MainFrameSlot slot) { return mainFrame_->slotWidget(slot); };
    mainFrame_->setPanel(MainFrameSlot::characterBasic,
                         new CharacterBasic(in(MainFrameSlot::characterBasic)));
    mainFrame_->setPanel(MainFrameSlot::weaponPanel,
                         new WeaponPanel(in(MainFrameSlot::weaponPanel)));
    mainFrame_->setPanel(MainFrameSlot::artifactPanel, new ArtifactPanel);
    auto* attributes = new AttributePanel(in(MainFrameSlot::attributePanel));
    const auto section = [attributes](AttributeSection section) {
        return attributes->section(section);
    };
    attributes->setSection(
        AttributeSection::basic,
        new BreakdownPanel(breakdown::basicAttributePanel(), section(AttributeSection::basic)));
    attributes->setSection(
        AttributeSection::critical,
        new BreakdownPanel(breakdown::criticalPanel(), section(AttributeSection::critical)));
    attributes->setSection(
        AttributeSection::reaction,
        new BreakdownPanel(breakdown::elementMasterPanel(), section(AttributeSection::reaction)));
    attributes->setSection(
        AttributeSection::damagePlus,
        new BreakdownPanel(breakdown::elementDamagePanel(), section(AttributeSection::damagePlus)));
    // The options panel closes the attribute column.
    attributes->setSection(AttributeSection::options,
                           new BuffPanel(section(AttributeSection::options)));
    mainFrame_->setPanel(MainFrameSlot::attributePanel, attributes);
    mainFrame_->setPanel(MainFrameSlot::skillDamage,
                         new SkillDamagePanel(in(MainFrameSlot::skillDamage)));
    const auto import = [frame = mainFrame_] {
        if (frame->importCallback()) frame->importCallback()();
    };
    mainFrame_->setPanel(MainFrameSlot::footer, new FooterPanel(import, in(MainFrameSlot::footer)));
    mainFrame_->setPanel(MainFrameSlot::floatingAction,
                         new FloatingAction(mainFrame_, in(MainFrameSlot::floatingAction)));
    // A tap beside a text field of the page ends typing there.
    releaseTextFocusOnTap(mainFrame_);
    homePage_ = new HomePage(this, pages_);
    // The drawer shows the server's version and notices when it is next built.
    connect(homePage_, &HomePage::serverInfoChanged, mainFrame_, &MainFrame::rebuild);
    // Each opening of the drawer makes a new side panel, which reads the values of that moment
    // and asks again for the character records still unloaded.
    connect(mainFrame_->drawer(), &DrawerHost::openChanged, this, [this](bool open) {
        if (open) mainFrame_->setPanel(MainFrameSlot::drawer, new SidePanel);
    });
    // Links from outside: the home page has already closed everything above itself.
    connect(homePage_, &HomePage::widgetPageRequested, this,
            [this] { pages_->push(new AppWidgetPage); });
    connect(homePage_, &HomePage::importRequested, this, [this](const QString& uid) {
        ImportDialog::session().setPendingUid(uid.toStdString());
        mainFrame_->importCallback()();
    });

    connect(&l10n::Localization::instance(), &l10n::Localization::localeChanged, this,
            &AppRoot::onLocaleChanged);
}

bool AppRoot::event(QEvent* event) {
    // A change that rebuilds panels (a character switch) asks for the window's paint before
    // the layouts of its new widgets, which Qt delivers after it: the panels would be painted
    // where they stood and painted again once laid out.
    // Only for a request the event loop delivers: a widget's repaint() asks at once, from inside
    // its own event handler (every button press), where laying out the whole window and running
    // deferred work, which may delete that very widget, must not happen. Such a paint shows what
    // stands; the loop's next request lays out first.
    if (event->type() == QEvent::UpdateRequest && inOutermostDelivery()) {
        // What widgets deferred out of the layout pass (a box fitting its content to its new
        // width) changes sizes, which lays out again; a few rounds at most, so that work which
        // keeps asking cannot hold the paint back.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (int round = 0; round < 4 && runDeferredWorkNow(); ++round) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
        // Every widget shown since posts the repaint of its box; taken now, those boxes are
        // painted in this pass rather than a second time in the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    }
    return QMainWindow::event(event);
}

void AppRoot::onLocaleChanged() {
    QApplication::setFont(applicationFont(l10n::Localization::instance().languageCode()));
    setWindowTitle(l10n::t("title"));
    mainFrame_->rebuild();
}

StartupErrorView::StartupErrorView(const QString& error, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    auto* label = new SelectableLabel(error, this);
    label->setObjectName(QStringLiteral("errorText"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(label);
    setWindowTitle(QString::fromUtf8(kApplicationTitle));
}

QString StartupErrorView::text() const {
    return findChild<QLabel*>(QStringLiteral("errorText"))->text();
}
