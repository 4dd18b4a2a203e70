#pragma once

// A chart for line series over evenly spaced, labelled points, drawn with
// Qt Charts.
//
// TChart is a chart view that a form definition (.ui) builds: its static
// settings are properties, and its line series are TLineSeries child widgets
// that are never shown. The series keep every point (value, label text and
// colour) in their own arrays; Qt Charts is only given what the plot can show
// at its pixel size. Changes to points, title and shown flags only mark the
// chart as out of date: the drawing is rebuilt once, after control returns to
// the event loop, or at once by FlushUpdates().

#include <QAnyStringView>
#include <QChartView>
#include <QColor>
#include <QFont>
#include <QLatin1String>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTimer>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class QCategoryAxis;
class QChart;
class QLineSeries;
class QRubberBand;
class QValueAxis;

class TChart;

// One line series: points stand at x = 0, 1, 2 ... in the order added, each
// with a value, a label shown on the bottom axis under it, and a colour.
class TLineSeries : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor)
    Q_PROPERTY(int lineWidth READ lineWidth WRITE setLineWidth)
    Q_PROPERTY(bool pointerVisible READ pointerVisible WRITE setPointerVisible)
    Q_PROPERTY(PointerStyle pointerStyle READ pointerStyle WRITE setPointerStyle)
    Q_PROPERTY(int pointerHorizSize READ pointerHorizSize WRITE setPointerHorizSize)
    Q_PROPERTY(int pointerVertSize READ pointerVertSize WRITE setPointerVertSize)
    Q_PROPERTY(QColor pointerPenColor READ pointerPenColor WRITE setPointerPenColor)
    Q_PROPERTY(QColor pointerBrushColor READ pointerBrushColor WRITE setPointerBrushColor)
    Q_PROPERTY(bool active READ Active WRITE SetActive)

public:
    enum PointerStyle { Rectangle, Circle };
    Q_ENUM(PointerStyle)

    // A series whose parent is a TChart joins that chart as its last series,
    // and leaves it when it is given another parent.
    explicit TLineSeries(QWidget* parent = nullptr);
    ~TLineSeries() override;

    // Points. Indexes run from 0 to Count() - 1.
    void Clear();
    void Add(double value, QStringView label, QColor color);
    void Add(double value, const QString& label, QColor color) {
        Add(value, QStringView(label), color);
    }
    void Add(double value, QLatin1String label, QColor color);
    qsizetype Count() const { return static_cast<qsizetype>(values_.size()); }
    double Value(qsizetype index) const { return values_.at(static_cast<std::size_t>(index)); }
    QString Label(qsizetype index) const;
    // The label's text as stored, 8-bit or UTF-16; valid until the series
    // (or a series sharing its labels) next changes.
    QAnyStringView LabelView(qsizetype index) const;
    QColor Color(qsizetype index) const;

    // Makes room for this many points, and label characters in all, so that
    // adding them allocates nothing more. An empty series first gives back
    // storage too small for them.
    void Reserve(qsizetype points, std::size_t labelChars);

    // What the series of a chart hold, in bytes, for `points` points in each
    // series, one colour per series, and labels that agree from series to
    // series (they are held once) with `labelChars` 8-bit characters in all:
    // per point and series a value; per point the end of its label; per
    // character one byte.
    static constexpr std::uint64_t kBytesPerPoint = sizeof(double);
    static constexpr std::uint64_t kBytesPerLabel = sizeof(std::size_t);
    static constexpr std::uint64_t kBytesPerLabelChar = sizeof(char);
    static constexpr std::uint64_t kBytesPerColorRun = sizeof(qsizetype) + sizeof(QRgb) + 4;
    static constexpr std::uint64_t StorageBytes(std::uint64_t series, std::uint64_t points,
                                                std::uint64_t labelChars) {
        return series * (points * kBytesPerPoint + kBytesPerColorRun) + points * kBytesPerLabel +
               labelChars * kBytesPerLabelChar;
    }
    // The most points, and label characters, that a series can index.
    static constexpr std::uint64_t kMaxPoints = PTRDIFF_MAX / sizeof(double);
    static constexpr std::uint64_t kMaxLabelChars = PTRDIFF_MAX / sizeof(char16_t);

    // The shown flag. A series is shown from its creation until hidden.
    bool Active() const { return active_; }
    void SetActive(bool active);

    TChart* ParentChart() const { return chart_; }

    // Style.
    QColor lineColor() const { return lineColor_; }
    void setLineColor(const QColor& color);
    int lineWidth() const { return lineWidth_; }
    void setLineWidth(int width);
    bool pointerVisible() const { return pointerVisible_; }
    void setPointerVisible(bool visible);
    PointerStyle pointerStyle() const { return pointerStyle_; }
    void setPointerStyle(PointerStyle style);
    // Half sizes: a pointer of size 3 x 3 is 7 x 7 pixels.
    int pointerHorizSize() const { return pointerHorizSize_; }
    void setPointerHorizSize(int size);
    int pointerVertSize() const { return pointerVertSize_; }
    void setPointerVertSize(int size);
    QColor pointerPenColor() const { return pointerPenColor_; }
    void setPointerPenColor(const QColor& color);
    QColor pointerBrushColor() const { return pointerBrushColor_; }
    void setPointerBrushColor(const QColor& color);

    // The colour the line is drawn in: that of the points when they all share
    // one, otherwise (and while the series is empty) lineColor.
    QColor DrawnColor() const;

    // Smallest and largest finite value; false when there is none.
    bool ValueRange(double& low, double& high) const;

