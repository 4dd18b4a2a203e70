#include "app/option.h"

#include <QColor>
#include <QDate>
#include <QLatin1String>
#include <QSignalBlocker>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/band_storage.h"
#include "app/profit_loss.h"
#include "app/sensitivity.h"
#include "app/settings.h"
#include "platform/numeric/conversions.h"
#include "platform/numeric/exceptions.h"
#include "platform/numeric/extended.h"
#include "platform/shell/shell.h"
#include "platform/ui/application.h"
#include "pricing/pricing.h"

TForm1* Form1 = nullptr;

namespace {

std::string TextOf(const QLineEdit* edit) { return edit->text().toStdString(); }

QString ToText(const std::string& text) { return QString::fromStdString(text); }

const QColor clBlack(0, 0, 0);
const QColor clBlue(0, 0, 255);
const QColor clGreen(0, 128, 0);
const QColor clRed(255, 0, 0);

// Chart titles by column (call, put) and row (price, then the sensitivities).
const char* const kChartTitles[2][6] = {
    {"CALL (Long)", "Delta CALL (Long)", "Gamma CALL (Long)", "Theta CALL (Long)",
     "Vega CALL (Long)", "Rho CALL (Long)"},
    {"PUT (Long)", "Delta PUT (Long)", "Gamma PUT (Long)", "Theta PUT (Long)", "Vega PUT (Long)",
     "Rho PUT (Long)"},
};

// The sensitivities of grid rows 2 to 6.
constexpr SensitivityKind kRowKinds[5] = {SensitivityKind::Delta, SensitivityKind::Gamma,
                                          SensitivityKind::Theta, SensitivityKind::Vega,
                                          SensitivityKind::Rho};

// The chart label of a price: its digits, formed once per pass and handed to
// all four series, which hold the same text at the same index once. The text
// is kept from pass to pass, so a long band allocates nothing per point.
// The band's prices rise by one from pass to pass: the label of the price
// after a whole price of 0 or more, written in digits alone, is the last one
// counted up by one, as the general number format would write it.
class ChartLabel {
public:
    explicit ChartLabel(char separator) : separator_(separator) {}
    QLatin1String operator()(double price) {
        if (!(digitsOnly_ && price == next_ && next_ < 1e15)) {
            text_ = GeneralNumberText(price, separator_);
            digitsOnly_ = price >= 0 && !text_.empty() &&
                          std::all_of(text_.begin(), text_.end(),
                                      [](char c) { return c >= '0' && c <= '9'; });
        } else {
            CountUp();
        }
        next_ = price + 1;
        return QLatin1String(text_.data(), static_cast<qsizetype>(text_.size()));
    }

private:
    // Counts the digits of the last label up by one.
    void CountUp() {
        for (std::size_t i = text_.size(); i-- > 0;) {
            if (text_[i] != '9') {
                ++text_[i];
                return;
            }
            text_[i] = '0';
        }
        text_.insert(text_.begin(), '1');
    }

