#include "platform/chart/chart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QEvent>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QImage>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QRubberBand>
#include <QSet>
#include <QValueAxis>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <type_traits>

namespace {

// Smallest pixel margin kept on each side, so that edge labels are not cut.
constexpr int kMinMarginPixels = 4;
// Least distance between two bottom labels, in pixels, and in line heights
// of the label font for turned labels: closer ones are shortened to "...".
constexpr double kMinLabelSpacing = 20;
constexpr double kTurnedLabelSpacing = 1.75;
// Least distance between two left-axis ticks, in pixels.
constexpr double kMinTickSpacing = 40;
// The left axis reaches no further than this either way, so that every span
// and step formed from its ends stays a finite double.
constexpr double kLargestValue = DBL_MAX / 8;
// A left range narrower than this share of its largest end, or narrower than
// kSmallestSpan, is taken as flat: its variation is below what labels show.
constexpr double kFlatShare = 1e-9;
constexpr double kSmallestSpan = 1e-290;
// Rounding the left range out to whole steps ignores an excess of less than
// this share of a step.
constexpr double kRoundingTolerance = 1e-3;
// Left labels that would take more digits than this are written with an
// exponent.
constexpr int kMostPlainDigits = 12;
// Least distance between neighbouring points, in pixels, for markers to be
// drawn; closer points are drawn as the line alone.
constexpr double kMinMarkerSpacing = 3;
// Text for an axis that has no labels to show; it is drawn transparent.
constexpr char16_t kPlaceholderLabel[] = u"0000";
// A drag shorter than this in either direction neither zooms nor unzooms.
constexpr int kMinDragPixels = 6;
// Appended to repeated bottom labels: the axis keeps only one of equal texts.
constexpr char16_t kLabelFiller = u'\u200B';

// The smallest of 1, 2 and 5 times a power of ten that is at least raw.
double NiceStep(double raw) {
    if (!(raw > 0) || !std::isfinite(raw)) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * power >= raw * (1 - 1e-12)) return m * power;
    }
    return 10 * power;
}

// The range a left axis shows for values from low to high, before rounding
// out: within the largest magnitude it can show, and with a small band around
// the middle when the values are flat or nearly so.
void FitLeftRange(double& low, double& high) {
    low = std::clamp(low, -kLargestValue, kLargestValue);
    high = std::clamp(high, -kLargestValue, kLargestValue);
    const double largest = std::max(std::abs(low), std::abs(high));
    if (high - low >= std::max(largest * kFlatShare, kSmallestSpan)) return;
    const double middle = low + (high - low) / 2;
    const double pad = std::abs(middle) / 10 >= kSmallestSpan ? std::abs(middle) / 10 : 1;
    low = middle - pad;
    high = middle + pad;
}

// A fixed (zoomed) range made wide enough for ticks to stay apart.
void WidenLeftRange(double& low, double& high) {
    low = std::clamp(low, -kLargestValue, kLargestValue);
    high = std::clamp(high, -kLargestValue, kLargestValue);
    const double least =
        std::max(std::max(std::abs(low), std::abs(high)) * kFlatShare, kSmallestSpan);
    if (high - low >= least) return;
    const double middle = low + (high - low) / 2;
    low = middle - least / 2;
    high = middle + least / 2;
}

// Ticks of a left axis: whole multiples of a step of 1, 2 or 5 times a power
// of ten, at most one per kMinTickSpacing pixels.
struct LeftTicks {
    double low;
    double high;
    double step;
    std::vector<double> at;
};

// With roundOut the range grows to the nearest ticks outside it, so that
// both its ends carry one (up to the rounding tolerance); otherwise it stays and only the ticks
// inside it are kept. low < high, both finite, as FitLeftRange or WidenLeftRange give.
LeftTicks MakeLeftTicks(double low, double high, double plotHeight, bool roundOut) {
    const double most = std::max(1.0, std::floor(plotHeight / kMinTickSpacing));
    double step = NiceStep((high - low) / most);
    double first = 0, last = 0;
    for (;;) {
        if (roundOut) {
            first = std::floor(low / step + kRoundingTolerance);
            last = std::ceil(high / step - kRoundingTolerance);
            if (last <= first) last = first + 1;
        } else {
            first = std::ceil(low / step);
            last = std::floor(high / step);
        }
        const double next = NiceStep(step * 1.5);
        if (last - first <= most || !std::isfinite(next) || next <= step) break;
        step = next;
    }
    LeftTicks ticks{low, high, step, {}};
    for (double k = first; k <= last; ++k) {
        const double at = k * step;
        ticks.at.push_back(at == 0 ? 0.0 : at);  // no negative zero
    }
    if (roundOut) {
        // An excess within the tolerance still counts, a fraction of a pixel
        // beyond the end tick.
        ticks.low = std::min(ticks.at.front(), low);
        ticks.high = std::max(ticks.at.back(), high);
    }
    return ticks;
}

