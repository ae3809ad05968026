// The card of one build in Panel Dojo: the character's splash over its colour, the
// constellation, the build's number, the weapon with its refinement, the two set images and two
// action buttons. Shared builds offer Open Link and Copy Panel (verified ones also show their
// title, description and badges), saved builds Copy Panel and Delete Panel.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include "core/components/community/saved_builds.h"
#include "core/components/community/shared_builds.h"

class QLabel;
class QPushButton;
class CoverImage;

// What a card shows.
struct BuildCardData {
    enum class Kind {
        shared,      // one of everybody's builds
        verified,    // a verified build: title strip, info box and badges
        saved,       // a build saved on this device
        unreadable,  // a saved entry that cannot be read: its number and the two saved actions
    };
    Kind kind = Kind::shared;
    QString character;
    qint64 cons = 0;
    QString weapon;
    qint64 weaponref = 0;
    QString setA;
    QString setB;
    QString number;  // "#42"
    QString title;   // verified only
    QString info;    // verified only
    bool official = false;

    static BuildCardData shared(const community::DBuild& build, bool verified);
    static BuildCardData saved(const community::SBuild& build, std::size_t index);
    static BuildCardData unreadable(std::size_t index);
};

class BuildCard : public QWidget {
    Q_OBJECT
  public:
    // Cards stand in a row `listHeight` high; each is 320 wide with its margins (a verified one
    // 5 more, where its badge reaches past the box).
    static constexpr int kWidth = 320;

    BuildCard(const BuildCardData& data, int listHeight, QWidget* parent = nullptr);

    const BuildCardData& data() const { return data_; }
    // The character's colour that fills the card under its splash and the shared buttons.
    QColor themeColor() const { return color_; }
    // The card's box, inside its margins.
    QRect box() const { return box_; }

    // Null where the kind has no such button.
    QPushButton* openLinkButton() const { return openLink_; }
    QPushButton* copyButton() const { return copy_; }
    QPushButton* deleteButton() const { return delete_; }

  signals:
    void openLinkClicked();
    void copyClicked();
    void deleteClicked();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QLabel* text(const char* objectName, const QString& content, int pixelSize, bool bold,
                 const QColor& color, const QPoint& at);
    QPushButton* action(const char* objectName, const QString& label, const QColor& fill, int top);

    BuildCardData data_;
    QColor color_;
    QRect box_;
    QPushButton* openLink_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* delete_ = nullptr;
};
