/*
 * Runs the shared start-up template on the two global form pointers, which it fills by reference.
 */
#include "app/WinMain.h"

#include "app/Agreement.h"
#include "app/option.h"

int WinMain(void* hInstance, void* hPrevInstance, char* lpCmdLine, int nCmdShow) {
    (void)hInstance;
    (void)hPrevInstance;
    (void)lpCmdLine;
    (void)nCmdShow;
    return StartUp(Form1, Form2);
}