// The label of a tick at value, for ticks step apart on an axis reaching
// largest either way: as many decimals as the step needs, or an exponent
// where the plain digits would be too many. Zero carries no sign.
QString LeftLabel(double value, double step, double largest, const QLocale& locale) {
    const int stepDigit = int(std::floor(std::log10(step) + 1e-9));
    const int leadDigit = largest > 0 ? int(std::floor(std::log10(largest) + 1e-9)) : 0;
    const int decimals = std::max(0, -stepDigit);
    const bool plain = std::max(leadDigit, 0) + 1 + decimals <= kMostPlainDigits;
    if (value == 0) return plain ? locale.toString(0.0, 'f', decimals) : locale.toString(0);
    QString text = plain ? locale.toString(value, 'f', decimals)
                         : locale.toString(value, 'e', std::max(0, leadDigit - stepDigit));
    // A value that rounds to zero is written without its sign.
    bool nonZero = false;
    for (QChar c : text) {
        if (c == QLatin1Char('e') || c == QLatin1Char('E')) break;
        if (c.isDigit() && c.digitValue() != 0) {
            nonZero = true;
            break;
        }
    }
    if (!nonZero && text.startsWith(locale.negativeSign()))
        text.remove(0, locale.negativeSign().size());
    return text;
}

// The part of the polyline points that lies between low and high: segments
// that leave the band end where they cross it. Keeps pixel coordinates small
// when values lie far outside the shown range.
void ClipToBand(QList<QPointF>& points, double low, double high) {
    bool inside = true;
    for (const QPointF& p : points) {
        if (p.y() < low || p.y() > high) {
            inside = false;
            break;
        }
    }
    if (inside) return;
    auto crossing = [](const QPointF& a, const QPointF& b, double y) {
        // Halved first, so that differences of huge values do not overflow.
        const double t = (y / 2 - a.y() / 2) / (b.y() / 2 - a.y() / 2);
        return QPointF(a.x() + t * (b.x() - a.x()), y);
    };
    QList<QPointF> clipped;
    clipped.reserve(points.size() + 8);
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QPointF& b = points[i];
        const bool bIn = b.y() >= low && b.y() <= high;
        if (i > 0) {
            const QPointF& a = points[i - 1];
            const bool aIn = a.y() >= low && a.y() <= high;
            if (aIn && !bIn) {
                clipped.append(crossing(a, b, b.y() < low ? low : high));
            } else if (!aIn && bIn) {
                clipped.append(crossing(a, b, a.y() < low ? low : high));
            } else if (!aIn && !bIn && (a.y() < low) != (b.y() < low)) {
                clipped.append(crossing(a, b, a.y() < low ? low : high));
                clipped.append(crossing(a, b, b.y() < low ? low : high));
            }
        }
        if (bIn) clipped.append(b);
    }
    points = std::move(clipped);
}

// Appends the points first..last of values as they can be seen at width
// pixels across the x range [low, high]. Up to two points per pixel column
// all points are kept; beyond that each column keeps its first, lowest,
// highest and last point, in index order. Values that are not finite are
// left out.
void ReducePoints(const std::vector<double>& values, qsizetype first, qsizetype last, double low,
                  double high, double width, QList<QPointF>& out) {
    if (last < first) return;
    const double count = double(last) - double(first) + 1;
    if (count <= 2 * width || !(high > low)) {
        out.reserve(out.size() + (last - first + 1));
        for (qsizetype i = first; i <= last; ++i) {
            if (std::isfinite(values[i])) out.append(QPointF(double(i), values[i]));
        }
        return;
    }
    out.reserve(out.size() + qsizetype(4 * (width + 2)));
    const double scale = width / (high - low);
    long long column = LLONG_MIN;
    qsizetype firstIndex = -1, lowIndex = -1, highIndex = -1, lastIndex = -1;
    auto flush = [&] {
        if (firstIndex < 0) return;
        qsizetype picked[4] = {firstIndex, lowIndex, highIndex, lastIndex};
        std::sort(picked, picked + 4);
        for (int k = 0; k < 4; ++k) {
            if (k == 0 || picked[k] != picked[k - 1])
                out.append(QPointF(double(picked[k]), values[picked[k]]));
        }
    };
    for (qsizetype i = first; i <= last; ++i) {
        const double v = values[i];
        if (!std::isfinite(v)) continue;
        // std::floor in line: a call per point adds up over a long series.
        const double at = (double(i) - low) * scale;
        const auto truncated = static_cast<long long>(at);
        const long long c = truncated - (at < double(truncated) ? 1 : 0);
        if (c != column) {
            flush();
            column = c;
            firstIndex = lowIndex = highIndex = i;
        } else {
            if (v < values[lowIndex]) lowIndex = i;
            if (v > values[highIndex]) highIndex = i;
        }
        lastIndex = i;
    }
    flush();
}

QImage PointerImage(const TLineSeries& series, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QPen(series.pointerPenColor(), 1));
    painter.setBrush(series.pointerBrushColor());
    const QRectF box(0.5, 0.5, size - 1, size - 1);
    if (series.pointerStyle() == TLineSeries::Circle) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawEllipse(box);
    } else {
        painter.drawRect(box);
    }
    return image;
}

}  // namespace

// ---------------------------------------------------------------------------
// TLineSeries::LabelStore

// Reserves room for exactly n elements. An empty vector too small for them
// first gives its storage back, so that the old and the new room are never
// held at once.
template <typename Vector>
static void ReserveExactly(Vector& v, std::size_t n) {
    if (v.capacity() >= n) return;
    if (v.empty()) Vector().swap(v);
    v.reserve(n);
}

// Labels one after another, and where each ends. The text is 8-bit
// (Latin-1) while every label fits in it, and UTF-16 from the first label
// that does not.
class TLineSeries::LabelStore {
public:
    qsizetype Count() const { return static_cast<qsizetype>(ends_.size()); }

    QAnyStringView View(qsizetype index) const {
        const auto [begin, size] = Span(index);
        if (wide_) return QStringView(wideChars_.data() + begin, size);
        return QLatin1String(chars_.data() + begin, size);
    }

