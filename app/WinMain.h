#pragma once
// The program's start-up: the main window, the agreement dialog, and the
// message loop once the agreement is accepted. Needs a QApplication.

#include "app/version.h"
#include "platform/numeric/exceptions.h"
#include "platform/ui/application.h"

// The start-up sequence for a main window class and a dialog class, each
// stored in its reference. An Exception that escapes it is shown in the error
// box; the result is 0 in every case that returns.
template <class TMainForm, class TDialog>
int StartUp(TMainForm*& MainForm, TDialog*& Dialog) {
    TApplication application;
    try {
        Application->Initialize();
        Application->SetTitle(QString::fromLatin1(ApplicationTitle));
        Application->CreateForm(MainForm);
        Application->CreateForm(Dialog);
        if (Dialog->ShowModal() != 1) Application->Terminate();
        Application->Run();
    } catch (const Exception& E) {
        Application->ShowException(E);
    }
    return 0;
}

// The entry of the windowed program: StartUp with Form1 and Form2. The four
// arguments of such an entry are not used.
int WinMain(void* hInstance, void* hPrevInstance, char* lpCmdLine, int nCmdShow);
