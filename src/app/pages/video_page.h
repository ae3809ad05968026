// The recommended videos, which the drawer opens over the main frame: a pager
// over a grid of video cards, 24 to a page, newest first. A page that cannot be
// loaded says why and offers a retry; a page count that cannot be loaded leaves
// the pager at 1/1 and says so.
#pragma once

#include <QString>

#include "app/widgets/page.h"
#include "app/widgets/snack_bar.h"

class ListGrid;
class ListState;
class Pager;
struct HttpReply;

class VideoPage : public Page {
    Q_OBJECT
  public:
    // The page under the title "Recommended Video", translated; it asks for the
    // page count and the first page at once.
    explicit VideoPage(QWidget* parent = nullptr);

    Pager* pager() const { return pager_; }
    ListState* listState() const { return list_; }
    // The grid of the page shown, or null while none is.
    ListGrid* grid() const;

  public slots:
    // Asks for the number of pages; the pager shows it once it arrives.
    void fetchpagenum();
    // Asks for the page the pager shows; the list shows the spinner until it
    // arrives, and only the answer to the latest request is shown.
    void fetchPage();

  signals:
    // A page was shown (its grid may be empty) or failed.
    void pageSettled();

  private:
    void onPage(int serial, const HttpReply& reply);
    void onPageCount(const HttpReply& reply);
    // Shows a brief message about this page in `message`, told again at a change of language.
    void tell(MessageWords message);

    Pager* pager_;
    ListState* list_;
    // Numbers the page requests, so a late answer to an earlier one is dropped.
    int pageSerial_ = 0;
};