protected:
    bool event(QEvent* event) override;

private:
    friend class TChart;
    class LabelStore;
    // A colour and the index of the first point of a run of points in it.
    struct ColorRun {
        qsizetype first;
        QRgb rgba;
    };
    static_assert(sizeof(ColorRun) == kBytesPerColorRun);

    void Changed();
    template <typename Text>
    void AddPoint(double value, Text label, QColor color);
    template <typename Text>
    void StoreLabel(Text label);
    bool SharesLabels() const;
    std::uint64_t OwnHeldBytes() const;

    TChart* chart_ = nullptr;

    std::vector<double> values_;
    // The labels: those of points 0 to Count() - 1 are the first Count() of
    // the store, which the series of a chart share while their labels agree.
    std::shared_ptr<LabelStore> labels_;
    std::vector<ColorRun> colorRuns_;
    QColor lastColor_;  // the colour of the last Add, and its value
    QRgb lastRgba_ = QColor().rgba();
    bool hasFinite_ = false;
    double low_ = 0;
    double high_ = 0;

    bool active_ = true;
    QColor lineColor_ = Qt::red;
    int lineWidth_ = 1;
    bool pointerVisible_ = false;
    PointerStyle pointerStyle_ = Rectangle;
    int pointerHorizSize_ = 4;
    int pointerVertSize_ = 4;
    QColor pointerPenColor_ = Qt::black;
    QColor pointerBrushColor_ = Qt::white;
};

// The chart's title: lines of text in one font and colour, centred above the
// plot.
class TChartTitle {
public:
    void Clear();
    void Add(const QString& line);
    const QStringList& Lines() const { return lines_; }
    void SetLines(const QStringList& lines);
    QColor FontColor() const { return color_; }
    void SetFontColor(const QColor& color);
    QFont Font() const { return font_; }
    void SetFont(const QFont& font);

private:
    friend class TChart;
    explicit TChartTitle(TChart& chart) : chart_(chart) {}
    TChart& chart_;
    QStringList lines_;
    QColor color_ = Qt::blue;
    QFont font_;
};

