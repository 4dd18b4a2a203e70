/*
 * Creates the QApplication first, since WinMain's start-up needs one.
 */
#include <QApplication>

#include "app/WinMain.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    char commandLine[] = "";
    return WinMain(nullptr, nullptr, commandLine, 0);
}
