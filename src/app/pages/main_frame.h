// The application's working screen: the app bar with the title and the version box, the drawer,
// the panel grid under the swipe detector, and the floating button. Each panel has a named slot
// that holds a placeholder until the panel is put in with setPanel().
#pragma once

#include <QColor>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/widgets/rebuild_on_change.h"
#include "core/state/panel_states.h"

class AppBar;
class CustomGestureDetectorWidget;
class DrawerHost;
class GlobalState;
class PanelSlot;
class QScrollArea;
class ResponsiveGridLayout;

// The slots of the frame, in the order of the grid (then the drawer and the floating button).
enum class MainFrameSlot {
    characterBasic,
    weaponPanel,
    artifactPanel,
    attributePanel,
    skillDamage,
    footer,
    drawer,
    floatingAction,
};
inline constexpr int kMainFrameSlotCount = 8;

class MainFrame : public QWidget, public MainFrameState {
    Q_OBJECT
  public:
    // Opens the import-by-UID dialog; the frame hands it on to the footer and the floating
    // button.
    using ImportCallback = std::function<void()>;

    explicit MainFrame(ImportCallback importCallback, QWidget* parent = nullptr);
    ~MainFrame() override;

    // Puts `panel` into `slot` in place of what is there (deleted). The frame keeps sizing the
    // slot: the character basics and attribute slots are H high, the skill damage slot too on
    // windows wider than 1200 (else it takes its panel's height), the weapon and artifact slots
    // share a column that is H high on windows wider than 1200 and scrolls.
    void setPanel(MainFrameSlot slot, QWidget* panel);
    // What `slot` holds now: its placeholder, its panel, or null (the floating button's slot
    // starts empty).
    QWidget* panel(MainFrameSlot slot) const;
    PanelSlot* slotWidget(MainFrameSlot slot) const;

    const ImportCallback& importCallback() const { return importCallback_; }
    // The vertical scroll view of the panel grid; the floating button scrolls it back to the top.
    QScrollArea* scrollArea() const { return scroll_; }
    // The column of the weapon and artifact panels.
    QScrollArea* weaponColumn() const;
    ResponsiveGridLayout* gridLayout() const { return grid_; }
    AppBar* appBar() const { return appBar_; }
    DrawerHost* drawer() const { return drawer_; }
    CustomGestureDetectorWidget* gestureDetector() const { return gestures_; }

    // The panel height H for the current window.
    int panelHeight() const;
    // The texts of the app bar as last built.
    QString titleText() const;
    QString versionText() const;
    // How the app bar's title and version text are drawn now: their sizes in pixels, whether
    // the version box stands on a line of its own under the title, and the version text's
    // colour (on the white box).
    struct TitleLook {
        double title = 0;
        double version = 0;
        bool twoLines = false;
        QColor versionColor;
    };
    TitleLook titleLook() const;

  public slots:
    // Builds the frame again from the current language, character and window: the title, the
    // version box and the slot sizes; then every panel with a rebuild() slot rebuilds.
    void rebuild();
    // A swipe over the grid ended: a completed pattern switches the unreleased-content mode on,
    // tells the user with a red snack bar and rebuilds the frame; an unfinished one changes
    // nothing.
    void onGestureResult(bool completed);

  signals:
    void rebuilt();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    class Title;
    class BoundedColumn;

    void applySizes();
    void placeFloatingAction();
    // Shows the title and the version box for the current character, unless they already do.
    void refreshTitle();

    ImportCallback importCallback_;
    GlobalState& globalState_;
    AppBar* appBar_;
    Title* title_;
    QScrollArea* scroll_;
    CustomGestureDetectorWidget* gestures_;
    ResponsiveGridLayout* grid_;
    BoundedColumn* weaponColumn_;
    DrawerHost* drawer_ = nullptr;
    std::array<PanelSlot*, kMainFrameSlotCount> slots_{};
    std::unique_ptr<RebuildOnChange> titleRefresh_;
    // The character the version box was last built for; emptied when the frame rebuilds.
    std::string titleCharacter_;
};
