// A stretch of the ride: picked on the chart or in the table, shaded on the
// chart, drawn over the route on the map, its figures in a small panel.
#include "TForm1.h"

#include "HeightChart.h"
#include "LanguageLayer.h"
#include "LocaleNumbers.h"
#include "MapBridge.h"
#include "NumberEdit.h"
#include "PointTableModel.h"
#include "RideStretch.h"
#include "SectionPoints.h"
#include "StretchLines.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QShortcut>
#include <QTimer>

namespace {

// The panel's figures wait for the drag to rest: on a long ride they cost
// more than a move may.
constexpr int kFiguresDelayMs = 150;

} // namespace

// Chart picks, table clicks and Escape all end in FStretch; its changed signal alone leads to
// showStretch, so chart, map and panel are updated from one place.
void TForm1::createStretch()
{
    FStretch = new vt::RideStretch(this);
    StretchPanel = new QLabel(BasicChart);
    StretchPanel->setObjectName(QStringLiteral("StretchPanel"));
    StretchPanel->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 220); border: 1px solid #808080; padding: 2px;"));
    // Small, so that the shaded profile shows beside it in the chart's band.
    QFont small = StretchPanel->font();
    small.setPixelSize(10);
    StretchPanel->setFont(small);
    StretchPanel->hide();
    FStretchFigures = new QTimer(this);
    // Each start() begins the wait again: moves at 0, 100 and 200 ms give one calculation, at
    // about 350 ms.
    FStretchFigures->setSingleShot(true);
    FStretchFigures->setInterval(kFiguresDelayMs);
    connect(FStretchFigures, &QTimer::timeout, this, &TForm1::showStretchFigures);

    connect(BasicChart, &HeightChart::rowsPicked, FStretch, &vt::RideStretch::pick);
    connect(BasicChart, &HeightChart::pickCleared, FStretch, &vt::RideStretch::clear);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, FStretch, &vt::RideStretch::clear);
    // FSectionPoints was built from the rows that are going; kept, it would give the next track's
    // stretch the old ride's figures.
    connect(PointTable, &QAbstractItemModel::modelReset, this, [this] {
        FSectionPoints.reset();
        FStretch->reset();
    });
    connect(FStretch, &vt::RideStretch::changed, this, &TForm1::showStretch);
}

void TForm1::stretchRowClicked(int row)
{
    FStretch->rowClicked(row, QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
}

// Only the second row is checked against the table, so the pair must come with the first row not
// above it. With 100 rows, 99 passes and 100 clears map and panel.
void TForm1::showStretch(std::optional<vt::RideStretch::Rows> rows)
{
    BasicChart->shadeRows(rows);
    const std::vector<vt::PointRow>& table = FTrack.analysis.rows;
    if (rows && std::size_t(rows->second) < table.size()) {
        // The map call takes track points, not table rows, so each row is translated through its
        // point.
        FMapBridge->runScript(vt::showStretchCall(table[std::size_t(rows->first)].point, table[std::size_t(rows->second)].point));
        FStretchFigures->start();
    } else {
        FMapBridge->runScript(vt::clearStretchCall());
        // A wait still running would otherwise end in a needless call after the stretch has gone.
        FStretchFigures->stop();
        StretchPanel->hide();
    }
}

// Runs when the timer fires, so it reads the stretch and the table afresh instead of relying on
// what showStretch saw.
void TForm1::showStretchFigures()
{
    const std::optional<vt::RideStretch::Rows> rows = FStretch->rows();
    const std::vector<vt::PointRow>& table = FTrack.analysis.rows;
    if (!rows || std::size_t(rows->second) >= table.size())
        return;
    // Built at the first stretch shown and kept for later ones, until the table is reset.
    if (!FSectionPoints)
        FSectionPoints = std::make_unique<vt::SectionPoints>(FTrack.capture.FCoordText, FTrack.capture.columns, FTrack.analysis);
    const vt::StretchFigures stretch = vt::stretchFigures(FTrack.capture.FCoordText, FTrack.analysis.pairs,
        FSectionPoints->ride(), table[std::size_t(rows->first)].point, table[std::size_t(rows->second)].point,
        JvValidateEdit2->value());
    // The offset in seconds is the one valid at the stretch's start, not today's: a July ride
    // looked at in January keeps summer time. Without times it is 0.
    const std::int64_t offset = stretch.figures.time
        ? QDateTime::fromMSecsSinceEpoch(stretch.figures.time->startMs).offsetFromUtc()
        : 0;
    const vt::NumberMarks marks{vt::userDecimalSeparator(), QLocale().groupSeparator().toStdString()};
    QStringList lines;
    for (const std::string& line : vt::stretchLines(stretch, rows->first, rows->second, FLanguage->texts().figureTexts(), marks, offset))
        lines << QString::fromStdString(line);
    StretchPanel->setText(lines.join(u'\n'));
    // The label is in no layout, so it must be resized by hand whenever its text changes.
    StretchPanel->adjustSize();
    // The panel is the chart's child, so these are chart coordinates: a plot starting at (40, 10)
    // puts it at (44, 14).
    StretchPanel->move(BasicChart->plottingRect().topLeft() + QPoint(4, 4));
    StretchPanel->show();
}