    char separator_;
    std::string text_;
    bool digitsOnly_ = false;  // text_ is the digits of a whole price of 0 or more
    double next_ = 0;
};

// The seven pricing inputs, in the order of CallPrice's arguments.
struct PricingInputs {
    int code;
    double strike, underlying, days, yield, rate, vol;
};

// Reads and converts the pricing inputs in the order both calculating
// handlers read them: model code, strike, underlying, days, rate, volatility,
// yield. The first bad text raises its error; later fields are not read.
PricingInputs ReadPricingInputs(const TForm1& form, char separator) {
    PricingInputs in{};
    in.code = TextToInt(TextOf(form.Edit8));
    in.strike = TextToFloat(TextOf(form.Edit2), separator);
    in.underlying = TextToFloat(TextOf(form.Edit1), separator);
    in.days = TextToFloat(TextOf(form.Edit6), separator);
    in.rate = TextToFloat(TextOf(form.Edit4), separator);
    in.vol = TextToFloat(TextOf(form.Edit3), separator);
    in.yield = TextToFloat(TextOf(form.Edit5), separator);
    return in;
}

// Raises the out-of-memory error, before anything in the chart changes, when
// the four series cannot take the band low to high. What they hold now counts
// as given, since clearing them gives it back.
void CheckBandFits(const TForm1& form, int low, int high) {
    if (BandFits(low, high, kAlwaysGivenBytes)) return;
    const std::uint64_t held = form.Chart1->SeriesHeldBytes();
    const std::uint64_t available = AvailableMemoryBytes();
    const std::uint64_t given = available > UINT64_MAX - held ? UINT64_MAX : available + held;
    if (!BandFits(low, high, given)) throw EOutOfMemory();
}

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
void TForm1::Chart1DblClick() { Handle(&TForm1::Chart1DblClick); }
void TForm1::DateTimePicker2Change() { Handle(&TForm1::DateTimePicker2Change); }
void TForm1::Label9Click() { Handle(&TForm1::Label9Click); }
void TForm1::Label11Click() { Handle(&TForm1::Label11Click); }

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
    Edit8->setText(ToText(IntToText(IndexModel)));
    Label5->SetCaption(QStringLiteral("Index Price"));
    Label5->SetFontColor(clBlack);
}

void TForm1::TabSheet5Show(QObject* Sender) {
    (void)Sender;
    Edit8->setText(ToText(IntToText(FuturesModel)));
    Edit5->setText(QStringLiteral("0"));
    Label5->SetCaption(QStringLiteral("Futures Price"));
    Label5->SetFontColor(clGreen);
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
    const auto [code, strike, underlying, days, yield, rate, vol] =
        ReadPricingInputs(*this, separator);

    // results[row - 1][column - 1]: the price row, then the five sensitivities.
    double results[6][2];
    results[0][0] = CallPrice(code, strike, underlying, days, yield, rate, vol);
    results[0][1] = PutPrice(code, strike, underlying, days, yield, rate, vol);
    constexpr OptionKind options[] = {OptionKind::Call, OptionKind::Put};
    for (int column = 0; column < 2; ++column)
        for (int k = 0; k < 5; ++k)
            results[k + 1][column] = Sensitivity(kRowKinds[k], options[column], code, strike,
                                                 underlying, days, yield, rate, vol);

    for (int row = 1; row <= 6; ++row)
        for (int column = 1; column <= 2; ++column)
            StringGrid1->SetCell(column, row,
                                 ToText(GridNumberText(results[row - 1][column - 1], separator)));
}

