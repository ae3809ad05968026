/*
 * Turns a shared, verified, saved or unreadable build into one fixed-size card. The BuildCardData
 * factories reduce each source to the same plain fields, with kind deciding which of them the card
 * reads. The constructor then places the children by absolute position, walking y down from the
 * top of box_, so a changed height moves what comes after it and has to be matched in the
 * constants that count on it. paintEvent draws only the box behind the children. The buttons just
 * emit signals; opening, copying and deleting are left to whoever is connected.
 */
#include "app/pages/build_card.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextBrowser>

#include "app/l10n/localization.h"
#include "app/widgets/glyph_icons.h"
#include "app/widgets/image_component.h"
#include "app/widgets/rounded_box.h"
#include "core/characters/character_manager.h"
#include "core/game/constant_tables.h"
#include "core/logging.h"
#include "core/weapons/weapon_manager.h"

namespace {

constexpr int kMargin = 10;
constexpr int kPadding = 8;
constexpr int kRadius = 10;
constexpr int kButtonHeight = 34;
// The verified badge stands 15 above the box and reaches 15 past its right edge; the card leaves
// it that room.
constexpr int kVerifiedTop = 15;
// The splash art's room in the box: below the card's number, above the weapon and the first
// set's picture, left of where the official gear stands.
constexpr int kSplashTop = 78;
// The art ends at 78 + 94 = 172 below the box's top, 4 above the first set's picture, which starts
// at 8 + 55 + 13 + 140 - 40 = 176.
constexpr int kSplashHeight = 94;
// Counted from the box's left edge, 5 short of the official gear at 235.
constexpr int kSplashRight = 230;
// With the right margin of 10 this makes up the 15 by which the badge passes the box; a card
// without the extra width would clip it.
constexpr int kBadgeOverhang = 5;
// A saved entry that cannot be read has no character to take a colour from.
const QColor kUnreadableColor(0x60, 0x7D, 0x8B);

QString fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// Gives an empty path for an unknown character or one without a large image.
QString splashOf(const QString& character) {
    const CharacterPtr found = CharacterManager::findCharacter(character.toStdString());
    if (!found || !found->entity.imagelargeurl.has()) return {};
    return fromStd(found->entity.imagelargeurl.get());
}

QString weaponImageOf(const QString& weapon) {
    const WeaponPtr found = WeaponManager::findWeapon(weapon.toStdString());
    if (!found || !found->entity.imageurl.has()) {
        logging::logger().info("no image for weapon " + weapon.toStdString());
        return {};
    }
    return fromStd(found->entity.imageurl.get());
}

QString setImageOf(const QString& set) {
    const auto image = findArtifactSetImage(set.toStdString());
    // The length is passed along, so the conversion does not depend on a terminating null.
    return image ? QString::fromUtf8(image->data(), qsizetype(image->size())) : QString();
}

// An image on a white box of 80 % opacity with rounded corners.
class ImageTile : public QWidget {
  public:
    ImageTile(const QString& path, int side, QWidget* parent) : QWidget(parent) {
        setFixedSize(side, side);
        // The picture is a child filling the whole tile, so it is drawn over the white box that
        // paintEvent paints.
        image_ = ui::getImageComponent(path, this);
        image_->setGeometry(rect());
        image_->setCornerRadius(kRadius);
    }
    CoverImage* image() const { return image_; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintRoundedBox(painter, QRectF(rect()),
                        {.radius = kRadius, .fill = QColor(255, 255, 255, 204)});
    }

  private:
    CoverImage* image_;
};

}  // namespace

// The number shown comes from the build's own id, whereas saved and unreadable entries are
// numbered by their place in the list. Title, info and the official mark are copied for both
// kinds, but the card reads them only when it is verified.
BuildCardData BuildCardData::shared(const community::DBuild& build, bool verified) {
    BuildCardData data;
    data.kind = verified ? Kind::verified : Kind::shared;
    data.character = fromStd(build.character);
    data.cons = build.cons;
    data.weapon = fromStd(build.weapon);
    data.weaponref = build.weaponref;
    data.setA = fromStd(build.artifactAselect);
    data.setB = fromStd(build.artifactBselect);
    data.number = fromStd(community::cardNumber(build.id));
    data.title = fromStd(build.cntitle);
    data.info = fromStd(build.cninfo);
    data.official = build.isofficial;
    return data;
}

BuildCardData BuildCardData::saved(const community::SBuild& build, std::size_t index) {
    BuildCardData data;
    data.kind = Kind::saved;
    data.character = fromStd(build.character);
    data.cons = build.cons;
    data.weapon = fromStd(build.weapon);
    data.weaponref = build.weaponref;
    data.setA = fromStd(build.artifactAselect);
    data.setB = fromStd(build.artifactBselect);
    data.number = fromStd(community::cardNumber(std::to_string(index)));
    return data;
}

