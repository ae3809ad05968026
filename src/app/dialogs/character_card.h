// The Character Damage Card: one painter that draws the card's model onto any QPainter, and the
// dialog that shows the painted card with its note field and the "Save Card" button, which saves
// the card as a PNG into Downloads (desktop) or hands it to the share sheet (phones).
#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "app/platform/file_saver.h"
#include "app/widgets/backdrop_dialog.h"
#include "app/widgets/snack_bar.h"
#include "core/components/damage_card/card_model.h"

class QLineEdit;
class QPainter;
class QPushButton;
class QSpacerItem;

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

// One signature line as the card lays it out, in the signature column's own coordinates before
// the column is scaled into its area.
struct SignatureLineBoxes {
    QRectF title;       // the title's line (empty without a title); its text sits on the baseline
                        // at the font's ascent below the top
    QRectF strip;       // the damage strip or the stat bar; empty when there is none
    QRectF values;      // the line of the three values (zero width), empty for other lines
    double bottom = 0;  // where the next line starts
};

// Where the buff chips go: their area under the enemy chips, and each chip's box on the card,
// in the model's order. A list too long for the area is drawn smaller, all chips at one scale,
// so that it never runs out of its area.
struct BuffChipLayout {
    QRectF area;
    double scale = 1;
    std::vector<QRectF> boxes;
};
BuffChipLayout buffChipLayout(const damage_card::CardModel& model);

// Where the signature lines go, one entry a line, top to bottom.
std::vector<SignatureLineBoxes> signatureLayout(const damage_card::CardModel& model);
// The font the signature lines' titles are drawn in.
QFont signatureTitleFont();

// The card as an image of kCardWidth x kCardHeight times `pixelRatio` device pixels.
QImage captureCharacterCard(const damage_card::CardModel& model, const CardLook& look,
                            qreal pixelRatio);

// The painted card as a widget: the whole card at a fixed scale, the card's size at 1.
class CharacterCardView : public QWidget {
    Q_OBJECT
  public:
    explicit CharacterCardView(QWidget* parent = nullptr);

    // Reads the build again and repaints.
    void rebuild();
    const damage_card::CardModel& model() const { return model_; }
    const CardLook& look() const { return look_; }
    // Shows the whole card `scale` times its size (1 or less: it is never enlarged).
    void setScale(double scale);
    double scale() const { return scale_; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void loadWebPictures();

    damage_card::CardModel model_;
    CardLook look_;
    double scale_ = 1.0;
    std::map<std::string, QPixmap> webPictures_;
    std::set<std::string> pending_;
};

// What the dialog asks of its surroundings; empty members take the real ones.
struct CharacterCardServices {
    // The local date and time a capture finished at.
    std::function<QDateTime()> now;
};

// The card over its dimmed window with the note field and Save Card below it; the card is
// scaled down so that the whole dialog fits the window, as on a phone.
class CharacterCardDialog : public BackdropDialog {
    Q_OBJECT
  public:
    explicit CharacterCardDialog(QWidget* parent = nullptr, CharacterCardServices services = {});

    CharacterCardView* cardView() const { return view_; }
    QLineEdit* noteField() const { return note_; }
    QPushButton* saveButton() const { return save_; }

    // The card as Save Card captures it: the same painter at the screen's pixel ratio.
    QImage capture() const;
    // Captures the card and saves it (desktop) or shares it (phones).
    void saveCard();
    // The translation key of why a card could not be saved.
    static const char* saveProblemKey(SaveProblem problem);

    // Hiding hands a failure still shown in the dialog to the window below, where it stays
    // until dismissed.
    void setVisible(bool visible) override;

  protected:
    void fitInto(QSize room) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Shows "Error: " and the reason until dismissed.
    void showError(MessageWords reason);
    void showSaved();
    // Keeps room below Save Card for the message shown in the dialog, so that it covers
    // neither the card nor the button.
    void makeRoomForMessage();
    // The room below Save Card kept for a message of two lines.
    static int reservedMessageRoom();
    // The space under the column of the card, the note and Save Card that leaves a message of
    // `message` pixels' height room below Save Card.
    int spaceUnderColumn(int message) const;
    // Moves the dialog up as far as it reaches past the bottom of its window's room.
    void keepInsideWindow();

    CharacterCardServices services_;
    CharacterCardView* view_;
    QLineEdit* note_;
    QPushButton* save_;
    QSpacerItem* messageRoom_;
    int keptRoom_ = 0;
};

// Opens the card over `parent`'s window; it deletes itself when closed.
CharacterCardDialog* openCharacterCard(QWidget* parent);
