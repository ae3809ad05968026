// The Character Damage Card: one painter that draws the card's model onto any QPainter, and the
// dialog that shows the painted card with its note field and the "Save Card" button, which saves
// the card as a PNG into Downloads (desktop) or hands it to the share sheet (phones).
#pragma once

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <set>

#include "app/widgets/backdrop_dialog.h"
#include "core/components/damage_card/card_model.h"

class QLineEdit;
class QPainter;
class QPushButton;
class QScrollArea;

// The colours and pictures a card is painted with.
struct CardLook {
    QColor primary;  // chip texts and the Save Card button
    QColor deep;     // shade 700 of the current element's swatch: the card's fill
    QString website;
    // Pictures by the model's paths; a path without a picture leaves its panel empty.
    std::map<std::string, QPixmap> pictures;
    QPixmap logo;
    QPixmap mark;
};

// The colours of the current theme and the packaged pictures the model names.
CardLook currentCardLook(const damage_card::CardModel& model);

// Paints the card at (0, 0) in logical pixels, kCardWidth x kCardHeight, every block in its
// order; nothing is clipped to the card.
void paintCharacterCard(QPainter& painter, const damage_card::CardModel& model,
                        const CardLook& look);

// The card as an image of kCardWidth x kCardHeight times `pixelRatio` device pixels.
QImage captureCharacterCard(const damage_card::CardModel& model, const CardLook& look,
                            qreal pixelRatio);

// The painted card as a widget of the card's fixed size.
class CharacterCardView : public QWidget {
    Q_OBJECT
  public:
    explicit CharacterCardView(QWidget* parent = nullptr);

    // Reads the build again and repaints.
    void rebuild();
    const damage_card::CardModel& model() const { return model_; }
    const CardLook& look() const { return look_; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void loadWebPictures();

    damage_card::CardModel model_;
    CardLook look_;
    std::map<std::string, QPixmap> webPictures_;
    std::set<std::string> pending_;
};

// What the dialog asks of its surroundings; empty members take the real ones.
struct CharacterCardServices {
    // The local date and time a capture finished at.
    std::function<QDateTime()> now;
};

class CharacterCardDialog : public BackdropDialog {
    Q_OBJECT
  public:
    explicit CharacterCardDialog(QWidget* parent = nullptr, CharacterCardServices services = {});

    CharacterCardView* cardView() const { return view_; }
    QLineEdit* noteField() const { return note_; }
    QPushButton* saveButton() const { return save_; }
    QScrollArea* scrollArea() const { return scroll_; }

    // The card as Save Card captures it: the same painter at the screen's pixel ratio.
    QImage capture() const;
    // Captures the card and saves it (desktop) or shares it (phones).
    void saveCard();

  private:
    void showError(const QString& reason);
    void showSaved();

    CharacterCardServices services_;
    CharacterCardView* view_;
    QScrollArea* scroll_;
    QLineEdit* note_;
    QPushButton* save_;
};

// Opens the card over `parent`'s window; it deletes itself when closed.
CharacterCardDialog* openCharacterCard(QWidget* parent);
