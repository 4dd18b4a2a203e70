#include "app/WinMain.h"

#include "app/Agreement.h"
#include "app/option.h"
#include "platform/numeric/exceptions.h"
#include "platform/ui/application.h"

int WinMain(void* hInstance, void* hPrevInstance, char* lpCmdLine, int nCmdShow) {
    (void)hInstance;
    (void)hPrevInstance;
    (void)lpCmdLine;
    (void)nCmdShow;
    TApplication application;
    try {
        Application->Initialize();
        Application->SetTitle(QStringLiteral("Tarvelo 1.3"));
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
        if (Form2->ShowModal() != 1) Application->Terminate();
        Application->Run();
    } catch (const Exception& E) {
        Application->ShowException(E);
    }
    return 0;
}
