#pragma once
#include "RideFigures.h"
#include "RowSeries.h"
#include "SummaryMemo.h" // Memo2 is used as the plain-text edit it is
#include "Track.h"
#include "WindowHooks.h"

#include <QMainWindow>

#include <functional>
#include <string>

class HeightChart;
class PointOnMap;
class Stroll;
class TableNavigation;
class QAction;
class QActionGroup;
class QCheckBox;
class QFileDialog;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QTabWidget;
class QTextBrowser;
class QTimer;
class QToolBar;
class QToolButton;
class QTableView;
class QWebEngineView;

namespace vt {
class CalculatorPanel;
class ChartSeriesMenu;
class CurrentPoint;
class MapBridge;
class LanguageLayer;
class LoadIndicator;
class NumberEdit;
class PanelStatusBar;
class PointTableModel;
class RecentFilesMenu;
struct SummaryTexts;
class TrackLoader;
struct TrackLoadRequest;
} // namespace vt

// The main window. It builds the layout, owns the parts and keeps each
// handler a thin slot; the work lives in the parts.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // iniPath: the settings file, read now and written at close; dataFolder:
    // where LangFiles/ and the user guide lie.
    TForm1(QString iniPath, QString dataFolder, vt::WindowHooks hooks = {}, QWidget* parent = nullptr);
    // Settings and data in one folder, as a portable copy keeps them.
    explicit TForm1(QString iniPath, vt::WindowHooks hooks = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    // Opens path as Open does once the user has chosen it.
    void openTrackFile(const QString& path);

    // A load runs from its command until trackLoaded; commands that would
    // start another are held back meanwhile.
    bool isLoading() const;

    // Toolbar
    QWidget* Dock971;
    QToolBar* Toolbar971;
    QToolButton* ToolbarButton971; // Open Files
    QToolButton* ToolbarButton975; // Save As CSV
    QToolButton* ToolbarButton974; // ReLoad KML to Map
    QAction* ToolbarSep971;
    QToolButton* ToolbarButton976; // Decrease ZOOM
    QToolButton* ToolbarButton973; // Increase ZOOM
    QToolButton* ToolbarButton977; // Normal ZOOM
    QToolButton* ToolbarButton972; // About

    // Chart band
    QWidget* Panel2;
    QWidget* Panel3;
    vt::SummaryMemo* Memo2; // summary
    HeightChart* BasicChart;

    // Point table
    QWidget* Panel1;
    QWidget* Panel4;
    QWidget* Panel5;
    QLabel* Label11;
    QCheckBox* CheckBox2; // "Cross on Chart"
    QLabel* Label13; // height readout
    QTableView* ListView1;

    // Map page
    QTabWidget* PageControl2;
    QWidget* TabSheet4;
    QWidget* Panel6;
    QCheckBox* CheckBoxTraffic;
    QCheckBox* CheckBoxBicycling;
    QCheckBox* CheckBox3; // "Transit" layer
    QCheckBox* CheckBoxStreeView;
    vt::NumberEdit* JvValidateEdit2; // climb resolution in metres
    QLabel* Label12;
    QLabel* Label14;
    QLabel* ZoomLabel;
    QCheckBox* CheckBox4; // "stroll"
    vt::PanelStatusBar* StatusBar1;
    QWidget* Panel7; // sections
    QLabel* Label16;
    QListWidget* ListBox1;
    QWebEngineView* WebBrowser1;

    // Calculator page
    QWidget* TabSheet5;
    vt::CalculatorPanel* GroupBox1;
    QTabWidget* PageControl1;
    QWidget* TabSheet2; // "Help"
    QPlainTextEdit* Memo3;
    QWidget* TabSheet1; // "General"
    QTextBrowser* RichEditURL1;

    // Menus
    QMenuBar* MainMenu1;
    QMenu* Files1;
    QAction* OpenFile1;
    QAction* Reload1; // the toolbar's Reload, with F5
    QAction* N3;
    QAction* Savefile1;
    QAction* N4; // the recent files come before it
    QAction* Exit1;
    QMenu* Language1;
    QMenu* Map1; // base map choice
    QActionGroup* MapProviders1; // its checkable entries
    QAction* About1;
    QMenu* PopupMenu1; // chart
    QAction* ChangeCrosse1;
    QAction* N1;
    QAction* GoToMin1;
    QAction* GoToMax1;
    QAction* N2;
    QAction* ClearInfoBox1;
    QMenu* PopupMenu2; // table
    QAction* ClearInfoBox2;

    QFileDialog* OpenDialog1;
    QFileDialog* SaveDialog1;
    QTimer* Timer1; // stroll

    // Fields
    bool FOnline = false;
    vt::WindowHooks FHooks; // network probe, message sink, analysis threads
    QString FIniPath;
    QString FDataFolder; // LangFiles/ and the user guide
    vt::Track FTrack; // the loaded section; FTrack.capture.FSection is the selected one
    vt::RideFigures FRideFigures; // of the loaded section
    vt::RowSeries FRowSeries; // the ride's values at the table's rows
    vt::ChartSeriesMenu* FChartSeries = nullptr; // what the chart shows: the heights or another series
    vt::PointTableModel* PointTable;
    vt::LanguageLayer* FLanguage = nullptr; // the window's texts in the chosen language
    vt::MapBridge* FMapBridge = nullptr; // the map pane: FMapWindow and FPageStream
    vt::CurrentPoint* FCurrentPoint = nullptr; // the point chart, label and map show
    TableNavigation* FNavigation = nullptr; // selection, click, GoTo Min/Max, chart pointer
    PointOnMap* FPointOnMap = nullptr; // the current point's info box
    Stroll* FStroll = nullptr; // Timer1's walk: FStrollIndex
    vt::TrackLoader* FLoader = nullptr; // the running load's worker
    vt::LoadIndicator* FLoadIndicator = nullptr; // busy cursor and status-bar bar of a long load
    vt::RecentFilesMenu* FRecentFiles = nullptr; // the last opened files in the Files menu

signals:
    // A load ended: its views are filled, or it stopped at an error.
    void trackLoaded();

public slots:
    // Track commands
    void ToolbarButton971Click();
    void ToolbarButton974Click();
    void ListBox1Click();

    // Export, About
    void ToolbarButton975Click();
    void ToolbarButton972Click();
    void About1Click();

    // Chart zoom, crosshair and mouse
    void ToolbarButton973Click();
    void ToolbarButton976Click();
    void ToolbarButton977Click();
    void CheckBox2Click();
    void ChangeCrosse1Click();

    // Map layers
    void CheckBoxTrafficClick();
    void CheckBoxBicyclingClick();
    void CheckBox3Click();
    void CheckBoxStreeViewClick();
    void MapProviderClick(QAction* item);

    // Walking the route
    void ListView1Change();
    void ListView1Click(const QModelIndex& index);
    void GoToMin1Click();
    void GoToMax1Click();
    void ClearInfoBox1Click();
    void ClearInfoBox2Click();
    void CheckBox4Click();
    void Timer1Timer();

    void StatusBar1DrawPanel(QPainter* painter, int panel, const QRect& rect);
    void RichEditURL1URLClick(const QString& url);
    void LanguageItemClick(QAction* Item);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Layout (TForm1Layout.cpp)
    void buildLayout();
    QWidget* buildToolbar();
    QWidget* buildChartBand();
    QWidget* buildTablePanel();
    QWidget* buildMapPage();
    QWidget* buildCalculatorPage();
    void buildMenus();
    void connectHandlers();

    // Start and end
    void FormCreate();
    void FormCloseQuery();

    // Track loading (TForm1Track.cpp)
    bool CheckOnline();
    void createTrackLoader();
    void LoadTrack(const QString& fileName, std::function<void()> afterLoad);
    void finishLoadTrack();
    void holdBackTrackCommands(bool hold);
    std::function<void()> FAfterLoad; // the running command's steps after a load that went through
    bool FStrollBoxWasEnabled = false; // CheckBox4 before the running load
    void showSections();
    void showLoadedFile(const QString& fileName);
    void openChosenFile(const QString& fileName);
    vt::SummaryTexts summaryTexts() const;
    QStringList figureLines() const;

    // The open file's name in the title, the recent files (TForm1Files.cpp)
    static QString caption(const QString& fileName);
    void createRecentFiles();
    void rememberOpenedFile(const QString& fileName);

    // Map pane (TForm1Map.cpp)
    void createMapBridge();
    void buildMapMenu();
    // The template, key and kind of the page for the chosen map; false, with
    // the message shown, when the template cannot be read.
    bool prepareMapPage(vt::TrackLoadRequest& request);
    std::string mapApiKey() const;
    void enableLayerBoxesOfTheMap();
    void showRouteOnMap(const std::string& page, const std::string& route);

    // Walking the route (TForm1Navigation.cpp)
    void createNavigation();
};
