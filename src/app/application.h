// The program's QApplication: it counts the event deliveries under way on the main thread, so
// that work meant for the event loop's own turn can tell when it is reached from inside another
// object's event handler (a button's press repaints the window at once, from inside the press).
#pragma once

#include <QApplication>

class Application : public QApplication {
  public:
    Application(int& argc, char** argv);
    ~Application() override;

    bool notify(QObject* receiver, QEvent* event) override;
};

// Whether the calling event delivery is the only one under way on this thread: not nested inside
// another object's event handler. Without an Application nothing is counted and the answer is
// true, as it was before deliveries were counted.
bool inOutermostDelivery();
