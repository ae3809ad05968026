/*
 * Loads the list of recommended videos in two independent requests, one for the number of pages
 * and one for the page the pager shows. Turning the pager or pressing retry leads to fetchPage,
 * which numbers its request; onPage drops outdated answers and otherwise fills the list with cards
 * or a failure. Both kinds of reply go through failureOf before they are parsed, and a parse error
 * joins the same failure path. A failed page takes the list's place, while a failed count or a
 * refused link is told in a snack bar.
 */
#include "app/pages/video_page.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/l10n/localization.h"
#include "app/pages/video_card.h"
#include "app/platform/app_settings.h"
#include "app/platform/http_client.h"
#include "app/platform/request_failure_text.h"
#include "app/widgets/list_grid.h"
#include "app/widgets/list_state.h"
#include "app/widgets/pager.h"
#include "app/widgets/snack_bar_host.h"
#include "core/components/community/video_list.h"
#include "core/logging.h"

namespace {

constexpr int kPagerWidth = 200;
constexpr int kItemWidth = 320;
constexpr int kSpacing = 1;

// Joins the two by plain concatenation and adds no slash, so the setting and the path must supply
// it between them.
QUrl address(const std::string& path) {
    return QUrl(appSettings().contentServer + QString::fromStdString(path));
}

// Why a reply cannot be read as a list, or nothing when it can: no reply at
// all, a body that is not JSON, or a status other than 200. The body is read
// first, but an unwanted status is what the player is told whatever the body.
std::optional<request_failure::Failure> failureOf(const HttpReply& reply, const QString& text) {
    if (reply.status == 0) return transportFailure(reply);
    // With an HTML body, status 500 is reported as answered with 500 and status 200 as unreadable.
    // With a JSON body, 500 is still a failure and only 200 passes.
    if (!nlohmann::json::accept(text.toStdString())) {
        if (reply.status != 200) return request_failure::answered(reply.status, "not JSON");
        return request_failure::unreadable("the reply is not JSON");
    }
    if (reply.status != 200) return request_failure::answered(reply.status, "Failed to load");
    return std::nullopt;
}

}  // namespace

VideoPage::VideoPage(QWidget* parent)
    : Page(l10n::t("Recommended Video"), parent),
      pager_(new Pager(kPagerWidth)),
      list_(new ListState(0)) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(0);
    column->addWidget(pager_, 0, Qt::AlignHCenter);
    // The list takes the rest of the page in every face, not the fixed height of
    // a strip.
    list_->setMinimumHeight(0);
    list_->setMaximumHeight(QWIDGETSIZE_MAX);
    list_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    list_->setRetryText(l10n::t("Retry"));
    column->addWidget(list_, 1);
    setBody(body);

    // Both signals lead to the same slot, which takes no page number and asks the pager instead.
    // They are connected before the first fetch, and a retry does not ask for the page count
    // again.
    connect(pager_, &Pager::pageChanged, this, &VideoPage::fetchPage);
    connect(list_, &ListState::retryRequested, this, &VideoPage::fetchPage);
    fetchpagenum();
    fetchPage();
}

// Depends on onPage placing the grid directly inside a scroll area; any other content, or none,
// makes a cast yield null.
ListGrid* VideoPage::grid() const {
    auto* area = qobject_cast<QScrollArea*>(list_->content());
    return area ? qobject_cast<ListGrid*>(area->widget()) : nullptr;
}

void VideoPage::fetchpagenum() {
    httpClient().get(
        address(videos::pageCountPath()), {},
        [this](const HttpReply& reply) { onPageCount(reply); }, this);
}

void VideoPage::fetchPage() {
    // The lambda keeps its own copy of the number. If page 2 is asked for as request 2 and page 3
    // as request 3 before an answer comes, the reply carrying 2 no longer matches `pageSerial_`
    // and is dropped.
    const int serial = ++pageSerial_;
    list_->showLoading();
    httpClient().get(
        address(videos::pagePath(pager_->page())), {},
        [this, serial](const HttpReply& reply) { onPage(serial, reply); }, this);
}

void VideoPage::onPageCount(const HttpReply& reply) {
    const QString text = jsonReplyText(reply);
    std::optional<request_failure::Failure> failure = failureOf(reply, text);
    if (!failure) {
        try {
            // Text that is valid JSON but not a readable count throws here, which leaves the pager
            // untouched and falls through to the report below.
            pager_->setPageCount(videos::readPageCount(text.toStdString()));
            return;
        } catch (const videos::VideoListError& error) {
            failure = request_failure::unreadable(error.what());
        }
    }
    logging::logger().error("video page count: " + request_failure::logText(*failure));
    // The pager keeps its 1/1, so only the first page can be reached; the user
    // learns why.
    tell([failure = *failure] {
        return l10n::t("The number of video pages could not be loaded: ") + failureText(failure);
    });
}

// A dropped reply changes nothing and emits no pageSettled; a reply to the latest request emits it
// once, whether it succeeds or fails.
void VideoPage::onPage(int serial, const HttpReply& reply) {
    if (serial != pageSerial_) return;  // an answer to an earlier request
    const QString text = jsonReplyText(reply);
    std::optional<request_failure::Failure> failure = failureOf(reply, text);
    if (!failure) {
        try {
            // The whole reply is parsed before any widget is made, so a VideoListError from it
            // leaves no half-filled grid behind.
            const videos::VideoPage page = videos::readVideoPage(text.toStdString());
            auto* grid = new ListGrid(kItemWidth, kSpacing);
            for (const videos::DVideo& video : page.videos) {
                auto* card = new VideoCard(video);
                connect(card, &VideoCard::linkRefused, this, [this](const QString& link) {
                    tell([link] { return l10n::t("Could not launch ") + link; });
                });
                grid->addItem(card);
            }
            auto* area = new QScrollArea;
            area->setFrameShape(QFrame::NoFrame);
            // Lets the grid follow the width of the area, which has no horizontal scroll bar; the
            // area owns the grid from setWidget on.
            area->setWidgetResizable(true);
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            area->setWidget(grid);
            list_->showContent(area);
            // Emitted after the list has been given its content, so that a listener can look up
            // the new grid.
            emit pageSettled();
            return;
        } catch (const videos::VideoListError& error) {
            failure = request_failure::unreadable(error.what());
        }
    }
    logging::logger().error("video page " + std::to_string(pager_->page()) + ": " +
                            request_failure::logText(*failure));
    // Takes the place of the spinner that fetchPage put up.
    list_->showFailure(l10n::t("The videos could not be loaded: ") + failureText(*failure));
    emit pageSettled();
}

void VideoPage::tell(MessageWords message) {
    SnackBarContent content = SnackBarContent::told(std::move(message));
    content.about = this;
    SnackBarHost::of(this)->showSnackBar(content);
}
