#include "app_root.h"

#include <QApplication>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "characters/character_manager.h"
#include "components/main_frame.h"
#include "l10n/localization.h"
#include "platform/preferences.h"
#include "theme/theme_switcher.h"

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

AppRoot::AppRoot(QWidget* parent) : QMainWindow(parent), pages_(new QStackedWidget(this)) {
    auto& switcher = theme::ThemeSwitcher::instance();
    switcher.setCollection(CharacterManager::getCharacterThemeCollection());
    switcher.restore(preferences(), 0);
    QApplication::setFont(applicationFont(l10n::Localization::instance().languageCode()));

    setWindowTitle(QString::fromUtf8(kApplicationTitle));
    // The home page supplies the import dialog once it exists; until then the frame has none.
    mainFrame_ = new MainFrame(MainFrame::ImportCallback{});
    pages_->addWidget(mainFrame_);
    setCentralWidget(pages_);

    connect(&l10n::Localization::instance(), &l10n::Localization::localeChanged, this,
            &AppRoot::onLocaleChanged);
}

void AppRoot::onLocaleChanged() {
    QApplication::setFont(applicationFont(l10n::Localization::instance().languageCode()));
    mainFrame_->rebuild();
}

StartupErrorView::StartupErrorView(const QString& error, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    auto* label = new QLabel(error, this);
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