// With no character, weapon or sets to show, the kind and the number are all the card needs. The
// number still tells which entry of the list is meant.
BuildCardData BuildCardData::unreadable(std::size_t index) {
    BuildCardData data;
    data.kind = Kind::unreadable;
    data.number = fromStd(community::cardNumber(std::to_string(index)));
    return data;
}

// Children created later lie above earlier ones, so the order here matters as well as the
// positions: the splash comes before the texts, the weapon before its refinement, and the badges
// come last. For a verified card the last button ends 619 below the box's top, for the other kinds
// 484; listHeight has to leave room for that and for the margins.
BuildCard::BuildCard(const BuildCardData& data, int listHeight, QWidget* parent)
    : QWidget(parent), data_(data) {
    using Kind = BuildCardData::Kind;
    setObjectName(QStringLiteral("buildCard"));
    // The verified badge reaches 5 past the box's right margin and 5 above its top margin.
    const bool verified = data.kind == Kind::verified;
    setFixedSize(verified ? kWidth + kBadgeOverhang : kWidth, listHeight);
    const int top = verified ? kVerifiedTop : kMargin;
    // The box takes the height that is left: a list height of 700 gives 700 - 10 - 10 = 680, or
    // 700 - 15 - 10 = 675 when verified.
    box_ = QRect(kMargin, top, kWidth - 2 * kMargin, listHeight - top - kMargin);
    if (const CharacterInfo* info = findCharacterInfo(data.character.toStdString())) {
        // fromRgba keeps the colour's alpha, which the QColor constructor taking a QRgb ignores. A
        // readable build whose character is not found gets the same fallback colour as an
        // unreadable one.
        color_ = QColor::fromRgba(info->tcolor);
    } else {
        color_ = kUnreadableColor;
    }

    if (data.kind != Kind::unreadable) {
        CoverImage* splash = ui::getImageComponent(splashOf(data.character), this);
        splash->setObjectName(QStringLiteral("splash"));
        // Whole, in the room between the number and the weapon, left of the official gear:
        // covering the tall box would cut the art's initials and name into fragments.
        splash->setGeometry(box_.x() + kPadding, box_.y() + kSplashTop, kSplashRight - kPadding,
                            kSplashHeight);
        splash->setWhole(true);
        splash->setCornerRadius(kRadius);
    }

    const int x = box_.x() + kPadding;
    int y = box_.y() + kPadding;
    if (data.kind != Kind::unreadable) {
        text("constellation", QStringLiteral("C%1").arg(data.cons), 50, true, Qt::white, {x, y});
    }
    // 55 is the height text() gives the constellation's 50 pixel font. It is added for an
    // unreadable entry too, so the number stands at the same height on each kind of card.
    y += 55;
    text("number", data.number, 10, false, Qt::white, {x, y});
    // 13 is the height of the number's label and 140 the room down to the weapon, which so starts
    // 216 below the box's top. The splash and the first set's picture lie in that room.
    y += 13 + 140;

    if (data.kind == Kind::unreadable) {
        QLabel* note = text("unreadableNote", l10n::t(community::kUnreadableBuild), 18, true,
                            Qt::white, {x, box_.y() + kPadding + 80});
        // These calls replace the one-line size that text() gave the label, so a long translation
        // can wrap within 120 pixels.
        note->setWordWrap(true);
        note->setFixedSize(box_.width() - 2 * kPadding, 120);
        note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    } else {
        auto* weapon = new ImageTile(weaponImageOf(data.weapon), 170, this);
        weapon->setObjectName(QStringLiteral("weaponImage"));
        weapon->image()->setObjectName(QStringLiteral("weaponPicture"));
        weapon->move(x, y);
        // The refinement stands over the weapon's lower right: at 120 down and 44 high it ends at
        // 164, inside the tile of 170.
        text("refinement", QStringLiteral("R%1").arg(data.weaponref), 40, true, color_,
             {x + 110, y + 120});
        // The offsets count from the weapon's top. The first set covers -40 to 60 and the second
        // 70 to 170, which leaves 10 between them and ends level with the weapon. 180 across
        // leaves the same gap of 10 beside it.
        const struct {
            const char* name;
            const QString& set;
            int dy;
        } sets[] = {{"setAImage", data.setA, -40}, {"setBImage", data.setB, 70}};
        for (const auto& s : sets) {
            auto* tile = new ImageTile(setImageOf(s.set), 100, this);
            tile->setObjectName(QString::fromLatin1(s.name));
            tile->image()->setObjectName(QString::fromLatin1(s.name) + QStringLiteral("Picture"));
            tile->move(x + 180, y + s.dy);
        }
    }
    // The unreadable note has no tile, but y moves on by the weapon's height all the same, so its
    // buttons line up with those of a saved card.
    y += 170;

    if (data.kind == Kind::verified) {
        y += 25;
        auto* title = new QLabel(data.title, this);
        title->setObjectName(QStringLiteral("cnTitle"));
        title->setAlignment(Qt::AlignCenter);
        title->setGeometry(x, y, box_.width() - 2 * kPadding, 20);
        title->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; font-weight: "
                                            "700; border-top-left-radius: %2px; "
                                            "border-top-right-radius: %2px; }")
                                 .arg(color_.name())
                                 .arg(kRadius));
        y += 20;
        auto* info = new QTextBrowser(this);
        info->setObjectName(QStringLiteral("cnInfo"));
        // Set as plain text, so any markup in the build's description is shown as written.
        info->setPlainText(data.info);
        info->setOpenLinks(false);
        info->setFrameShape(QFrame::NoFrame);
        info->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        info->setGeometry(x, y, box_.width() - 2 * kPadding, 100);
        info->setStyleSheet(QStringLiteral("QTextBrowser { background: white; color: black; "
                                           "padding: 8px; border-bottom-left-radius: %1px; "
                                           "border-bottom-right-radius: %1px; }")
                                .arg(kRadius));
        y += 100 + 10;
    } else {
        y += 20;
    }

    // Shared and verified cards offer the link and the copy, the other two the copy and the
    // deletion. Both branches create copy_, so its icon and signal are set once after them;
    // openLink_ and delete_ exist only in their own branch and are connected there.
    if (data.kind == Kind::shared || data.kind == Kind::verified) {
        openLink_ = action("openLink", l10n::t("Open Link"), color_, y);
        openLink_->setIcon(glyphIcon(Glyph::link, Qt::white));
        connect(openLink_, &QPushButton::clicked, this, &BuildCard::openLinkClicked);
        y += kButtonHeight + 10;
        copy_ = action("copyPanel", l10n::t("Copy Panel"), color_, y);
    } else {
        copy_ = action("copyPanel", l10n::t("Copy Panel"), color_, y);
        y += kButtonHeight + 10;
        delete_ = action("deletePanel", l10n::t("Delete Panel"), QColor(0, 0, 0, 0x8A), y);
        delete_->setIcon(glyphIcon(Glyph::trash, Qt::white));
        connect(delete_, &QPushButton::clicked, this, &BuildCard::deleteClicked);
    }
    copy_->setIcon(glyphIcon(Glyph::copy, Qt::white));
    connect(copy_, &QPushButton::clicked, this, &BuildCard::copyClicked);

    if (data.kind == Kind::verified) {
        auto* badge = new QLabel(this);
        badge->setObjectName(QStringLiteral("verifiedBadge"));
        badge->setPixmap(glyphIcon(Glyph::verified, QColor(0xFF, 0xC1, 0x07)).pixmap(80, 80));
        // 15 above the box is the card's very top, since a verified box starts at 15. The badge
        // ends 65 below the box's top, where the official gear begins.
        badge->setGeometry(box_.x() + 235, box_.y() - 15, 80, 80);
        if (data.official) {
            auto* gear = new QLabel(this);
            gear->setObjectName(QStringLiteral("officialBadge"));
            gear->setPixmap(glyphIcon(Glyph::gear, QColor(0xFF, 0x8A, 0x65)).pixmap(80, 80));
            gear->setGeometry(box_.x() + 235, box_.y() + 65, 80, 80);
        }
    }
}

