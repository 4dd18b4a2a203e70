#include "platform/ui/application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QLocale>
#include <QMessageBox>

#include <algorithm>
#include <new>
#include <string>

#include "platform/numeric/conversions.h"
#include "platform/numeric/exceptions.h"
#include "platform/numeric/mathfunctions.h"
#include "platform/ui/forms.h"

TApplication* Application = nullptr;

namespace {

// The maths functions' own box, captioned with the program's file name.
void ShowMathError(std::string_view text) {
    const QString caption = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QMessageBox box(QMessageBox::Critical, caption,
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                    QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace

TApplication::TApplication() {
    Application = this;
    // Only Terminate ends the message loop (closing the main form calls it).
    QApplication::setQuitOnLastWindowClosed(false);
    // The form definitions name the classic Windows faces; take the
    // metric-compatible faces where they exist.
    static const bool substituted = [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
        QFont::insertSubstitutions(QStringLiteral("MS Serif"), {QStringLiteral("Liberation Serif"),
                                                                QStringLiteral("Times New Roman")});
        return true;
    }();
    (void)substituted;
    SetMathErrorReporter(ShowMathError);
}

// The loop ends because each form's destructor calls Release, which takes that form out of the
// list.
TApplication::~TApplication() {
    // Destroy the owned forms, the last created first.
    while (!forms_.empty()) delete forms_.back();
    // An empty function brings back the default reporter, so later maths errors no longer open a
    // box.
    SetMathErrorReporter({});
    if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {}

void TApplication::Adopt(TForm* form) { forms_.push_back(form); }

void TApplication::Release(TForm* form) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
}

// Uses the form's destroyed signal, so the caller's pointer is emptied whoever deletes the form.
void TApplication::Track(TForm* form, std::function<void()> clearReference) {
    connect(form, &QObject::destroyed, this, [clear = std::move(clearReference)] { clear(); });
}

void TApplication::FormCreated(TForm* form) {
    form->Loaded();
    // The handlers bound to it run through Dispatch themselves.
    emit form->OnCreate();
    if (form->property("Visible").toBool()) form->show();
    // Comes last, so MainForm() is still null while the first form's OnCreate handlers run. The
    // QPointer clears itself when that form dies, and the next form created then takes its place.
    if (!mainForm_) mainForm_ = form;
}

void TApplication::Terminate() {
    terminated_ = true;
    emit Terminating();
    if (running_)
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void TApplication::Run() {
    if (mainForm_) mainForm_->show();
    if (terminated_) return;
    running_ = true;
    QApplication::exec();
    running_ = false;
}

// Catches std::exception and its descendants; an exception of another type passes on to the
// caller.
bool TApplication::Dispatch(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception&) {
        HandleException(this);
        return false;
    }
}

void TApplication::HandleException(QObject* Sender) {
    (void)Sender;
    try {
        throw;
    } catch (const std::bad_alloc&) {
        // An allocation that failed is the class library's out-of-memory error.
        ShowException(EOutOfMemory());
    } catch (const std::exception& e) {
        ShowException(e);
    }
}

void TApplication::ShowException(const std::exception& E) {
    // An Exception's message may hold a NUL (typed text is quoted in it);
    // what() would end there.
    const auto* own = dynamic_cast<const Exception*>(&E);
    const std::string message = ErrorBoxMessage(own ? std::string_view(own->Message()) : E.what());
    // The message quotes what the user typed: never read it as markup.
    QMessageBox box(QMessageBox::Critical, title_, QString::fromStdString(message),
                    QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool Dispatch(const std::function<void()>& handler) { return Application->Dispatch(handler); }

char DecimalSeparator() {
    // The numbers are read and written as bytes: a separator that is no
    // single byte (Arabic U+066B) is replaced by '.' both ways.
    const QString point = QLocale().decimalPoint();
    if (point.size() != 1 || point.front().unicode() >= 0x80) return '.';
    return static_cast<char>(point.front().unicode());
}
