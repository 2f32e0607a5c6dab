// The track commands: Open, Reload, section choice, and LoadTrack.
#include "TForm1.h"

#include "ChartSeriesMenu.h"
#include "DesignMetrics.h"
#include "FileNameText.h"
#include "FigureLines.h"
#include "HeightChart.h"
#include "LanguageLayer.h"
#include "LoadIndicator.h"
#include "LocaleNumbers.h"
#include "MapBridge.h"
#include "NetworkProbe.h"
#include "NumberEdit.h"
#include "PanelStatusBar.h"
#include "PlainToolTip.h"
#include "PointTableModel.h"
#include "Summary.h"
#include "SummaryMemo.h"
#include "TrackLoader.h"
#include "UserMessage.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <utility>

bool TForm1::CheckOnline()
{
    FOnline = vt::askOnline(FHooks.online);
    StatusBar1->update();
    return FOnline;
}

void TForm1::ToolbarButton971Click()
{
    CheckOnline();
    if (isLoading())
        return;
    if (OpenDialog1->exec() != QDialog::Accepted || OpenDialog1->selectedFiles().isEmpty())
        return;
    openChosenFile(OpenDialog1->selectedFiles().constFirst());
}

void TForm1::openTrackFile(const QString& path)
{
    CheckOnline();
    openChosenFile(path);
}

void TForm1::openChosenFile(const QString& fileName)
{
    if (isLoading())
        return;
    FTrack.capture.FSection = 1;
    LoadTrack(fileName, [this, fileName] {
        showLoadedFile(fileName);
        const bool haveRows = PointTable->rowCount() > 0;
        CheckBox4->setEnabled(haveRows);
        if (!haveRows)
            StatusBar1->setPanelText(0, FLanguage->text("NoHeightInformation"));
    });
}

void TForm1::ToolbarButton974Click()
{
    CheckOnline();
    if (FTrack.filePath.empty() || isLoading())
        return;
    const QString fileName = vt::fileNameText(FTrack.filePath);
    LoadTrack(fileName, [this, fileName] { showLoadedFile(fileName); });
}

void TForm1::ListBox1Click()
{
    const QListWidgetItem* entry = ListBox1->currentItem();
    if (!entry || !entry->isSelected() || isLoading())
        return;
    FTrack.capture.FSection = entry->data(Qt::UserRole).toInt();
    const QString fileName = vt::fileNameText(FTrack.filePath);
    LoadTrack(fileName, [this, fileName] {
        showLoadedFile(fileName);
        if (PointTable->rowCount() == 0)
            StatusBar1->setPanelText(0, FLanguage->text("NoHeightInformation"));
    });
}

bool TForm1::isLoading() const
{
    return FLoader->isLoading();
}

void TForm1::createTrackLoader()
{
    FLoader = new vt::TrackLoader(this);
    FLoadIndicator = new vt::LoadIndicator(StatusBar1);
    connect(FLoader, &vt::TrackLoader::loaded, this, &TForm1::finishLoadTrack);
}

// What Open, Reload and the section choice do after a load that went through.
void TForm1::showLoadedFile(const QString& fileName)
{
    BasicChart->ResetChartZoom();
    StatusBar1->setPanelText(0, QString());
    StatusBar1->setPanelText(1, QString());
    StatusBar1->setPanelText(2, QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()));
    setWindowTitle(caption(fileName));
    // A file that gave not one point is not worth opening again.
    if (FTrack.analysis.tupleCount > 0)
        rememberOpenedFile(fileName);
}

