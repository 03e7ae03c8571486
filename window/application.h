// The application object: title, default font and icon, and the standard error display that
// shows any failure leaving an event handler.
#pragma once

#include <QApplication>
#include <exception>
#include <functional>

class Application : public QApplication {
    Q_OBJECT

public:
    static inline const QString Title = QStringLiteral("Tarvelin");

    Application(int& argc, char** argv);

    // The running application, or nullptr when there is none of this class.
    static Application* Instance();

    // Runs an event handler; a failure that leaves it goes to the error display.
    static void Dispatch(const std::function<void()>& handler);

    // Lets go of every held button and auto-repeat, then shows the failure in a modal box.
    void HandleException(const std::exception& failure);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    static void CancelHeldInput();
};

// Shows the window for the first time centred on the whole virtual desktop, its frame counted,
// never above or left of the desktop's origin.
void ShowCentred(QWidget& window);