    // In line: every append of a label that series share compares it.
    [[gnu::always_inline]] bool Equals(qsizetype index, QLatin1String label) const {
        if (wide_) return QAnyStringView::equal(View(index), label);
        const auto [begin, size] = Span(index);
        return size == label.size() && SameChars(chars_.data() + begin, label.data(), size);
    }

    bool Equals(qsizetype index, QStringView label) const {
        return QAnyStringView::equal(View(index), label);
    }

    void Append(QLatin1String label) {
        Appending([&] {
            if (wide_) {
                for (char c : label) wideChars_.push_back(static_cast<unsigned char>(c));
            } else {
                chars_.insert(chars_.end(), label.begin(), label.end());
            }
        });
    }

    void Append(QStringView label) {
        if (!wide_ &&
            !std::all_of(label.begin(), label.end(), [](QChar c) { return c.unicode() < 256; }))
            Widen();
        Appending([&] {
            if (wide_) {
                wideChars_.insert(wideChars_.end(), label.utf16(), label.utf16() + label.size());
            } else {
                for (QChar c : label) chars_.push_back(static_cast<char>(c.unicode()));
            }
        });
    }

    // Keeps the first count labels, and the room of the rest.
    void Truncate(qsizetype count) {
        ends_.resize(static_cast<std::size_t>(count));
        const std::size_t end = ends_.empty() ? 0 : ends_.back();
        if (wide_ && ends_.empty()) {
            std::vector<char16_t>().swap(wideChars_);
            wide_ = false;
        }
        if (wide_)
            wideChars_.resize(end);
        else
            chars_.resize(end);
    }

    std::shared_ptr<LabelStore> CopyOf(qsizetype count) const {
        auto copy = std::make_shared<LabelStore>();
        copy->wide_ = wide_;
        copy->ends_.assign(ends_.begin(), ends_.begin() + count);
        const std::size_t end = count == 0 ? 0 : ends_[static_cast<std::size_t>(count) - 1];
        if (wide_)
            copy->wideChars_.assign(wideChars_.begin(), wideChars_.begin() + end);
        else
            copy->chars_.assign(chars_.begin(), chars_.begin() + end);
        return copy;
    }

    void Reserve(std::size_t labels, std::size_t chars) {
        ReserveExactly(ends_, labels);
        if (wide_)
            ReserveExactly(wideChars_, chars);
        else
            ReserveExactly(chars_, chars);
    }

    std::uint64_t HeldBytes() const {
        return ends_.capacity() * sizeof(std::size_t) + chars_.capacity() +
               wideChars_.capacity() * sizeof(char16_t);
    }

private:
    // Whether the size bytes at a and b agree. Labels are short: they are
    // compared in line, four or eight bytes at a time, the last word
    // overlapping the one before.
    [[gnu::always_inline]] static bool SameChars(const char* a, const char* b, qsizetype size) {
        const auto same = [a, b](qsizetype at, auto word) {
            std::memcpy(&word, a + at, sizeof word);
            decltype(word) other;
            std::memcpy(&other, b + at, sizeof other);
            return word == other;
        };
        if (size >= 8) {
            for (qsizetype at = 0; at + 8 < size; at += 8) {
                if (!same(at, std::uint64_t{})) return false;
            }
            return same(size - 8, std::uint64_t{});
        }
        if (size >= 4) return same(0, std::uint32_t{}) && same(size - 4, std::uint32_t{});
        for (qsizetype k = 0; k < size; ++k) {
            if (a[k] != b[k]) return false;
        }
        return true;
    }

    // Where label index (below Count()) starts, and its length.
    std::pair<std::size_t, qsizetype> Span(qsizetype index) const {
        const auto i = static_cast<std::size_t>(index);
        const std::size_t end = ends_[i];
        const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
        return {begin, static_cast<qsizetype>(end - begin)};
    }

    // Appends a label's text by appendText, then its end; if either fails,
    // the store is left as it was.
    template <typename AppendText>
    void Appending(AppendText appendText) {
        const std::size_t begin = wide_ ? wideChars_.size() : chars_.size();
        try {
            appendText();
            ends_.push_back(wide_ ? wideChars_.size() : chars_.size());
        } catch (...) {
            if (wide_)
                wideChars_.resize(begin);
            else
                chars_.resize(begin);
            throw;
        }
    }

    // From 8-bit text to UTF-16, for a label that 8 bits cannot hold.
    void Widen() {
        std::vector<char16_t> wide;
        wide.reserve(chars_.size() + 16);
        for (char c : chars_) wide.push_back(static_cast<unsigned char>(c));
        wideChars_ = std::move(wide);
        std::vector<char>().swap(chars_);
        wide_ = true;
    }

    std::vector<char> chars_;
    std::vector<char16_t> wideChars_;
    std::vector<std::size_t> ends_;
    bool wide_ = false;
};

// ---------------------------------------------------------------------------
// TLineSeries

TLineSeries::TLineSeries(QWidget* parent) : QWidget(parent) {
    // A series is data of its chart, never a visible widget.
    hide();
    if (auto* chart = qobject_cast<TChart*>(parent)) chart->Attach(this);
}

TLineSeries::~TLineSeries() {
    if (chart_) chart_->Detach(this);
}

bool TLineSeries::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        auto* chart = qobject_cast<TChart*>(parentWidget());
        if (chart != chart_) {
            if (chart_) chart_->Detach(this);
            if (chart) chart->Attach(this);
        }
    }
    return QWidget::event(event);
}

