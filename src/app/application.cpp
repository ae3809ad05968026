#include "app/application.h"

namespace {

bool counting = false;
// Per thread: objects living in other threads get their events delivered there.
thread_local int deliveries = 0;

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    counting = true;
}

Application::~Application() {
    counting = false;
}

bool Application::notify(QObject* receiver, QEvent* event) {
    struct Delivery {
        Delivery() { ++deliveries; }
        ~Delivery() { --deliveries; }
    } delivery;
    return QApplication::notify(receiver, event);
}

bool inOutermostDelivery() {
    return !counting || deliveries <= 1;
}