// The scan, the analysis and the page assembly run on a worker thread, so
// the window keeps painting; every view is emptied before and filled after
// it, here on the window's thread, in the order of a load. afterLoad runs
// when the load went through; a coordinate that was no number ends the
// command with the rows read before it shown.
void TForm1::LoadTrack(const QString& fileName, std::function<void()> afterLoad)
{
    PointTable->showRows(nullptr);
    for (QCheckBox* layer : {CheckBoxTraffic, CheckBoxBicycling, CheckBox3, CheckBoxStreeView})
        layer->setChecked(false);
    Memo2->clearSummary();
    FSummaryShown = false;
    Label13->clear(); // the height belonged to a point of the track that goes
    BasicChart->clearProfile();
    FChartSeries->showRide(nullptr);
    FRowSeries = {};
    FRideFigures = {};
    {
        const QSignalBlocker quiet(ListBox1);
        ListBox1->clear();
    }

    vt::TrackLoadRequest request;
    if (!prepareMapPage(request)) {
        emit trackLoaded();
        return;
    }
    request.path = vt::fileNameBytes(fileName).toStdString();
    request.section = FTrack.capture.FSection;
    request.resolution = JvValidateEdit2->value();
    request.cores = FHooks.cores;
    // The previous track goes now, so two big tracks never share the memory.
    // Exchanged, not assigned: a string assigned an empty one keeps its
    // buffer, and the capture's text is as long as the file.
    std::exchange(FTrack, vt::Track{});
    FMapBridge->releaseRoute();
    FRoutePointer = {};
    FTrack.capture.FSection = request.section;
    FTrack.filePath = request.path;

    FAfterLoad = std::move(afterLoad);
    holdBackTrackCommands(true);
    FLoadIndicator->start();
    FLoader->start(std::move(request));
}

void TForm1::finishLoadTrack()
{
    vt::LoadedTrack loaded = FLoader->takeResult();
    FTrack = std::move(loaded.track);
    FRideFigures = loaded.figures;
    FRowSeries = std::move(loaded.series);
    FRoutePointer = std::move(loaded.pointer);
    showSections();
    PointTable->showRows(&FTrack, &FRowSeries);
    for (int c = vt::PointTableModel::Time; c < vt::PointTableModel::ColumnCount; ++c)
        ListView1->setColumnHidden(c, !PointTable->hasColumn(c));
    BasicChart->setProfile(loaded.profile);
    FChartSeries->showRide(&FRowSeries);
    FLoadIndicator->stop();
    // Before the command's own steps, which may disable the stroll box.
    holdBackTrackCommands(false);

    const std::function<void()> afterLoad = std::exchange(FAfterLoad, nullptr);
    // No route of this file, no route on the map: the previous ride must not
    // stand under this file's name.
    if (FTrack.analysis.error || FTrack.analysis.tupleCount == 0)
        FMapBridge->clearPage();
    FSummaryShown = false;
    reportLoadProblem();
    if (FTrack.analysis.error) {
        emit trackLoaded();
        return;
    }
    showSummary();
    showRouteOnMap(loaded.page, loaded.route);
    // The browser holds its own copy.
    std::exchange(loaded.page, {});
    std::exchange(loaded.route, {});
    if (afterLoad)
        afterLoad();
    emit trackLoaded();
}

// While a load runs, what would start another or act on what it replaces
// waits: Open, Reload, the export, the stroll box and the layer boxes (a
// layer switched on the old page would not be on the new one). The stroll
// box then gets back the state it had.
void TForm1::holdBackTrackCommands(bool hold)
{
    if (hold)
        FStrollBoxWasEnabled = CheckBox4->isEnabled();
    for (QWidget* control : std::initializer_list<QWidget*>{ToolbarButton971, ToolbarButton974, ToolbarButton975,
             CheckBoxTraffic, CheckBoxBicycling, CheckBox3, CheckBoxStreeView})
        control->setEnabled(!hold);
    for (QAction* item : {OpenFile1, Savefile1})
        item->setEnabled(!hold);
    CheckBox4->setEnabled(!hold && FStrollBoxWasEnabled);
    if (!hold)
        enableLayerBoxesOfTheMap();
}