void TLineSeries::Changed() {
    if (chart_) chart_->Invalidate();
}

void TLineSeries::Clear() {
    values_.clear();
    colorRuns_.clear();
    // A series of a chart goes back to the chart's label store, to share it
    // again from the first point; any other keeps the room of its own store.
    if (labels_ && (chart_ || SharesLabels()))
        labels_.reset();
    else if (labels_)
        labels_->Truncate(0);
    hasFinite_ = false;
    Changed();
}

void TLineSeries::Add(double value, QStringView label, QColor color) {
    AddPoint(value, label, color);
}

void TLineSeries::Add(double value, QLatin1String label, QColor color) {
    AddPoint(value, label, color);
}

template <typename Text>
void TLineSeries::AddPoint(double value, Text label, QColor color) {
    // The colour given last is taken again without converting it: the same
    // bytes are the same colour.
    static_assert(std::is_trivially_copyable_v<QColor>);
    if (std::memcmp(&color, &lastColor_, sizeof(QColor)) != 0) {
        lastRgba_ = color.rgba();
        lastColor_ = color;
    }
    const QRgb rgba = lastRgba_;
    // A label stored without its point is harmless: the store may hold more
    // labels than the series has points. Most often the label is that of a
    // series sharing the store and has been stored already.
    const qsizetype index = Count();
    if (!labels_ || labels_->Count() <= index || !labels_->Equals(index, label)) StoreLabel(label);
    values_.push_back(value);
    if (colorRuns_.empty() || colorRuns_.back().rgba != rgba) {
        try {
            colorRuns_.push_back({index, rgba});
        } catch (...) {
            values_.pop_back();
            throw;
        }
    }
    if (std::isfinite(value)) {
        if (!hasFinite_) {
            low_ = high_ = value;
            hasFinite_ = true;
        } else {
            low_ = std::min(low_, value);
            high_ = std::max(high_, value);
        }
    }
    if (chart_ && !chart_->dirty_) chart_->Invalidate();
}

// The label of the next point: already in the store when the series sharing
// it agree so far, appended when this series is the first to reach this
// index. A label that differs from the store's leaves this series with a
// store of its own, holding the labels before it.
template <typename Text>
[[gnu::noinline]] void TLineSeries::StoreLabel(Text label) {
    const qsizetype index = Count();
    if (!labels_) labels_ = chart_ ? chart_->SharedLabels() : std::make_shared<LabelStore>();
    if (labels_->Count() > index) {
        if (labels_->Equals(index, label)) return;
        if (SharesLabels())
            labels_ = labels_->CopyOf(index);
        else
            labels_->Truncate(index);
    }
    labels_->Append(label);
}

// Whether another series holds this series' label store.
bool TLineSeries::SharesLabels() const {
    const long chartHolds = chart_ && chart_->labels_ == labels_ ? 1 : 0;
    return labels_.use_count() - chartHolds > 1;
}

void TLineSeries::Reserve(qsizetype points, std::size_t labelChars) {
    const auto wanted = static_cast<std::size_t>(std::max<qsizetype>(points, 0));
    ReserveExactly(values_, wanted);
    if (colorRuns_.capacity() == 0) colorRuns_.reserve(1);
    if (!labels_) labels_ = chart_ ? chart_->SharedLabels() : std::make_shared<LabelStore>();
    labels_->Reserve(wanted, labelChars);
}

std::uint64_t TLineSeries::OwnHeldBytes() const {
    return values_.capacity() * sizeof(double) + colorRuns_.capacity() * sizeof(ColorRun);
}

static void CheckIndex(qsizetype index, qsizetype count) {
    if (index < 0 || index >= count) throw std::out_of_range("TLineSeries: no point at this index");
}

QString TLineSeries::Label(qsizetype index) const { return LabelView(index).toString(); }

QAnyStringView TLineSeries::LabelView(qsizetype index) const {
    CheckIndex(index, Count());
    return labels_->View(index);
}

QColor TLineSeries::Color(qsizetype index) const {
    CheckIndex(index, Count());
    const auto run = std::upper_bound(colorRuns_.begin(), colorRuns_.end(), index,
                                      [](qsizetype i, const ColorRun& r) { return i < r.first; });
    return QColor::fromRgba(std::prev(run)->rgba);
}

void TLineSeries::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    Changed();
}

QColor TLineSeries::DrawnColor() const {
    if (colorRuns_.size() == 1) return QColor::fromRgba(colorRuns_.front().rgba);
    return lineColor_;
}

bool TLineSeries::ValueRange(double& low, double& high) const {
    if (!hasFinite_) return false;
    low = low_;
    high = high_;
    return true;
}

void TLineSeries::setLineColor(const QColor& color) {
    lineColor_ = color;
    Changed();
}

void TLineSeries::setLineWidth(int width) {
    lineWidth_ = std::max(0, width);
    Changed();
}

void TLineSeries::setPointerVisible(bool visible) {
    pointerVisible_ = visible;
    Changed();
}

void TLineSeries::setPointerStyle(PointerStyle style) {
    pointerStyle_ = style;
    Changed();
}

void TLineSeries::setPointerHorizSize(int size) {
    pointerHorizSize_ = std::max(0, size);
    Changed();
}

void TLineSeries::setPointerVertSize(int size) {
    pointerVertSize_ = std::max(0, size);
    Changed();
}