// Creates a one-line label as a child of the card, as wide as its text, and returns it for further
// changes. The object name is what the label can be found by later.
QLabel* BuildCard::text(const char* objectName, const QString& content, int pixelSize, bool bold,
                        const QColor& color, const QPoint& at) {
    auto* label = new QLabel(content, this);
    label->setObjectName(QString::fromLatin1(objectName));
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, color);
    label->setPalette(colours);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->move(at);
    // A line height of 1.1, the size the layout above counts with.
    label->resize(label->sizeHint().width(), qRound(pixelSize * 1.1) + (pixelSize < 20 ? 2 : 0));
    return label;
}

// Makes a button across the box between its paddings, with its top at a height in the card's
// coordinates. Connecting it and giving it an icon are left to the constructor.
QPushButton* BuildCard::action(const char* objectName, const QString& label, const QColor& fill,
                               int top) {
    auto* button = new QPushButton(label, this);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setIconSize(QSize(24, 24));
    button->setGeometry(box_.x() + kPadding, top, box_.width() - 2 * kPadding, kButtonHeight);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                       "border-radius: 4px; padding: 0; }"
                       "QPushButton:disabled { color: rgba(255, 255, 255, 0.6); }")
            .arg(QStringLiteral("rgba(%1, %2, %3, %4)")
                     .arg(fill.red())
                     .arg(fill.green())
                     .arg(fill.blue())
                     .arg(fill.alpha())));
    return button;
}

void BuildCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A soft shadow of elevation 3 under the rounded box, then the colour the splash covers.
    paintRoundedBox(painter, QRectF(box_),
                    {.radius = kRadius,
                     .fill = color_,
                     .shadowSteps = 12,
                     .shadowSpread = 0.6,
                     .shadowAlpha = 6});
}
