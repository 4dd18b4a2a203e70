#pragma once
// The application object: owns the forms, runs the message loop and reports
// the exceptions that leave event handlers.

#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <vector>

#include "platform/ui/forms.h"

class TApplication : public QObject {
    Q_OBJECT

public:
    // Needs a QApplication. Becomes the global Application for its lifetime and
    // routes the maths functions' error reports to a message box.
    TApplication();
    ~TApplication() override;

    void Initialize();

    QString Title() const { return title_; }
    void SetTitle(const QString& title) { title_ = title; }

    // Creates a form owned by the application, stores it in Reference, runs
    // its creation event and shows it when its definition marks it visible. The
    // first form created becomes the main form once all that has finished. A
    // form whose construction throws leaves Reference empty; the exception
    // passes to the caller. Reference is emptied again when the form dies.
    template <class T>
    void CreateForm(T*& Reference) {
        Reference = nullptr;
        T* form = new T(this);
        Reference = form;
        Track(form, [&Reference] { Reference = nullptr; });
        FormCreated(form);
    }

    TForm* MainForm() const { return mainForm_; }

    // Asks the message loop to end. A request made before Run makes Run
    // return at once; a modal form shown meanwhile ends with result 2.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // Makes sure the main form is shown, then dispatches events until the
    // quit request arrives.
    void Run();

    // The one place through which event handlers run: an exception leaving
    // the handler is shown in the error box. Returns whether the handler
    // returned normally.
    bool Dispatch(const std::function<void()>& handler);

    // Reports the exception being handled (call from a catch block).
    void HandleException(QObject* Sender);
    // The error box: the message with the full-stop rule, as plain text, the
    // title as caption, an error icon and an OK button. An Exception's whole
    // Message() is shown, NUL characters included.
    void ShowException(const std::exception& E);

    // Called by TForm.
    void Adopt(TForm* form);
    void Release(TForm* form);

signals:
    void Terminating();

private:
    void Track(TForm* form, std::function<void()> clearReference);
    void FormCreated(TForm* form);

    QString title_;
    std::vector<TForm*> forms_;
    QPointer<TForm> mainForm_;
    bool terminated_ = false;
    bool running_ = false;
};

extern TApplication* Application;

// Runs an event handler through the application's dispatch point.
bool Dispatch(const std::function<void()>& handler);

// The user's decimal separator, from the default QLocale; '.' where that
// separator is no single byte.
char DecimalSeparator();
