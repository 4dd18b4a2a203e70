#include "app/option.h"

#include <QColor>
#include <QDate>
#include <QSignalBlocker>

#include <string>

#include "app/sensitivity.h"
#include "platform/numeric/conversions.h"
#include "platform/numeric/extended.h"
#include "platform/ui/application.h"
#include "pricing/pricing.h"

TForm1* Form1 = nullptr;

namespace {

std::string TextOf(const QLineEdit* edit) { return edit->text().toStdString(); }

QString ToText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TForm1::TForm1(QObject* AOwner) : TForm(AOwner) { setupUi(this); }

void TForm1::Handle(void (TForm1::*handler)(QObject*)) {
    QObject* Sender = sender();
    Dispatch([this, handler, Sender] { (this->*handler)(Sender); });
}

void TForm1::BitBtn2Click() { Handle(&TForm1::BitBtn2Click); }
void TForm1::TabSheet2Show() { Handle(&TForm1::TabSheet2Show); }
void TForm1::TabSheet5Show() { Handle(&TForm1::TabSheet5Show); }
void TForm1::FormCreate() { Handle(&TForm1::FormCreate); }
void TForm1::DateTimePicker2Change() { Handle(&TForm1::DateTimePicker2Change); }

void TForm1::StringGrid1SelectCell(int ACol, int ARow, bool& CanSelect) {
    QObject* Sender = sender();
    if (!Dispatch([&] { StringGrid1SelectCell(Sender, ACol, ARow, CanSelect); })) CanSelect = false;
}

void TForm1::FormCreate(QObject* Sender) {
    (void)Sender;
    StringGrid1->SetCell(1, 0, QStringLiteral("Call"));
    StringGrid1->SetCell(2, 0, QStringLiteral("Put"));
    StringGrid1->SetCell(0, 1, QStringLiteral("Theoretical Price"));
    StringGrid1->SetCell(0, 2, QStringLiteral("Delta"));
    StringGrid1->SetCell(0, 3, QStringLiteral("Gamma"));
    StringGrid1->SetCell(0, 4, QStringLiteral("Theta"));
    StringGrid1->SetCell(0, 5, QStringLiteral("Vega"));
    StringGrid1->SetCell(0, 6, QStringLiteral("Rho"));
    // Setting today here is not a change of date made by the user.
    const QSignalBlocker blocker(DateTimePicker2);
    DateTimePicker2->setDate(QDate::currentDate());
}

void TForm1::TabSheet2Show(QObject* Sender) {
    (void)Sender;
    Edit8->setText(QStringLiteral("2"));
    Label5->SetCaption(QStringLiteral("Index Price"));
    Label5->SetFontColor(QColor(0, 0, 0));
}

void TForm1::TabSheet5Show(QObject* Sender) {
    (void)Sender;
    Edit8->setText(QStringLiteral("3"));
    Edit5->setText(QStringLiteral("0"));
    Label5->SetCaption(QStringLiteral("Futures Price"));
    Label5->SetFontColor(QColor(0, 128, 0));
}

void TForm1::DateTimePicker2Change(QObject* Sender) {
    (void)Sender;
    const QDate E = DateTimePicker2->date();
    const QDate T = QDate::currentDate();
    const double D = static_cast<double>(T.daysTo(E));
    const int n = Trunc(Extended(D) + Extended(1));
    const QString text = ToText(IntToText(n));
    Edit6->setText(text);
    Edit12->setText(text);
}

void TForm1::BitBtn2Click(QObject* Sender) {
    (void)Sender;
    const char separator = DecimalSeparator();
    const int code = TextToInt(TextOf(Edit8));
    const double strike = TextToFloat(TextOf(Edit2), separator);
    const double underlying = TextToFloat(TextOf(Edit1), separator);
    const double days = TextToFloat(TextOf(Edit6), separator);
    const double rate = TextToFloat(TextOf(Edit4), separator);
    const double vol = TextToFloat(TextOf(Edit3), separator);
    const double yield = TextToFloat(TextOf(Edit5), separator);

    // results[row - 1][column - 1]: the price row, then the five sensitivities.
    double results[6][2];
    results[0][0] = CallPrice(code, strike, underlying, days, yield, rate, vol);
    results[0][1] = PutPrice(code, strike, underlying, days, yield, rate, vol);
    constexpr SensitivityKind kinds[] = {SensitivityKind::Delta, SensitivityKind::Gamma,
                                         SensitivityKind::Theta, SensitivityKind::Vega,
                                         SensitivityKind::Rho};
    constexpr OptionKind options[] = {OptionKind::Call, OptionKind::Put};
    for (int column = 0; column < 2; ++column)
        for (int k = 0; k < 5; ++k)
            results[k + 1][column] = Sensitivity(kinds[k], options[column], code, strike,
                                                 underlying, days, yield, rate, vol);

    for (int row = 1; row <= 6; ++row)
        for (int column = 1; column <= 2; ++column)
            StringGrid1->SetCell(column, row,
                                 ToText(GridNumberText(results[row - 1][column - 1], separator)));
}

void TForm1::StringGrid1SelectCell(QObject* Sender, int ACol, int ARow, bool& CanSelect) {
    // The chart of the selected result is built here.
    (void)Sender;
    (void)ACol;
    (void)ARow;
    (void)CanSelect;
}
