// The character wiki page, which the character basics panel opens over the main frame; it closes
// back to it. Its content arrives with the community features, so for now it is an empty page under
// its title.
#pragma once

#include "app/widgets/page.h"

class WikiPage : public Page {
    Q_OBJECT
  public:
    // The empty page under the title "Suldane Wiki", translated.
    explicit WikiPage(QWidget* parent = nullptr);
};
