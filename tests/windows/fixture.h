#pragma once
// The main window as start-up creates it, shown and active.

#include <QApplication>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include "app/option.h"
#include "app/version.h"
#include "platform/ui/application.h"
#include "support.h"

struct MainWindowTest : ::testing::Test {
    MainWindowTest() {
        app.SetTitle(QString::fromLatin1(ApplicationTitle));
        app.CreateForm(form);
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
    }

    void ShowTab(int index) {
        QTabBar* bar = form->PageControl1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    void Calculate() {
        QTest::mouseClick(form->PageControl1->currentIndex() == 0 ? form->BitBtn1 : form->BitBtn3,
                          Qt::LeftButton);
    }
    // The twelve result cells, row by row.
    std::vector<QString> Results() const {
        std::vector<QString> cells;
        for (int row = 1; row <= 6; ++row)
            for (int col = 1; col <= 2; ++col) cells.push_back(form->StringGrid1->Cell(col, row));
        return cells;
    }

    // Declared before the application, which empties it when the form dies.
    TForm1* form = nullptr;
    TApplication app;
    BoxAnswerer boxes;
};