void TLineSeries::setPointerPenColor(const QColor& color) {
    pointerPenColor_ = color;
    Changed();
}

void TLineSeries::setPointerBrushColor(const QColor& color) {
    pointerBrushColor_ = color;
    Changed();
}

// ---------------------------------------------------------------------------
// TChartTitle

void TChartTitle::Clear() {
    lines_.clear();
    chart_.Invalidate();
}

void TChartTitle::Add(const QString& line) {
    lines_.append(line);
    chart_.Invalidate();
}

void TChartTitle::SetLines(const QStringList& lines) {
    lines_ = lines;
    chart_.Invalidate();
}

void TChartTitle::SetFontColor(const QColor& color) {
    color_ = color;
    chart_.Invalidate();
}

void TChartTitle::SetFont(const QFont& font) {
    font_ = font;
    chart_.Invalidate();
}

// ---------------------------------------------------------------------------
// TChart

TChart::TChart(QWidget* parent)
    : QChartView(new QChart, parent),
      title_(*this),
      chart_(QChartView::chart()),
      axisX_(new QCategoryAxis),
      axisY_(new QCategoryAxis) {
    setFrameStyle(QFrame::Box | QFrame::Raised);
    setLineWidth(1);
    setMidLineWidth(1);
    setRenderHint(QPainter::Antialiasing);
    setRubberBand(QChartView::NoRubberBand);
    setDragMode(QGraphicsView::NoDrag);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    setBackgroundBrush(background_);

    chart_->layout()->setContentsMargins(0, 0, 0, 0);
    chart_->setBackgroundRoundness(0);
    chart_->setBackgroundPen(Qt::NoPen);
    chart_->setBackgroundBrush(background_);
    chart_->setDropShadowEnabled(false);
    chart_->setPlotAreaBackgroundVisible(false);
    chart_->setLocalizeNumbers(true);
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    chart_->setLocale(locale);
    chart_->setTitleBrush(title_.FontColor());
    title_.font_ = chart_->titleFont();

    chart_->addAxis(axisX_, Qt::AlignBottom);
    chart_->addAxis(axisY_, Qt::AlignLeft);
    // Both axes carry their labels at values of their own choosing, so that
    // Qt forms no ticks of its own.
    axisX_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axisY_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (QAbstractAxis* axis :
         {static_cast<QAbstractAxis*>(axisX_), static_cast<QAbstractAxis*>(axisY_)}) {
        axis->setLabelsBrush(Qt::black);
        axis->setTitleBrush(Qt::black);
        axis->setLinePenColor(Qt::black);
    }
    axisX_->setRange(-1, 1);
    ShowPlaceholder(axisX_, 1);
    axisY_->setRange(0, 1);
    ShowPlaceholder(axisY_, 1);

    band_ = new QRubberBand(QRubberBand::Rectangle, viewport());
    band_->hide();

    updateTimer_.setSingleShot(true);
    updateTimer_.setInterval(0);
    connect(&updateTimer_, &QTimer::timeout, this, &TChart::Rebuild);
    connect(chart_, &QChart::plotAreaChanged, this, [this](const QRectF& area) {
        if (!rebuilding_ && std::abs(area.width() - builtPlotWidth_) >= 1) Invalidate();
    });

    ApplyMargins();
    Invalidate();
}

TChart::~TChart() {
    updateTimer_.stop();
    disconnect(chart_, nullptr, this, nullptr);
    for (const Link& link : links_) link.series->chart_ = nullptr;
    links_.clear();
}

void TChart::Attach(TLineSeries* series) {
    auto* drawn = new QLineSeries;
    chart_->addSeries(drawn);
    drawn->attachAxis(axisX_);
    drawn->attachAxis(axisY_);
    links_.push_back({series, drawn});
    series->chart_ = this;
    Invalidate();
}

void TChart::Detach(TLineSeries* series) {
    auto it = std::find_if(links_.begin(), links_.end(),
                           [series](const Link& l) { return l.series == series; });
    if (it == links_.end()) return;
    chart_->removeSeries(it->drawn);
    delete it->drawn;
    links_.erase(it);
    series->chart_ = nullptr;
    Invalidate();
}

std::shared_ptr<TLineSeries::LabelStore> TChart::SharedLabels() {
    if (!labels_)
        labels_ = std::make_shared<TLineSeries::LabelStore>();
    else if (labels_.use_count() == 1)
        labels_->Truncate(0);
    return labels_;
}

std::uint64_t TChart::SeriesHeldBytes() const {
    std::uint64_t bytes = 0;
    std::vector<const TLineSeries::LabelStore*> stores;
    if (labels_) stores.push_back(labels_.get());
    for (const Link& link : links_) {
        const TLineSeries& series = *link.series;
        bytes += series.OwnHeldBytes();
        const TLineSeries::LabelStore* store = series.labels_.get();
        if (store && std::find(stores.begin(), stores.end(), store) == stores.end())
            stores.push_back(store);
    }
    for (const TLineSeries::LabelStore* store : stores) bytes += store->HeldBytes();
    return bytes;
}

void TChart::Invalidate() {
    dirty_ = true;
    if (!updateTimer_.isActive()) updateTimer_.start();
}

void TChart::FlushUpdates() {
    if (dirty_) Rebuild();
}

void TChart::UndoZoom() {
    if (!zoomed_) return;
    zoomed_ = false;
    Invalidate();
}