void TForm1::StringGrid1SelectCell(QObject* Sender, int ACol, int ARow, bool& CanSelect) {
    (void)Sender;
    (void)CanSelect;
    const char separator = DecimalSeparator();
    const auto [code, strike, underlying, days, yield, rate, vol] =
        ReadPricingInputs(*this, separator);
    // Whole numbers truncated from the extended value read, never from a double.
    const int MilestoneDays = Trunc(TextToExtended(TextOf(Edit12), separator));
    const int Commission = Trunc(TextToExtended(TextOf(Edit11), separator));
    const int Multiplier = Trunc(TextToExtended(TextOf(Edit7), separator));

    const double callPremium = CallPrice(code, strike, underlying, days, yield, rate, vol);
    const double putPremium = PutPrice(code, strike, underlying, days, yield, rate, vol);

    // The band of whole prices: the volatility in percent of the price on
    // either side of it. An end outside the integer range fails here, before
    // the chart changes.
    const Extended spread = Extended(underlying) * vol / 100;
    const int low = Trunc(Extended(underlying) - spread);
    const int high = Trunc(Extended(underlying) + spread);

    if (ACol < 1 || ACol > 2 || ARow < 1 || ARow > 6) return;
    CheckBandFits(*this, low, high);
    const bool call = ACol == 1;

    Chart1->Title().Clear();
    Chart1->Title().SetFontColor(clGreen);
    Chart1->Title().Add(QString::fromLatin1(kChartTitles[ACol - 1][ARow - 1]));

    Series1->Clear();
    Series2->Clear();
    Series3->Clear();
    Series4->Clear();
    // Room for the whole band, taken at once, now that the old points are gone.
    const qsizetype points = low <= high ? qsizetype{high} - low + 1 : 0;
    const std::uint64_t labelChars = BandLabelChars(low, high);
    for (TLineSeries* series : {Series1, Series2, Series3, Series4})
        series->Reserve(points, static_cast<std::size_t>(labelChars));

    // Every point is labelled with its price; a failure during the passes
    // keeps the points appended so far.
    ChartLabel label(separator);
    if (ARow == 1) {
        // Profit and loss of one option bought (long) or sold (short) at its
        // premium, in dollars: at expiration, and with MilestoneDays left.
        const ProfitLossTerms terms{.option = call ? OptionKind::Call : OptionKind::Put,
                                    .premium = call ? callPremium : putPremium,
                                    .code = code,
                                    .strike = strike,
                                    .yield = yield,
                                    .rate = rate,
                                    .vol = vol,
                                    .milestoneDays = MilestoneDays,
                                    .multiplier = Multiplier,
                                    .commission = Commission};
        for (double x = low; x <= high; x += 1.0) {
            const ExpirationProfit atExpiration = ProfitAtExpiration(terms, x);
            const QLatin1String text = label(x);
            Series1->Add(atExpiration.longPosition, text, clBlue);
            Series2->Add(atExpiration.shortPosition, text, clGreen);
            // The short curve prices the option a second time rather than
            // reuse the long curve's price: each evaluation shows its own
            // maths boxes (at a charted price of 0, the log's box twice).
            Series3->Add(LongProfitAtMilestone(terms, x), text, clRed);
            Series4->Add(ShortProfitAtMilestone(terms, x), text, clRed);
        }
    } else {
        const SensitivityKind kind = kRowKinds[ARow - 2];
        const OptionKind option = call ? OptionKind::Call : OptionKind::Put;
        for (double x = low; x <= high; x += 1.0) {
            const double v = Sensitivity(kind, option, code, strike, x, days, yield, rate, vol);
            const QLatin1String text = label(x);
            Series1->Add(v, text, clBlue);
            Series2->Add(-v, text, clGreen);
            Series3->Add(0.0, text, clRed);
            Series4->Add(1.0, text, clRed);
        }
    }

    // The long view.
    Series1->SetActive(true);
    Series2->SetActive(false);
    Series3->SetActive(ARow == 1);
    Series4->SetActive(false);
}

void TForm1::Chart1DblClick(QObject* Sender) {
    (void)Sender;
    if (Series1->Active()) {
        Chart1->Title().Clear();
        Chart1->Title().SetFontColor(clRed);
        Chart1->Title().Add(QStringLiteral("Short"));
        Series1->SetActive(false);
        Series2->SetActive(true);
        if (Series3->Active()) {
            Series3->SetActive(false);
            Series4->SetActive(true);
        }
    } else {
        Chart1->Title().Clear();
        Chart1->Title().SetFontColor(clGreen);
        Chart1->Title().Add(QStringLiteral("Long"));
        Series2->SetActive(false);
        Series1->SetActive(true);
        if (Series4->Active()) {
            Series4->SetActive(false);
            Series3->SetActive(true);
        }
    }
}

// The links. Each asks the desktop once and ignores the answer: a missing
// browser or mail program changes nothing here.
void TForm1::Label9Click(QObject* Sender) {
    (void)Sender;
    ShellExecuteA(nullptr, "open", "iexplore.exe", WebSiteAddress, nullptr, SW_SHOW);
}

void TForm1::Label11Click(QObject* Sender) {
    (void)Sender;
    const std::string address = std::string("mailto:") + SupportAddress;
    ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOW);
}
