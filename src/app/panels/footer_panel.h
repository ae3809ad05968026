// The last row of the main frame: Share, Import from uid, Paste and Save Build, the two display
// scales and the credit line.
#pragma once

#include "app/widgets/panel_binding.h"

#include <memory>

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "app/widgets/snack_bar.h"

class GlobalState;
class QDialog;
class QLabel;
class QPushButton;
class QSlider;

class FooterPanel : public QWidget {
    Q_OBJECT
  public:
    // `importCallback` opens the import-by-UID dialog; an empty one makes the button do nothing.
    explicit FooterPanel(std::function<void()> importCallback, QWidget* parent = nullptr);
    ~FooterPanel() override;

    // The share-link dialog last opened, while it is open.
    QDialog* shareDialog() const { return shareDialog_; }
    QSlider* statScaleSlider() const { return statSlider_; }
    QSlider* dmgScaleSlider() const { return dmgSlider_; }

  public slots:
    // Uploads the current build record and shows its share link.
    void share();
    // Reads the clipboard: the hidden-mode code or a build record to apply.
    void paste();
    // Appends the current build record to the saved builds.
    void save();
    // Opens the share-link dialog for an uploaded build's id.
    void showShareDialog(const QString& id);
    // Takes the texts and scales again (language change, build change).
    void rebuild();

  private:
    // Shows "Error: " and the reason until dismissed, in each language the player picks while
    // it shows; returns what is shown first.
    QString showError(std::function<QString()> reason);
    // Shows `content` as a message about this panel, which goes when its page is left.
    void tell(SnackBarContent content);
    // Takes back the last failure of an action (`error`, emptied) that has now succeeded.
    void withdrawError(QString& error);

    std::function<void()> importCallback_;
    GlobalState& globalState_;
    std::unique_ptr<PanelBinding> binding_;
    QPushButton* shareButton_;
    QPushButton* importButton_;
    QPushButton* pasteButton_;
    QPushButton* saveButton_;
    QLabel* statLabel_;
    QLabel* dmgLabel_;
    QSlider* statSlider_;
    QSlider* dmgSlider_;
    QLabel* credit_;
    QPointer<QDialog> shareDialog_;
    // The messages of the last paste and the last save that failed, while they may be on
    // screen: a later success of the same action takes its failure away.
    QString pasteError_;
    QString saveError_;
};