void TForm1::showSections()
{
    const QSignalBlocker quiet(ListBox1);
    const auto& names = FTrack.capture.sectionNames;
    int widest = 0;
    for (std::size_t i = 0; i < FTrack.capture.sections.size(); ++i) {
        const int section = FTrack.capture.sections[i];
        QString text = QString::number(section);
        if (i < names.size() && !names[i].empty())
            text += QStringLiteral("  ") + QString::fromStdString(names[i]);
        auto* entry = new QListWidgetItem(text, ListBox1);
        entry->setData(Qt::UserRole, section);
        entry->setToolTip(vt::plainToolTip(text));
        entry->setSizeHint(QSize(0, vt::design::px(17)));
        widest = std::max(widest, ListBox1->fontMetrics().horizontalAdvance(text));
    }
    // Named sections widen the panel, up to a limit; a longer name shows whole in its tooltip.
    const int frame = 2 * ListBox1->frameWidth() + ListBox1->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + vt::design::px(8);
    Panel7->setFixedWidth(std::clamp(widest + frame, vt::design::px(87), vt::design::px(240)));
    Panel7->setVisible(ListBox1->count() >= 2);
}

// What went wrong in a load: the scan's problem and a coordinate that is no
// number; when neither, a file that held no point where it was asked for.
void TForm1::reportLoadProblem()
{
    const QString file = QString::fromStdString(FTrack.fileName());
    if (FTrack.problem) {
        const auto kind = FTrack.problem.kind == vt::ScanProblem::Kind::Unreadable ? vt::MessageKind::Error
                                                                                   : vt::MessageKind::Warning;
        FHooks.messages(this, kind, QString::fromStdString(vt::describeProblem(FTrack.problem, FTrack.fileName(),
            FTrack.analysis.tupleCount, FLanguage->texts().problemTexts())));
    }
    if (const std::string skipped = vt::describeSkipped(FTrack.capture, FLanguage->texts().problemTexts()); !skipped.empty())
        FHooks.messages(this, vt::MessageKind::Warning, file + QStringLiteral(": ") + QString::fromStdString(skipped));
    if (FTrack.analysis.error) {
        const auto text = vt::conversionErrorText(*FTrack.analysis.error);
        FHooks.messages(this, vt::MessageKind::Error, text ? FLanguage->text("NotANumber").arg(QString::fromStdString(std::string(*text)))
                                                           : QString::fromStdString(*FTrack.analysis.error));
    } else if (!FTrack.problem && FTrack.analysis.tupleCount == 0) {
        FHooks.messages(this, vt::MessageKind::Warning, FTrack.capture.sections.empty()
                ? FLanguage->text("NoSection").arg(file)
                : FLanguage->text("NoPoints").arg(file, QString::number(FTrack.capture.FSection)));
    }
}

// The summary of the loaded track in the current language, with what the
// distance left out under it.
void TForm1::showSummary()
{
    const vt::SummaryTexts texts = FLanguage->texts().summaryTexts();
    const char separator = vt::userDecimalSeparator();
    QStringList summary;
    for (const std::string& line : vt::summaryLines(FTrack, texts, separator))
        summary.append(QString::fromStdString(line));
    if (const std::string leftOut = vt::leftOutLine(FTrack, texts, separator); !leftOut.empty())
        summary.append(QString::fromStdString(leftOut));
    summary += figureLines();
    Memo2->showSummary(summary, QDir::toNativeSeparators(QFileInfo(vt::fileNameText(FTrack.filePath)).absoluteFilePath()));
    fitChartBand();
    FSummaryShown = true;
}

// The lines under the summary, in the current language and the user's
// number format, the start in local time.
QStringList TForm1::figureLines() const
{
    const QLocale locale;
    const vt::NumberMarks marks{vt::userDecimalSeparator(), locale.groupSeparator().toStdString()};
    const std::int64_t start = FRideFigures.time ? FRideFigures.time->startMs : 0;
    const std::int64_t offset = QDateTime::fromMSecsSinceEpoch(start).offsetFromUtc();
    QStringList lines;
    for (const std::string& line : vt::figureLines(FRideFigures, FLanguage->texts().figureTexts(), marks, offset))
        lines.append(QString::fromStdString(line));
    return lines;
}
