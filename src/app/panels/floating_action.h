// The main frame's floating button: the speed dial of quick actions — the Character Damage Card
// after the artifact score, Reset Buffs, Panel Analysis, Paste Build, on narrow windows the
// shortcuts to the panels, and Import from uid.
#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

#include "app/widgets/snack_bar.h"
#include "core/components/quick_actions/quick_actions.h"

class GlobalState;
class MainFrame;
class QVariantAnimation;
class SpeedDial;
struct HttpReply;

class FloatingAction : public QWidget {
    Q_OBJECT
  public:
    // How long a shortcut's scroll takes.
    static constexpr int kScrollMs = 400;

    // The dial for `frame`: its scroll view, its panels and its import callback.
    explicit FloatingAction(MainFrame* frame, QWidget* parent = nullptr);
    ~FloatingAction() override;

    SpeedDial* dial() const { return dial_; }
    // The entries for the window as wide as it is now.
    std::vector<quick_actions::QuickActionEntry> entries() const;
    // Whether an artifact-score request is under way; presses of the card entry wait for it.
    bool scoreRequestPending() const { return scorePending_; }
    // The shortcut's scroll while it runs, else null.
    QVariantAnimation* scrollAnimation() const { return scroll_; }

  public slots:
    // Takes the theme's colours and the texts again; the entries are also read anew at each
    // opening, as the window's width may have changed.
    void rebuild();
    // Runs one entry's action, as choosing it in the open dial does.
    void trigger(quick_actions::QuickAction action);

  private:
    void requestScore();
    void onScoreReply(const HttpReply& reply);
    void resetBuffs();
    void pasteBuild();
    // Scrolls the panel grid so that `target` stands at its top (null: to the top), then gives
    // its first Tab stop the focus.
    void scrollToPanel(QWidget* target);
    QWidget* shortcutTarget(quick_actions::QuickAction action) const;
    // Shows `text` until dismissed as a failure of this button's actions.
    void showError(MessageWords text);

    MainFrame* frame_;
    GlobalState& globalState_;
    SpeedDial* dial_;
    bool scorePending_ = false;
    QPointer<QVariantAnimation> scroll_;
};
