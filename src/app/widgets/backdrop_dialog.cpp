#include "app/widgets/backdrop_dialog.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Covers its window from edge to edge, following its size; a press on it closes the dialog.
class Backdrop : public QWidget {
  public:
    Backdrop(QWidget* window, QDialog* dialog) : QWidget(window), dialog_(dialog) {
        setObjectName(QStringLiteral("dialogBackdrop"));
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(window->rect());
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
        }
        return false;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), BackdropDialog::backdropColor());
    }
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        // Closing on the press, not the release, so that the release cannot reach the page.
        if (dialog_) dialog_->reject();
    }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    void wheelEvent(QWheelEvent* event) override { event->accept(); }

  private:
    QPointer<QDialog> dialog_;
};

}  // namespace

BackdropDialog::BackdropDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

BackdropDialog::~BackdropDialog() {
    liftBackdrop();
}

void BackdropDialog::liftBackdrop() {
    if (!backdrop_) return;
    backdrop_->hide();
    // Later: the press on the cover that closes the dialog is still being handled.
    backdrop_->deleteLater();
    backdrop_ = nullptr;
}

QColor BackdropDialog::backdropColor() {
    return QColor(0, 0, 0, 138);
}

void BackdropDialog::setVisible(bool visible) {
    if (visible && !isVisible() && parentWidget()) {
        // A modal dialog would block the window, and with it the clicks beside the dialog that
        // close it; the cover keeps the window from being used instead.
        setWindowModality(Qt::NonModal);
        liftBackdrop();
        auto* cover = new Backdrop(parentWidget()->window(), this);
        cover->show();
        cover->raise();
        backdrop_ = cover;
    } else if (!visible) {
        liftBackdrop();
    }
    QDialog::setVisible(visible);
}
