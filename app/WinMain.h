#pragma once
// The program's start-up: the main window, the agreement dialog, and the
// message loop once the agreement is accepted. Needs a QApplication; the four
// arguments of a windowed program's entry are not used. Returns 0.

int WinMain(void* hInstance, void* hPrevInstance, char* lpCmdLine, int nCmdShow);