void TChart::Rebuild() {
    updateTimer_.stop();
    dirty_ = false;
    rebuilding_ = true;

    QStringList escaped;
    for (const QString& line : title_.Lines()) escaped.append(line.toHtmlEscaped());
    const QString titleHtml = escaped.join(QStringLiteral("<br>"));
    if (chart_->title() != titleHtml) chart_->setTitle(titleHtml);
    if (chart_->titleBrush().color() != title_.FontColor())
        chart_->setTitleBrush(title_.FontColor());
    if (chart_->titleFont() != title_.Font()) chart_->setTitleFont(title_.Font());

    // The ranges take in the shown series; the hidden ones count only while
    // none is shown.
    std::vector<const TLineSeries*> counting;
    for (const Link& link : links_) {
        if (link.series->Active()) counting.push_back(link.series);
    }
    if (counting.empty()) {
        for (const Link& link : links_) counting.push_back(link.series);
    }
    const TLineSeries* longest = nullptr;
    for (const TLineSeries* s : counting) {
        if (!longest || s->Count() > longest->Count()) longest = s;
    }

    double x0, x1, y0, y1;
    bool hasLeftValues = true;
    if (zoomed_) {
        x0 = zoomX_[0];
        x1 = zoomX_[1];
        y0 = zoomY_[0];
        y1 = zoomY_[1];
    } else {
        const qsizetype n = longest ? longest->Count() : 0;
        x0 = n <= 1 ? -1 : 0;
        x1 = n <= 1 ? 1 : double(n - 1);
        bool any = false;
        y0 = 0;
        y1 = 1;
        for (const TLineSeries* s : counting) {
            double low, high;
            if (!s->ValueRange(low, high)) continue;
            y0 = any ? std::min(y0, low) : low;
            y1 = any ? std::max(y1, high) : high;
            any = true;
        }
        if (any) FitLeftRange(y0, y1);
        hasLeftValues = any;
    }
    if (zoomed_) {
        WidenLeftRange(y0, y1);
        // Zoomed into less than a thousandth of a point, the bottom range
        // stops narrowing.
        if (!(x1 - x0 >= 1e-3)) {
            const double middle = x0 + (x1 - x0) / 2;
            x0 = middle - 5e-4;
            x1 = middle + 5e-4;
        }
    }

    // Labels and ticks change the plot's size, and its size decides how many
    // fit: lay out at once, and once more if the width moved.
    auto plotSize = [this] {
        const QRectF area = chart_->plotArea();
        return QSizeF(
            area.width() >= 10 ? area.width() : std::max(10, viewport()->width() - 80),
            area.height() >= 10 ? area.height() : std::max(10, viewport()->height() - 80));
    };
    QSizeF plot = plotSize();
    for (int pass = 0; pass < 2; ++pass) {
        ApplyBottomLabels(x0, x1, plot.width(), longest);
        SetRange(axisX_, x0, x1);
        ApplyLeftTicks(y0, y1, plot.height(), hasLeftValues);
        chart_->layout()->activate();
        const QSizeF laidOut = plotSize();
        const bool settled = std::abs(laidOut.width() - plot.width()) < 1 &&
                             std::abs(laidOut.height() - plot.height()) < 1;
        plot = laidOut;
        if (settled) break;
    }
    const double plotWidth = plot.width();
    for (const Link& link : links_) DrawSeries(link, x0, x1, plotWidth);

    builtPlotWidth_ = plotWidth;
    rebuilding_ = false;
}

void TChart::ApplyBottomLabels(double low, double high, double plotWidth,
                               const TLineSeries* source) {
    QList<std::pair<QString, double>> wanted;
    if (source && source->Count() > 0 && high > low) {
        const double perPoint = plotWidth / (high - low);
        const QFontMetricsF metrics(axisX_->labelsFont());
        double spacing = std::max(kMinLabelSpacing, kTurnedLabelSpacing * metrics.height());
        if (labelsAngle_ % 180 == 0) {
            const QString widest = source->Label(source->Count() - 1);
            spacing = std::max(spacing, metrics.horizontalAdvance(widest) + 8);
        }
        const double step = std::max(1.0, NiceStep(spacing / perPoint));
        const double last = std::min(high, double(source->Count() - 1));
        QSet<QString> seen;
        for (double x = std::ceil(std::max(low, 0.0) / step) * step; x <= last; x += step) {
            QString text = source->Label(static_cast<qsizetype>(x));
            while (text.isEmpty() || seen.contains(text)) text.append(kLabelFiller);
            seen.insert(text);
            wanted.append({text, x});
        }
    }
    if (wanted == shownLabels_) return;
    for (const QString& label : axisX_->categoriesLabels()) axisX_->remove(label);
    if (wanted.isEmpty()) {
        ShowPlaceholder(axisX_, high);
    } else {
        axisX_->setStartValue(wanted.front().second - 1);
        for (const auto& [text, x] : wanted) axisX_->append(text, x);
        axisX_->setLabelsBrush(Qt::black);
    }
    shownLabels_ = wanted;
}

// Qt lays out a category axis by its labels: without any, the axis title is
// pushed to the edge of the chart, and with labels too short it is cut to
// "...". With no labels to show, the axis carries one of ordinary size that
// is not drawn, beyond the end of its range so that neither its tick nor its
// grid line falls inside the plot.
void TChart::ShowPlaceholder(QCategoryAxis* axis, double high) {
    for (const QString& label : axis->categoriesLabels()) axis->remove(label);
    const double beyond = high + std::max(1.0, std::abs(high));
    axis->setStartValue(beyond);
    axis->append(QString::fromUtf16(kPlaceholderLabel), beyond + std::max(1.0, std::abs(beyond)));
    axis->setLabelsBrush(Qt::transparent);
}

