// The character basics panel: the current character's splash, element and name, and the sliders
// of level, the three talent levels and constellation.
#pragma once

#include "app/widgets/panel_binding.h"

#include <memory>

#include <QPointer>
#include <QWidget>
#include <array>
#include <string>

#include "core/state/change_notifier.h"
#include "core/state/panel_states.h"

class CoverImage;
class EditorSlider;
class GlobalState;
class QLabel;
class QPushButton;

class CharacterBasic : public QWidget, public CharacterBasicState {
    Q_OBJECT
  public:
    explicit CharacterBasic(QWidget* parent = nullptr);
    CharacterBasic(GlobalState& state, QWidget* parent);
    ~CharacterBasic() override;

    // The slider of row `row` (0 level, 1-3 talents, 4 constellation) and its text.
    EditorSlider* slider(int row) const { return sliders_.at(std::size_t(row)); }
    QLabel* rowLabel(int row) const { return labels_.at(std::size_t(row)); }
    QLabel* nameLabel() const { return name_; }
    QLabel* elementIcon() const { return icon_; }
    CoverImage* background() const { return background_; }
    QPushButton* wikiButton() const { return wiki_; }
    // The wiki page last opened from the panel, while it is open.
    QWidget* wikiPage() const { return wikiPage_; }

  public slots:
    // Shows the build as it is now, in place.
    void rebuild();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void openWiki();
    // Gives the wiki button the theme's colours.
    void styleWikiButton();

    GlobalState& state_;
    std::unique_ptr<PanelBinding> binding_;
    std::string shownCharacter_;
    std::string shownLanguage_;
    QWidget* splashSlot_ = nullptr;
    CoverImage* background_ = nullptr;
    QPushButton* wiki_ = nullptr;
    QLabel* icon_;
    QLabel* name_;
    std::array<QLabel*, 5> labels_{};
    std::array<EditorSlider*, 5> sliders_{};
    QPointer<QWidget> wikiPage_;
};
