// The import-by-UID dialog: a UID field, the countdown import button that requests the player's
// public showcase, one card per showcase character that imports it into the build, and the
// store's review prompt after a successful request.
#pragma once

#include <QColor>
#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>

#include "app/widgets/argon_timer_button.h"
#include "app/widgets/backdrop_dialog.h"
#include "core/components/import/import_uid.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QWidget;
struct HttpReply;

// The clocks and timers the dialog depends on; empty members take the real ones.
struct ImportDialogServices {
    // Runs `task` after `delay` on the UI thread, also after the dialog has closed.
    std::function<void(std::chrono::milliseconds delay, std::function<void()> task)> schedule;
    // The current local date and time.
    std::function<import_uid::LocalDateTime()> now;
    // The beat of the import button's countdown.
    std::function<std::unique_ptr<CountdownTicker>()> makeTicker;
};

// The current local date and time from the system clock.
import_uid::LocalDateTime currentLocalDateTime();

// The review prompt: when the store's review service is available and the stored
// "last_review_date" is a whole year of days before `now`, asks for a review and stores `now`.
// Returns whether a review was requested.
bool runReviewPrompt(const import_uid::LocalDateTime& now);

class ImportDialog : public BackdropDialog {
    Q_OBJECT
  public:
    explicit ImportDialog(QWidget* parent = nullptr, ImportDialogServices services = {});
    ~ImportDialog() override;

    // The state the dialog shows, kept between openings: the pending UID, the last reply and its
    // cards.
    static import_uid::ImportSession& session();
    // Forgets the kept state (tests).
    static void resetSessionForTests();

    // Opens the dialog over `parent`'s dimmed window; it deletes itself when closed.
    static ImportDialog* open(QWidget* parent);

    QLineEdit* uidField() const { return uidField_; }
    ArgonTimerButton* importButton() const { return button_; }
    // The cards of the current showcase, in reply order.
    QList<QAbstractButton*> cards() const;
    QLabel* hintLabel() const { return hint_; }
    // Whose showcase the cards are: the UID of the reply they came from; hidden without cards.
    QLabel* cardsOwnerLabel() const { return cardsOwner_; }
    // What the last import or listing left out, one line each; hidden when nothing was.
    QLabel* notesLabel() const { return notes_; }

    // The import button's action: stores the UID, requests the showcase and shows the result.
    void requestShowcase();
    // Imports the showcase character of card `index` into the build.
    void importCard(int index);

    // The dialog's width where its window has room, in every language; a row of cards that
    // wants more makes it wider.
    static constexpr int kPreferredWidth = 440;

    // The hint's colour in a theme whose error colour is `themed`: that colour where it reads on
    // white, else a darker shade of it that does.
    static QColor hintColour(const QColor& themed);

  protected:
    void changeEvent(QEvent* event) override;
    void fitInto(QSize room) override;

  private:
    // The colours taken from the theme, again after every change of theme.
    void applyThemeColours();
    void onReply(const std::string& uid, const HttpReply& reply);
    void rebuildCards();
    void showNotes(const std::vector<showcase::ImportNote>& notes);
    void showError(const QString& text);
    // Says why text offered to the UID field was not taken.
    void refuseUidText(import_uid::UidEntry::Refusal refusal);
    // Redraws what depends on the kept state (after a background record load, for one).
    void refresh();

    ImportDialogServices services_;
    QScrollArea* body_ = nullptr;
    QLineEdit* uidField_ = nullptr;
    ArgonTimerButton* button_ = nullptr;
    QScrollArea* cardScroll_ = nullptr;
    QWidget* cardRow_ = nullptr;
    QLabel* cardsOwner_ = nullptr;
    QHBoxLayout* cardLayout_ = nullptr;
    QLabel* hint_ = nullptr;
    QLabel* notes_ = nullptr;
    QLabel* serviceBar_ = nullptr;
};
