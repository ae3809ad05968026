// A pager under a paged list: previous button, "page/count" and next button in a box of a given
// width and 40 high, centred in its row.
#pragma once

#include <QWidget>

#include "core/components/community/pager_model.h"

class QLabel;
class QPushButton;

class Pager : public QWidget {
    Q_OBJECT
  public:
    // A pager whose box is `boxWidth` wide, split into three equal parts; page 1 of 1.
    explicit Pager(int boxWidth, QWidget* parent = nullptr);

    int page() const { return model_.page; }
    int pageCount() const { return model_.pageCount; }
    const community::PagerModel& model() const { return model_; }

    // Shows `page` and emits pageChanged when it differs from the page shown.
    void setPage(int page);
    // Shows `count` (a count below 1 counts as 1) without emitting anything.
    void setPageCount(int count);

    QPushButton* previousButton() const { return previous_; }
    QPushButton* nextButton() const { return next_; }
    QLabel* pageLabel() const { return label_; }

  signals:
    // The shown page changed, by a button or by setPage.
    void pageChanged(int page);

  private:
    void refresh();

    community::PagerModel model_;
    QPushButton* previous_;
    QLabel* label_;
    QPushButton* next_;
};
