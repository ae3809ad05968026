// The Panel Dojo page, which the drawer opens over the main frame; it closes back to it. Its
// content arrives with the community features, so for now it is an empty page under its title.
#pragma once

#include "app/widgets/page.h"

class PanelDojoPage : public Page {
    Q_OBJECT
  public:
    // The empty page under the title "Panel Dojo", translated.
    explicit PanelDojoPage(QWidget* parent = nullptr);
};