// Qt keeps an axis' range when the new ends compare fuzzily equal to the
// old ones (to 1e-12, and near zero absolutely): passing through a far range
// first makes it take any range exactly.
void TChart::SetRange(QValueAxis* axis, double low, double high) {
    if (axis->min() == low && axis->max() == high) return;
    axis->setRange(low, high);
    if (axis->min() == low && axis->max() == high) return;
    axis->setRange(-DBL_MAX / 4, DBL_MAX / 4);
    axis->setRange(low, high);
}

void TChart::ApplyLeftTicks(double low, double high, double plotHeight, bool hasValues) {
    QList<std::pair<QString, double>> wanted;
    if (hasValues) {
        const LeftTicks ticks = MakeLeftTicks(low, high, plotHeight, !zoomed_);
        low = ticks.low;
        high = ticks.high;
        const double largest = std::max(std::abs(low), std::abs(high));
        const QLocale locale = chart_->locale();
        for (double at : ticks.at) wanted.append({LeftLabel(at, ticks.step, largest, locale), at});
    }
    if (wanted == shownLeftLabels_ && low == leftLow_ && high == leftHigh_ && !wanted.isEmpty())
        return;

    // Qt treats spans below 1e-12 as empty and compares ends only to 12
    // digits: it is given the range shifted to start at 0 and scaled by a
    // power of two to a span between 1 and 2.
    leftLow_ = low;
    leftHigh_ = high;
    leftUnit_ = std::ldexp(1.0, -std::ilogb(high - low));
    SetRange(axisY_, 0, ToAxisY(high));
    for (const QString& label : axisY_->categoriesLabels()) axisY_->remove(label);
    if (wanted.isEmpty()) {
        ShowPlaceholder(axisY_, axisY_->max());
    } else {
        // The first category starts below the range, so that no tick of its
        // own shows; each label stands at the end of its category.
        axisY_->setStartValue(-1);
        for (const auto& [text, at] : wanted) axisY_->append(text, ToAxisY(at));
        axisY_->setLabelsBrush(Qt::black);
    }
    shownLeftLabels_ = wanted;
}

void TChart::DrawSeries(const Link& link, double low, double high, double plotWidth) {
    const TLineSeries& series = *link.series;
    QLineSeries& drawn = *link.drawn;
    if (!series.Active() || series.Count() == 0) {
        if (drawn.count() > 0) drawn.clear();
        drawn.setVisible(false);
        return;
    }

    const QPen pen(series.DrawnColor(), series.lineWidth());
    if (drawn.pen() != pen) drawn.setPen(pen);

    const int markerSize = 2 * std::max(series.pointerHorizSize(), series.pointerVertSize()) + 1;
    const double perPoint = high > low ? plotWidth / (high - low) : plotWidth;
    const bool markers = series.pointerVisible() && perPoint >= kMinMarkerSpacing;
    if (markers) {
        const QImage image = PointerImage(series, markerSize);
        if (drawn.markerSize() != markerSize) drawn.setMarkerSize(markerSize);
        if (drawn.lightMarker() != image) drawn.setLightMarker(image);
    } else if (!drawn.lightMarker().isNull()) {
        drawn.setLightMarker(QImage());
    }
    drawn.setPointsVisible(markers);

    const double lastIndex = double(series.Count() - 1);
    const auto first = static_cast<qsizetype>(std::clamp(std::floor(low) - 1, 0.0, lastIndex));
    const auto last = static_cast<qsizetype>(std::clamp(std::ceil(high) + 1, 0.0, lastIndex));
    // One pixel column of the device per bucket: on a screen of a higher
    // pixel ratio the line keeps the detail it can show.
    const double columns = plotWidth * std::max(1.0, devicePixelRatioF());
    QList<QPointF> points;
    ReducePoints(series.values_, first, last, low, high, columns, points);
    // Points far outside the left range are cut where their segments leave
    // a band one range wide around it.
    const double span = leftHigh_ - leftLow_;
    ClipToBand(points, leftLow_ - span, leftHigh_ + span);
    for (QPointF& p : points) p.setY(ToAxisY(p.y()));
    drawn.replace(points);
    drawn.setVisible(true);
}

std::pair<double, double> TChart::BottomRange() const { return {axisX_->min(), axisX_->max()}; }

QList<QPointF> TChart::DrawnPoints(int index) const {
    QList<QPointF> points = DrawnSeries(index)->points();
    for (QPointF& p : points) p.setY(leftLow_ + p.y() / leftUnit_);
    return points;
}

std::pair<double, double> TChart::LeftRange() const { return {leftLow_, leftHigh_}; }

// The texts (without fillers) or the places of shown labels.
static QStringList TextsOf(const QList<std::pair<QString, double>>& labels) {
    QStringList texts;
    for (const auto& label : labels) texts.append(QString(label.first).remove(kLabelFiller));
    return texts;
}

static QList<double> PlacesOf(const QList<std::pair<QString, double>>& labels) {
    QList<double> places;
    for (const auto& label : labels) places.append(label.second);
    return places;
}

QStringList TChart::BottomLabels() const { return TextsOf(shownLabels_); }
QList<double> TChart::BottomLabelPositions() const { return PlacesOf(shownLabels_); }
QStringList TChart::LeftLabels() const { return TextsOf(shownLeftLabels_); }
QList<double> TChart::LeftLabelPositions() const { return PlacesOf(shownLeftLabels_); }

