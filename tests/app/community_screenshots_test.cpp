// Screenshots of the community pages, made on request only:
//   SULDANE_PAGE_SCREENSHOTS=<folder> [SULDANE_PAGE_SCREENSHOT_WIDTHS=420,1100,1400]
//   build/tests/app_tests --gtest_filter=CommunityPages.Screenshots
// writes wiki.png, toolbox.png and videos.png at the first width (1400 by default) into the
// folder, and "<page>-<width>.png" for every further width. The videos come from the local
// services server's fixtures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>

#include "app/app_root.h"
#include "app/pages/video_page.h"
#include "app/pages/website_page.h"
#include "app/pages/wiki_page.h"
#include "app/widgets/list_state.h"
#include "app/widgets/tab_view.h"
#include "app/widgets/web_picture.h"
#include "community_test_support.h"
#include "core/characters/character_manager.h"

namespace {

using PageMaker = std::function<std::unique_ptr<QWidget>()>;

// Shows the page at `width` x 900, waits for `ready`, and saves it.
void shoot(const QString& path, int width, const PageMaker& make,
           const std::function<bool(QWidget*)>& ready) {
    // The page is made anew for each shot and destroyed on return, so nothing loaded or laid out
    // at one width carries over to the next.
    std::unique_ptr<QWidget> page = make();
    page->resize(width, 900);
    page->show();
    shell_test::settle();
    // A page that is not ready in time fails the test but is still saved, and the remaining shots
    // still run, because EXPECT does not leave the function.
    EXPECT_TRUE(waitUntil([&] { return ready(page.get()); })) << path.toStdString();
    shell_test::settle();
    // Saving does not create the folder: it must exist already, or save returns false and the shot
    // fails.
    EXPECT_TRUE(page->grab().save(path, "PNG")) << path.toStdString();
}

TEST(CommunityPages, Screenshots) {
    const QString folder = qEnvironmentVariable("SULDANE_PAGE_SCREENSHOTS");
    // The skip leaves the test here, so an ordinary run starts no server and changes no style,
    // font or theme.
    if (folder.isEmpty()) GTEST_SKIP() << "set SULDANE_PAGE_SCREENSHOTS to save them";
    QList<int> widths;
    // "420,1100" gives 420 and 1100. The default stands in only for an unset variable, and toInt
    // turns a part that is not a number into 0.
    for (const QString& w :
         qEnvironmentVariable("SULDANE_PAGE_SCREENSHOT_WIDTHS", QStringLiteral("1400"))
             .split(',')) {
        widths.append(w.toInt());
    }
    // The server and its settings must be in place before a page is made; shoot destroys each page
    // before it returns, so none outlives them.
    community_test::Services services;
    shell_test::ensureCatalogs();
    shell_test::RestoreLook look;
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setFont(applicationFont(QStringLiteral("en")));
    auto& themes = theme::ThemeSwitcher::instance();
    themes.setCollection(CharacterManager::getCharacterThemeCollection());
    // Set before the theme is chosen, so that no shot catches the colours halfway through a
    // change.
    themes.setAnimationDuration(0);
    themes.setTheme(CharacterManager::getCharacter("10000037")->order);

    // Ready means that nothing is loading any more, so a picture that failed does not hold up the
    // shot. The video list is asked first: while it loads there may be no pictures yet, and the
    // loop below would pass with nothing to check.
    const auto allPictures = [](QWidget* page) {
        if (auto* videos = qobject_cast<VideoPage*>(page)) {
            if (videos->listState()->face() == ListState::Face::loading) return false;
        }
        for (const WebPicture* picture : page->findChildren<WebPicture*>()) {
            if (picture->state() == WebPictureState::loading) return false;
        }
        return true;
    };
    const std::vector<std::pair<QString, PageMaker>> pages{
        {QStringLiteral("wiki"), [] { return std::make_unique<WikiPage>(); }},
        {QStringLiteral("toolbox"), [] { return std::make_unique<WebsitePage>(); }},
        {QStringLiteral("videos"), [] { return std::make_unique<VideoPage>(); }},
    };
    for (const auto& [name, make] : pages) {
        for (int i = 0; i < widths.size(); ++i) {
            // With widths 420 and 1100, the wiki page gives wiki.png at index 0 and wiki-1100.png
            // at index 1.
            const QString file = i == 0 ? name + QStringLiteral(".png")
                                        : QStringLiteral("%1-%2.png").arg(name).arg(widths[i]);
            shoot(QDir(folder).filePath(file), widths[i], make, allPictures);
        }
    }
}

}  // namespace
