/*
 * Turns a designed widget into a working top-level window and runs it modally when asked. The
 * constructor registers the form with its application, and Loaded then applies the dynamic
 * properties, before the form is first shown. ShowModal spins a local event loop until
 * modalResult_ is not 0; buttons, the close box and Terminate all end it through that one value.
 */
#include "platform/ui/forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QPointer>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/grids.h"

// The widget has no Qt parent, so it is a window of its own; an owner that is not a TApplication
// is remembered but does not adopt it.
TForm::TForm(QObject* AOwner) : QWidget(nullptr), owner_(AOwner) {
    if (auto* app = qobject_cast<TApplication*>(AOwner)) app->Adopt(this);
}

TForm::~TForm() {
    if (auto* app = qobject_cast<TApplication*>(owner_)) app->Release(this);
}

void TForm::Loaded() {
    const QString style = property("BorderStyle").toString();
    const QStringList icons = property("BorderIcons").toString().split(',', Qt::SkipEmptyParts);
    const auto has = [&icons](const char* name) { return icons.contains(QLatin1String(name)); };

    Qt::WindowFlags flags = (style == QLatin1String("bsDialog") ? Qt::Dialog : Qt::Window) |
                            Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (has("biSystemMenu")) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style != QLatin1String("bsDialog")) {
        if (has("biMinimize")) flags |= Qt::WindowMinimizeButtonHint;
        if (has("biMaximize")) flags |= Qt::WindowMaximizeButtonHint;
    }
    // setWindowFlags hides a visible widget, so Loaded has to run before the form is shown.
    setWindowFlags(flags);
    // Freezes the size the constructor gave the form.
    if (style == QLatin1String("bsSingle") || style == QLatin1String("bsDialog"))
        setFixedSize(size());
    const QVariant left = property("Left"), top = property("Top");
    if (left.isValid() && top.isValid()) move(left.toInt(), top.toInt());

    // A focused button takes over the default role; elsewhere the designed
    // default button has it.
    for (TButton* button : findChildren<TButton*>())
        if (button->isDefault()) defaultButton_ = button;
    // Focus moving to another window, or to nothing, leaves the default button as it is. Focus on
    // a control that is no TButton gives the role back to the designed one.
    if (defaultButton_)
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (!now || now->window() != this) return;
            auto* focused = qobject_cast<TButton*>(now);
            for (TButton* button : findChildren<TButton*>())
                button->setDefault(focused ? button == focused : button == defaultButton_);
        });

    for (TLabel* label : findChildren<TLabel*>()) label->AdjustBounds();
    for (TStringGrid* grid : findChildren<TStringGrid*>()) grid->Loaded();
}

void TForm::SetModalResult(int value) {
    modalResult_ = value;
    emit ModalResultChanged();
}

int TForm::ShowModal() {
    // A QPointer, since that window may be destroyed while the modal form is up.
    QPointer<QWidget> active = QApplication::activeWindow();
    // The main form may not have been activated yet when it was just shown.
    if (!active && Application && Application->MainForm() != this) active = Application->MainForm();
    // A result left from an earlier showing would end this one at once.
    modalResult_ = 0;
    modal_ = true;
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    // The focus goes to the first control in tab order.
    QWidget* first = nextInFocusChain();
    // The focus chain is a ring, so the search stops at the form itself when no control can take
    // the focus.
    while (first != this && !(first->isVisibleTo(this) && first->isEnabled() &&
                              (first->focusPolicy() & Qt::TabFocus)))
        first = first->nextInFocusChain();
    if (first != this) first->setFocus(Qt::TabFocusReason);

    QEventLoop loop;
    const auto quit = [this, &loop] {
        // A result already chosen is kept; termination fills in 2 only where there is none.
        if (Application && Application->Terminated() && modalResult_ == 0) modalResult_ = 2;
        if (modalResult_ != 0) loop.quit();
    };
    connect(this, &TForm::ModalResultChanged, &loop, quit);
    if (Application) connect(Application, &TApplication::Terminating, &loop, quit);
    // Catches a termination requested before the connections were made. Quitting a loop that is
    // not yet running has no effect on a later exec, so the while condition is what skips it.
    quit();
    while (modalResult_ == 0) loop.exec(QEventLoop::DialogExec);

    hide();
    setWindowModality(Qt::NonModal);
    modal_ = false;
    if (active) active->activateWindow();
    return modalResult_;
}

void TForm::closeEvent(QCloseEvent* event) {
    if (modal_) {
        // The close box of a modal form answers Cancel; ShowModal hides it.
        event->ignore();
        // Ignoring the event keeps the window up until ShowModal's loop ends and hides it.
        SetModalResult(2);
        return;
    }
    event->accept();
    // Closing a form other than the main one merely hides it, and the program runs on.
    if (Application && Application->MainForm() == this) Application->Terminate();
}