class TChart : public QChartView {
    Q_OBJECT
    Q_PROPERTY(QStringList titleText READ titleText WRITE setTitleText)
    Q_PROPERTY(QFont titleFont READ titleFont WRITE setTitleFont)
    Q_PROPERTY(QColor titleColor READ titleColor WRITE setTitleColor)
    Q_PROPERTY(QString bottomAxisTitle READ bottomAxisTitle WRITE setBottomAxisTitle)
    Q_PROPERTY(QFont bottomAxisTitleFont READ bottomAxisTitleFont WRITE setBottomAxisTitleFont)
    Q_PROPERTY(QColor bottomAxisTitleColor READ bottomAxisTitleColor WRITE setBottomAxisTitleColor)
    Q_PROPERTY(int bottomAxisLabelsAngle READ bottomAxisLabelsAngle WRITE setBottomAxisLabelsAngle)
    Q_PROPERTY(QString leftAxisTitle READ leftAxisTitle WRITE setLeftAxisTitle)
    Q_PROPERTY(QFont leftAxisTitleFont READ leftAxisTitleFont WRITE setLeftAxisTitleFont)
    Q_PROPERTY(QColor leftAxisTitleColor READ leftAxisTitleColor WRITE setLeftAxisTitleColor)
    Q_PROPERTY(
        int leftAxisMinorTickCount READ leftAxisMinorTickCount WRITE setLeftAxisMinorTickCount)
    Q_PROPERTY(bool legendVisible READ legendVisible WRITE setLegendVisible)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(bool backWallVisible READ backWallVisible WRITE setBackWallVisible)
    Q_PROPERTY(int marginLeft READ marginLeft WRITE setMarginLeft)
    Q_PROPERTY(int marginTop READ marginTop WRITE setMarginTop)
    Q_PROPERTY(int marginRight READ marginRight WRITE setMarginRight)
    Q_PROPERTY(int marginBottom READ marginBottom WRITE setMarginBottom)
    Q_PROPERTY(bool allowZoom READ allowZoom WRITE setAllowZoom)

public:
    explicit TChart(QWidget* parent = nullptr);
    ~TChart() override;

    TChartTitle& Title() { return title_; }
    const TChartTitle& Title() const { return title_; }

    // The series, in the order they joined the chart.
    int SeriesCount() const { return static_cast<int>(links_.size()); }
    TLineSeries* Series(int index) const {
        return links_.at(static_cast<std::size_t>(index)).series;
    }

    // Mouse zoom. Dragging a rectangle to the right and down over the plot
    // fixes the axis ranges to it; a right click, or a drag to the left or
    // upwards, goes back to automatic ranges.
    bool IsZoomed() const { return zoomed_; }
    void UndoZoom();

    // The bytes that the chart's series hold for their points, with the
    // labels they share counted once.
    std::uint64_t SeriesHeldBytes() const;

    // Rebuilds the drawing now if anything changed since it was last built.
    void FlushUpdates();
    bool UpdatePending() const { return dirty_; }

    // What is drawn, as of the last rebuild.
    std::pair<double, double> BottomRange() const;
    std::pair<double, double> LeftRange() const;
    QStringList BottomLabels() const;            // texts, left to right
    QList<double> BottomLabelPositions() const;  // their x values
    // The Qt series drawn for series index; its y values are in the Qt
    // axis' units, which DrawnPoints gives back in the series' values.
    const QLineSeries* DrawnSeries(int index) const {
        return links_.at(static_cast<std::size_t>(index)).drawn;
    }
    QList<QPointF> DrawnPoints(int index) const;
    QStringList LeftLabels() const;            // texts, bottom to top
    QList<double> LeftLabelPositions() const;  // their values
    QCategoryAxis* BottomAxis() const { return axisX_; }
    QCategoryAxis* LeftAxis() const { return axisY_; }

