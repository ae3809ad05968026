// A floating speed-dial button: a round 56 × 56 button that opens a column of labelled entries
// upward over a tinted cover, as the material style's floating speed dial does. A click on the
// cover beside the entries, the main button again or Esc closes it; choosing an entry closes it
// and runs the entry. By keyboard, Enter or Space opens it, and Esc closes it; while it is open,
// its cover keeps the window's keyboard on its buttons (tab_loop::Cover).
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QVariantAnimation;

// One entry of the dial.
struct SpeedDialEntry {
    QString label;
    QIcon icon;
    // The object name of the entry's button, so tests and tools can find it.
    QString name;
    std::function<void()> action;
};

// The cover over the host while the dial is open, holding the entries.
class SpeedDialOverlay : public QWidget {
    Q_OBJECT
  public:
    explicit SpeedDialOverlay(QWidget* parent);

    void setColor(const QColor& color);
    QColor color() const { return color_; }

  signals:
    // A click on the cover itself, or Esc.
    void dismissed();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QColor color_;
};

class SpeedDial : public QWidget {
    Q_OBJECT
  public:
    // The main button's and each entry button's side, in logical pixels.
    static constexpr int kButtonSize = 56;
    // The cover's opacity over the colour it is given.
    static constexpr double kOverlayOpacity = 0.8;

    explicit SpeedDial(QWidget* parent = nullptr);
    ~SpeedDial() override;

    // Where the entries come from: asked at every opening and, while open, whenever the host
    // changes size, so the entries follow the window.
    void setEntries(std::function<std::vector<SpeedDialEntry>()> provider);
    // The widget the cover spreads over; the window by default. The dial must lie inside it.
    void setOverlayHost(QWidget* host);
    // The cover's colour, taken at kOverlayOpacity; by default (an invalid colour) the theme's
    // secondary colour of the moment.
    void setOverlayColor(const QColor& color);
    QColor overlayColor() const;
    // The main button's fill, by default the theme's primary colour of the moment; its icon takes
    // a colour that reads on it.
    void setButtonColor(const QColor& color);
    // Takes the colours and, while open, the entries anew.
    void refresh();

    bool isOpen() const { return overlay_ != nullptr; }
    QAbstractButton* mainButton() const;
    // The cover while open, else null.
    SpeedDialOverlay* overlay() const { return overlay_; }
    // While open: the entries' round buttons and their labels, the entry nearest the main button
    // first (the first entry of the list).
    QList<QAbstractButton*> entryButtons() const { return buttons_; }
    QList<QAbstractButton*> entryLabels() const { return labels_; }
    // Ends the main button's icon animation at once, where it settles.
    void finishAnimations();

    QSize sizeHint() const override;

  public slots:
    void open();
    void close();
    void toggle();

  signals:
    void openChanged(bool open);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    class MainButton;
    class EntryButton;
    class EntryLabel;

    QWidget* host() const;
    // Builds the entry rows from the provider, then places them.
    void fillEntries();
    // Puts each entry above the main button, spacing them closer when the host is short.
    void placeEntries();
    void choose(const std::function<void()>& action);
    // Closes, giving the focus back to the main button with `reason` when an entry had it.
    void closeMovingFocus(Qt::FocusReason reason);
    // The keyboard's stops while open: the main button, then the entries from the nearest.
    QList<QWidget*> tabStops() const;
    void animateIcon(bool toOpen);

    std::function<std::vector<SpeedDialEntry>()> provider_;
    QPointer<QWidget> host_;
    QColor overlayColor_;
    MainButton* main_;
    QVariantAnimation* iconAnimation_;
    QPointer<SpeedDialOverlay> overlay_;
    QList<QAbstractButton*> buttons_;
    QList<QAbstractButton*> labels_;
};
