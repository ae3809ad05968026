// The Panel Dojo page, which the drawer opens over the main frame: the verified builds and
// everybody's builds from the content server, page by page, and the builds saved on this device,
// all under one character filter. A card copies its build record for pasting in the editor or
// opens its share link; a saved build can also be deleted. The page never touches the build
// being edited.
#pragma once

#include <QList>
#include <QPointer>
#include <array>

#include "app/widgets/page.h"
#include "app/widgets/snack_bar.h"
#include "core/components/community/shared_builds.h"

class BuildCard;
class ListState;
class Pager;
class QComboBox;
class QLabel;
class QVBoxLayout;
struct HttpReply;

class PanelDojoPage : public Page {
    Q_OBJECT
  public:
    // Heights of the two rows of shared builds and of the saved builds' strip.
    static constexpr int kVerifiedHeight = 650;
    static constexpr int kEverybodyHeight = 515;
    static constexpr int kSavedHeight = 515;
    static constexpr int kPagerWidth = 320;

    // The page under the title "Panel Dojo", translated; both lists start loading page 1 of
    // every character and the saved builds are read.
    explicit PanelDojoPage(QWidget* parent = nullptr);

    // The character filter: "ALL" or a character id.
    const QString& selectedCharacter() const { return selectedCharacter_; }
    // Chooses a filter value, as the drop-down does: both lists go back to page 1 and are
    // fetched again, and the saved builds are read again.
    void selectCharacter(const QString& value);

    QComboBox* filter() const { return filter_; }
    Pager* pager(community::BuildList list) const;
    ListState* list(community::BuildList list) const;
    // The cards a list shows now, left to right (none while it loads or failed).
    QList<BuildCard*> cards(community::BuildList list) const;

    // The saved builds' section; it has no height when nothing is saved.
    QWidget* savedSection() const { return savedSection_; }
    // The saved builds' cards made now, left to right, placeholders of unreadable entries
    // included: those in view and one on each side (a long list is read a few entries a turn).
    QList<BuildCard*> savedCards() const;
    // The section's message about saved builds it cannot show; hidden when there is none.
    QLabel* savedMessage() const { return savedMessage_; }
    // Reads the saved builds again and rebuilds their section.
    void refreshSaved();

  protected:
    bool focusNextPrevChild(bool next) override;

  private:
    struct ListSlot {
        ListState* state = nullptr;
        Pager* pager = nullptr;
        // Numbers each request; a reply answers only when it is the latest of its list.
        int latestRequest = 0;
    };

    ListSlot& slot(community::BuildList list);
    const ListSlot& slot(community::BuildList list) const;
    void fetch(community::BuildList list);
    void showReply(community::BuildList list, const HttpReply& reply);
    void fillFilter();
    void copyRecord(const QString& text);
    void openShareLink(const QString& id);
    void deleteSaved(BuildCard* card, std::size_t index, const QString& text);
    // Reads the saved builds again and rebuilds their section, its row scrolled to `rowOffset`.
    // A focus inside the section goes to Delete Panel of the card in `focusSlot` (of the last
    // card, when there are fewer); without one, to the stop beside the section.
    void showSaved(int rowOffset, int focusSlot = -1);
    // Shows "Error: " and the reason of translation key `reasonKey` until dismissed.
    void showError(const char* reasonKey);
    // Shows `content` as a message about this page, which goes when the page does.
    void tell(SnackBarContent content);

    QString selectedCharacter_;
    QComboBox* filter_ = nullptr;
    std::array<ListSlot, 2> lists_{};
    QWidget* savedSection_ = nullptr;
    QVBoxLayout* savedColumn_ = nullptr;
    QLabel* savedMessage_ = nullptr;
    QPointer<QWidget> savedContent_;
    // Set while a filter choice resets the pagers, so that only one fetch a list follows.
    bool resettingPages_ = false;
};