    // Properties.
    QStringList titleText() const { return title_.Lines(); }
    void setTitleText(const QStringList& lines) { title_.SetLines(lines); }
    QFont titleFont() const { return title_.Font(); }
    void setTitleFont(const QFont& font) { title_.SetFont(font); }
    QColor titleColor() const { return title_.FontColor(); }
    void setTitleColor(const QColor& color) { title_.SetFontColor(color); }
    QString bottomAxisTitle() const;
    void setBottomAxisTitle(const QString& text);
    QFont bottomAxisTitleFont() const;
    void setBottomAxisTitleFont(const QFont& font);
    QColor bottomAxisTitleColor() const;
    void setBottomAxisTitleColor(const QColor& color);
    int bottomAxisLabelsAngle() const { return labelsAngle_; }
    void setBottomAxisLabelsAngle(int degrees);
    QString leftAxisTitle() const;
    void setLeftAxisTitle(const QString& text);
    QFont leftAxisTitleFont() const;
    void setLeftAxisTitleFont(const QFont& font);
    QColor leftAxisTitleColor() const;
    void setLeftAxisTitleColor(const QColor& color);
    int leftAxisMinorTickCount() const;
    void setLeftAxisMinorTickCount(int count);
    bool legendVisible() const;
    void setLegendVisible(bool visible);
    QColor backgroundColor() const { return background_; }
    void setBackgroundColor(const QColor& color);
    bool backWallVisible() const;
    void setBackWallVisible(bool visible);
    int marginLeft() const { return margins_[0]; }
    void setMarginLeft(int percent) { SetMargin(0, percent); }
    int marginTop() const { return margins_[1]; }
    void setMarginTop(int percent) { SetMargin(1, percent); }
    int marginRight() const { return margins_[2]; }
    void setMarginRight(int percent) { SetMargin(2, percent); }
    int marginBottom() const { return margins_[3]; }
    void setMarginBottom(int percent) { SetMargin(3, percent); }
    bool allowZoom() const { return allowZoom_; }
    void setAllowZoom(bool allow);

signals:
    // A double click with the left button anywhere on the chart.
    void OnDblClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TLineSeries;
    friend class TChartTitle;

    struct Link {
        TLineSeries* series;
        QLineSeries* drawn;
    };

    // The label store of the chart's series: emptied first when no series
    // holds it.
    std::shared_ptr<TLineSeries::LabelStore> SharedLabels();
    void Attach(TLineSeries* series);
    void Detach(TLineSeries* series);
    void Invalidate();
    void Rebuild();
    void ApplyMargins();
    void SetMargin(int side, int percent);
    void ApplyBottomLabels(double low, double high, double plotWidth, const TLineSeries* source);
    void ShowPlaceholder(QCategoryAxis* axis, double high);
    static void SetRange(QValueAxis* axis, double low, double high);
    void ApplyLeftTicks(double low, double high, double plotHeight, bool hasValues);
    void DrawSeries(const Link& link, double low, double high, double plotWidth);
    // A left-axis value as the Qt axis holds it.
    double ToAxisY(double value) const { return (value - leftLow_) * leftUnit_; }
    double ToValueX(double px) const;
    double ToValueY(double py) const;

    TChartTitle title_;
    QChart* chart_;
    QCategoryAxis* axisX_;
    QCategoryAxis* axisY_;
    std::vector<Link> links_;
    std::shared_ptr<TLineSeries::LabelStore> labels_;

    QTimer updateTimer_;
    bool dirty_ = false;
    bool rebuilding_ = false;
    double builtPlotWidth_ = -1;

    int labelsAngle_ = 0;
    QColor background_ = Qt::white;
    int margins_[4] = {3, 4, 3, 4};  // left, top, right, bottom, in percent
    QList<std::pair<QString, double>> shownLabels_;
    QList<std::pair<QString, double>> shownLeftLabels_;
    double leftLow_ = 0;  // the left range, in the series' values
    double leftHigh_ = 1;
    double leftUnit_ = 1;  // the Qt axis' units per value

    bool allowZoom_ = true;
    bool zoomed_ = false;
    double zoomX_[2] = {0, 1};
    double zoomY_[2] = {0, 1};
    QRubberBand* band_ = nullptr;
    QPoint bandOrigin_;
    bool dragging_ = false;
};
