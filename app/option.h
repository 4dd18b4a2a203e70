#pragma once
// Unit option: the main window.

#include "platform/ui/forms.h"
#include "ui_TForm1.h"

class TForm1 : public TForm, public Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QObject* AOwner);

    // The event handlers. Each may throw; the slots below, which the form
    // definition binds to the events, run them through the application's
    // dispatch point.
    void BitBtn2Click(QObject* Sender);
    void TabSheet2Show(QObject* Sender);
    void TabSheet5Show(QObject* Sender);
    void StringGrid1SelectCell(QObject* Sender, int ACol, int ARow, bool& CanSelect);
    void FormCreate(QObject* Sender);
    void Chart1DblClick(QObject* Sender);
    void DateTimePicker2Change(QObject* Sender);
    void Label9Click(QObject* Sender);
    void Label11Click(QObject* Sender);

public slots:
    void BitBtn2Click();
    void TabSheet2Show();
    void TabSheet5Show();
    // CanSelect becomes false when the handler fails, so that the grid keeps
    // its current cell.
    void StringGrid1SelectCell(int ACol, int ARow, bool& CanSelect);
    void FormCreate();
    void Chart1DblClick();
    void DateTimePicker2Change();
    void Label9Click();
    void Label11Click();

private:
    void Handle(void (TForm1::*handler)(QObject*));
};

extern TForm1* Form1;
