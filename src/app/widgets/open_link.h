// Opening a web address from a button: the user always sees something happen, the browser or a
// message saying no browser could be started.
#pragma once

class QUrl;
class QWidget;

// Hands `url` to the program's URL opener; when it cannot be opened (no browser, or not a web
// address) a snack bar on `from`'s window says so. Returns whether the browser took it.
bool openLinkOrSay(QWidget* from, const QUrl& url);
