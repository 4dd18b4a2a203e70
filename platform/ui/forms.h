#pragma once
// The form: a top-level window built from its form definition. Besides the
// widgets, the definition carries as dynamic properties of the top-level
// widget what uic does not apply itself:
//   Left, Top     position of the frame on the screen
//   Visible       shown at the end of its creation
//   BorderStyle   "bsSingle" (fixed window) or "bsDialog" (fixed dialog frame)
//   BorderIcons   comma-separated: biSystemMenu, biMinimize, biMaximize

#include <QPointer>
#include <QPushButton>
#include <QWidget>

class TForm : public QWidget {
    Q_OBJECT

public:
    // An owner that is the application object owns the form and destroys it.
    explicit TForm(QObject* AOwner);
    ~TForm() override;

    QObject* Owner() const { return owner_; }

    int ModalResult() const { return modalResult_; }
    void SetModalResult(int value);

    // Shows the form modally: every other window of the program takes no
    // input until the modal result is not 0; then the form is hidden, the
    // window active before is activated again and the result returned. The
    // close box and termination of the application give 2.
    int ShowModal();

    // Applies the definition's window settings and sizes the labels to their
    // captions; called once the constructor has built the controls.
    void Loaded();

signals:
    // The form's creation event, raised once after Loaded.
    void OnCreate();
    void ModalResultChanged();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QObject* owner_;
    QPointer<QPushButton> defaultButton_;
    int modalResult_ = 0;
    bool modal_ = false;
};
