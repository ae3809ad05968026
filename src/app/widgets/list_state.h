// The three faces of a list that loads from the network: a spinner while its request runs, the
// reason with a Retry button when it failed, and its content once it arrived.
#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QStackedLayout;
class QTimer;

// A turning arc in the palette's highlight colour; it turns only while shown.
class Spinner : public QWidget {
    Q_OBJECT
  public:
    explicit Spinner(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {36, 36}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QTimer* timer_;
    int angle_ = 0;
};

class ListState : public QWidget {
    Q_OBJECT
  public:
    enum class Face { loading, failed, content };

    // A list `height` high (it keeps that height in every face), loading at first.
    explicit ListState(int height, QWidget* parent = nullptr);

    Face face() const { return face_; }
    // The centred spinner.
    void showLoading();
    // The reason, centred, with a Retry button under it.
    void showFailure(const QString& reason);
    // `content` in place of the previous content (which is deleted), shown.
    void showContent(QWidget* content);

    QWidget* content() const { return content_; }
    QLabel* reasonLabel() const { return reason_; }
    QPushButton* retryButton() const { return retry_; }
    Spinner* spinner() const { return spinner_; }

    // Sets the text of the Retry button (translated by the caller).
    void setRetryText(const QString& text);

  signals:
    // The Retry button was pressed; the face is already back to loading.
    void retryRequested();

  private:
    QStackedLayout* stack_;
    Spinner* spinner_;
    QWidget* failure_;
    QLabel* reason_;
    QPushButton* retry_;
    QPointer<QWidget> content_;
    Face face_ = Face::loading;
};