// --- static settings -------------------------------------------------------

QString TChart::bottomAxisTitle() const { return axisX_->titleText(); }
void TChart::setBottomAxisTitle(const QString& text) { axisX_->setTitleText(text); }
QFont TChart::bottomAxisTitleFont() const { return axisX_->titleFont(); }
void TChart::setBottomAxisTitleFont(const QFont& font) { axisX_->setTitleFont(font); }
QColor TChart::bottomAxisTitleColor() const { return axisX_->titleBrush().color(); }
void TChart::setBottomAxisTitleColor(const QColor& color) { axisX_->setTitleBrush(color); }

void TChart::setBottomAxisLabelsAngle(int degrees) {
    labelsAngle_ = degrees;
    // Counter-clockwise, as the labels read from bottom to top.
    axisX_->setLabelsAngle(-degrees);
    shownLabels_.clear();
    Invalidate();
}

QString TChart::leftAxisTitle() const { return axisY_->titleText(); }
void TChart::setLeftAxisTitle(const QString& text) { axisY_->setTitleText(text); }
QFont TChart::leftAxisTitleFont() const { return axisY_->titleFont(); }
void TChart::setLeftAxisTitleFont(const QFont& font) { axisY_->setTitleFont(font); }
QColor TChart::leftAxisTitleColor() const { return axisY_->titleBrush().color(); }
void TChart::setLeftAxisTitleColor(const QColor& color) { axisY_->setTitleBrush(color); }
int TChart::leftAxisMinorTickCount() const { return axisY_->minorTickCount(); }
void TChart::setLeftAxisMinorTickCount(int count) { axisY_->setMinorTickCount(std::max(0, count)); }
bool TChart::legendVisible() const { return chart_->legend()->isVisible(); }
void TChart::setLegendVisible(bool visible) { chart_->legend()->setVisible(visible); }

void TChart::setBackgroundColor(const QColor& color) {
    background_ = color;
    chart_->setBackgroundBrush(color);
    setBackgroundBrush(color);
}

bool TChart::backWallVisible() const { return chart_->isPlotAreaBackgroundVisible(); }
void TChart::setBackWallVisible(bool visible) { chart_->setPlotAreaBackgroundVisible(visible); }

void TChart::setAllowZoom(bool allow) {
    allowZoom_ = allow;
    if (!allow) UndoZoom();
}

void TChart::SetMargin(int side, int percent) {
    margins_[side] = std::clamp(percent, 0, 100);
    ApplyMargins();
}

void TChart::ApplyMargins() {
    const QSizeF size = chart_->size().isEmpty() ? QSizeF(viewport()->size()) : chart_->size();
    auto pixels = [](int percent, double extent) {
        return std::max(kMinMarginPixels, int(std::lround(percent * extent / 100)));
    };
    chart_->setMargins(
        QMargins(pixels(margins_[0], size.width()), pixels(margins_[1], size.height()),
                 pixels(margins_[2], size.width()), pixels(margins_[3], size.height())));
}

void TChart::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    ApplyMargins();
    Invalidate();
}

// --- mouse ------------------------------------------------------------------

double TChart::ToValueX(double px) const {
    const QRectF area = chart_->plotArea();
    return axisX_->min() + (px - area.left()) / area.width() * (axisX_->max() - axisX_->min());
}

double TChart::ToValueY(double py) const {
    const QRectF area = chart_->plotArea();
    const double along = (area.bottom() - py) / area.height();
    return leftLow_ + along * (leftHigh_ - leftLow_);
}

void TChart::mousePressEvent(QMouseEvent* event) {
    const QPointF at = chart_->mapFromScene(mapToScene(event->position().toPoint()));
    if (allowZoom_ && event->button() == Qt::LeftButton && chart_->plotArea().contains(at)) {
        dragging_ = true;
        bandOrigin_ = event->position().toPoint();
        band_->setGeometry(QRect(bandOrigin_, QSize()));
        band_->show();
        event->accept();
        return;
    }
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QChartView::mousePressEvent(event);
}

void TChart::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) {
        band_->setGeometry(QRect(bandOrigin_, event->position().toPoint()).normalized());
        event->accept();
        return;
    }
    QChartView::mouseMoveEvent(event);
}

void TChart::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && dragging_) {
        dragging_ = false;
        band_->hide();
        const QPoint end = event->position().toPoint();
        const int dx = end.x() - bandOrigin_.x();
        const int dy = end.y() - bandOrigin_.y();
        if (dx >= kMinDragPixels && dy >= kMinDragPixels) {
            const QPointF a = chart_->mapFromScene(mapToScene(bandOrigin_));
            const QPointF b = chart_->mapFromScene(mapToScene(end));
            const QRectF box = QRectF(a, b).intersected(chart_->plotArea());
            if (box.width() > 0 && box.height() > 0) {
                zoomX_[0] = ToValueX(box.left());
                zoomX_[1] = ToValueX(box.right());
                zoomY_[0] = ToValueY(box.bottom());
                zoomY_[1] = ToValueY(box.top());
                zoomed_ = true;
                Invalidate();
            }
        } else if (dx <= -kMinDragPixels || dy <= -kMinDragPixels) {
            UndoZoom();
        }
        event->accept();
        return;
    }
    if (event->button() == Qt::RightButton) {
        if (allowZoom_) UndoZoom();
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}

void TChart::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) emit OnDblClick();
}
