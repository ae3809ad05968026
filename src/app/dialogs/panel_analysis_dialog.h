// The Panel Analysis dialog: for the current character, one card per analysis target listing by
// how many percent each stat bonus raises the target's expected damage. It reads the build once
// when it opens; a tap on a card or beside the dialog closes it.
#pragma once

#include <QAbstractButton>
#include <QList>
#include <vector>

#include "app/widgets/backdrop_dialog.h"
#include "core/components/panel_analysis/analysis_card.h"

class FitBox;
class QLabel;
class QScrollArea;

// One card as a tappable option: its box at full size, scaled down (never up) to the width the
// dialog gives it.
class AnalysisCardOption : public QAbstractButton {
    Q_OBJECT
  public:
    AnalysisCardOption(const panel_analysis::AnalysisCard& card, QWidget* parent = nullptr);

    FitBox* box() const { return box_; }
    // The card's own box (its size at full scale).
    QWidget* cardBox() const { return cardBox_; }
    // The card's image, or null when the card is drawn without one.
    QWidget* image() const { return image_; }
    // The value texts of each row, bonus pair first.
    QList<QList<QLabel*>> rowValues() const { return rowValues_; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    FitBox* box_;
    QWidget* cardBox_;
    QWidget* image_ = nullptr;
    QList<QList<QLabel*>> rowValues_;
};

class PanelAnalysisDialog : public BackdropDialog {
    Q_OBJECT
  public:
    // The dialog over `parent`, sized for `parent`'s window; built from the build as it stands.
    explicit PanelAnalysisDialog(QWidget* parent = nullptr);

    // The cards' options in the order shown.
    QList<AnalysisCardOption*> options() const { return options_; }
    const std::vector<panel_analysis::AnalysisCard>& cards() const { return cards_; }
    QLabel* titleLabel() const { return title_; }

  protected:
    // The cards' width where the room allows, else scaled down to it; as tall as the cards
    // need up to the room's height, the list scrolling beyond.
    void fitInto(QSize room) override;

  private:
    // The widest card with its padding, or the narrowest dialog.
    int naturalWidth() const;

    std::vector<panel_analysis::AnalysisCard> cards_;
    QList<AnalysisCardOption*> options_;
    QLabel* title_;
    QScrollArea* scroll_;
    QWidget* list_;
};

// Opens the Panel Analysis dialog over `parent`'s dimmed window; it deletes itself when closed.
PanelAnalysisDialog* openPanelAnalysis(QWidget* parent);
