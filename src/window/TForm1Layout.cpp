// Builds the window's widgets, menus and connections.
#include "TForm1.h"

#include "CalculatorPanel.h"
#include "ChartSeriesMenu.h"
#include "DesignMetrics.h"
#include "DialogCompletion.h"
#include "FormatTable.h"
#include "HeightChart.h"
#include "Named.h"
#include "NumberEdit.h"
#include "PanelStatusBar.h"
#include "PointTableModel.h"
#include "SummaryMemo.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <algorithm>

using vt::design::px;

namespace {

// All tracks, then each format, then the rest.
QStringList openDialogFilters()
{
    // One pass fills both lists: the bare patterns for the joint filter and a complete filter
    // entry per format. Formats A with "*.a" and B with "*.b" give "Tracks (*.a *.b)", "A (*.a)",
    // "B (*.b)" and then the two fixed entries. The joint filter stands first because the dialog
    // starts with the first one.
    QStringList all;
    QStringList each;
    for (const vt::TrackFormat& format : vt::trackFormats()) {
        // The length is passed along with the pointer, so the conversion does not depend on a
        // terminating zero.
        const QString patterns = QString::fromLatin1(format.patterns.data(), qsizetype(format.patterns.size()));
        all.append(patterns);
        each.append(QString::fromLatin1(format.name.data(), qsizetype(format.name.size())) + QStringLiteral(" (") + patterns
            + QLatin1Char(')'));
    }
    return QStringList{QStringLiteral("Tracks (") + all.join(QLatin1Char(' ')) + QLatin1Char(')')} + each
        + QStringList{QStringLiteral("TXT (*.txt)"), QStringLiteral("All Files (*)")};
}

// Qt layouts otherwise take margins and spacing from the style, which would leave gaps between
// nested panels and upset the fixed design sizes. Handing the layout back in its own type lets
// callers add widgets in the same expression.
template <class Box>
Box* tight(Box* layout)
{
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// The label is made without a parent. It gets one when the caller adds it to an installed layout
// or passes it to onBar, so each result must go to one of the two.
QLabel* boldLabel(const QString& caption, int designPixels, const char* name)
{
    auto* label = named(new QLabel(caption), name);
    label->setFont(vt::design::font(designPixels, true));
    return label;
}

// Widgets on a bar are placed where the design puts them, centred vertically.
template <class W>
W* onBar(W* widget, QWidget* bar, int designLeft, int barHeight)
{
    // The size must be settled before the move, because the vertical offset is worked out from the
    // height: a widget 20 high on a bar of 34 lands at 7. No layout corrects this later, so the
    // font, text and fixed width have to be set before the call. The design position is scaled
    // here, while barHeight is expected already scaled.
    widget->setParent(bar);
    widget->adjustSize();
    widget->move(px(designLeft), (barHeight - widget->height()) / 2);
    return widget;
}

// buildCalculatorPage appends each entry as a paragraph of its own. The entries are decoded as
// Latin-1, so keep them to plain ASCII; a character that takes several bytes in UTF-8 would show
// as several characters.
const char* const kHelpLines[] = {
    "The use of software",
    "----------------------",
    "Upload KML file",
    "The software will find the minimum, Maximum Height",
    "Also the software will calculate the length of the way and",
    "The cumulative height.",
    "The cumulative height is calculated",
    "Based on the resolution. The optimal",
    "resolution Is 1.5 meters",
    "Walk along the road with the arrows,",
    "Or with the mouse, on the numbers that appear on the table",
    "--------------------------",
    "Calculating caloric bike ride",
    "Use VO2max explanation .",
    "Use online explanations.",
};

// A page that cannot be opened yields an empty string, which leaves the "General" tab blank and
// lets the window come up all the same.
QString generalPageHtml()
{
    QFile page(QStringLiteral(":/help/general-page.html"));
    return page.open(QIODevice::ReadOnly) ? QString::fromUtf8(page.readAll()) : QString();
}

} // namespace

// The order matters. The pages come first because buildMenus hands BasicChart to the series menu,
// and connectHandlers comes last because it needs the widgets, actions and timer as existing
// senders. The table's model, PointTable, must exist before this is called.
void TForm1::buildLayout()
{
    // No track is open yet, so the empty name leaves just the program text in the title.
    setWindowTitle(caption(QString()));
    setWindowIcon(QIcon(QStringLiteral(":/icons/velotrace.svg")));
    // Children without a font of their own inherit this one. The tool tip font on the next line is
    // different: it applies to the whole application.
    setFont(vt::design::font(14));
    QToolTip::setFont(vt::design::font(11));
    resize(px(1806), px(679));
    setAcceptDrops(true);

    auto* central = new QWidget(this);
    auto* column = tight(new QVBoxLayout(central));
    column->addWidget(buildToolbar());
    column->addWidget(buildChartBand());

    Panel1 = named(new QWidget(central), "Panel1");
    auto* row = tight(new QHBoxLayout(Panel1));
    row->addWidget(buildTablePanel());
    PageControl2 = named(new QTabWidget(Panel1), "PageControl2");
    PageControl2->addTab(buildMapPage(), QStringLiteral("Map"));
    PageControl2->addTab(buildCalculatorPage(), QStringLiteral("Calori Calc"));
    // The stretch factor gives the tabs whatever width the fixed table panel leaves, so resizing
    // the window widens the map and not the table.
    row->addWidget(PageControl2, 1);
    column->addWidget(Panel1, 1);
    setCentralWidget(central);

    buildMenus();
    OpenDialog1 = named(new QFileDialog(this, QStringLiteral("Open")), "OpenDialog1");
    OpenDialog1->setNameFilters(openDialogFilters());
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    // Asks before replacing a file, as Qt's save dialog does by default.
    SaveDialog1 = named(new QFileDialog(this, QStringLiteral("Save As CSV")), "SaveDialog1");
    SaveDialog1->setNameFilters({QStringLiteral("CSV file (*.csv)"), QStringLiteral("All Files (*)")});
    // Added when the typed name has no suffix: "ride" is saved as "ride.csv".
    SaveDialog1->setDefaultSuffix(QStringLiteral("csv"));
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    vt::closeCompletionWithDialog(OpenDialog1);
    vt::closeCompletionWithDialog(SaveDialog1);
    Timer1 = named(new QTimer(this), "Timer1");
    // In milliseconds, so at most 20 ticks a second once the timer runs. It is only configured
    // here, not started.
    Timer1->setInterval(50);
    // Connected after the initial values are set, so that filling in the widgets does not run
    // handlers halfway through construction.
    connectHandlers();
}

QWidget* TForm1::buildToolbar()
{
    // The tool bar sits in a plain widget in the central column and not in the main window's own
    // tool bar area. That keeps it directly above the chart band, and the fixed height belongs to
    // this holder.
    Dock971 = named(new QWidget(this), "Dock971");
    Dock971->setFixedHeight(px(33));
    Toolbar971 = named(new QToolBar(QStringLiteral("Tools"), Dock971), "Toolbar971");
    Toolbar971->setMovable(false);
    Toolbar971->setFloatable(false);
    tight(new QHBoxLayout(Dock971))->addWidget(Toolbar971);

    // Builds one button and appends it, so the order of the calls below is the order on the bar.
    // The icon argument is a bare file name: "open" becomes ":/icons/open.svg". Width and height
    // are in design pixels and are scaled here.
    const auto button = [this](const char* name, const char* icon, const char* hint, int width, int height) {
        auto* b = named(new QToolButton(Toolbar971), name);
        b->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon))));
        b->setToolTip(QString::fromLatin1(hint));
        b->setFixedSize(px(width), px(height));
        // The icon is square and follows the height, not the width. The 6 is taken off after
        // scaling, so a button 29 high on screen has an icon of 23, with 3 pixels free above and
        // below.
        b->setIconSize(QSize(px(height) - 6, px(height) - 6));
        b->setAutoRaise(true);
        Toolbar971->addWidget(b);
        return b;
    };
    ToolbarButton971 = button("ToolbarButton971", "open", "Open Files", 30, 29);
    ToolbarButton975 = button("ToolbarButton975", "save-csv", "Save As CSV", 23, 22);
    ToolbarButton974 = button("ToolbarButton974", "reload", "ReLoad KML to Map", 30, 29);
    // A separator is an action, not a widget, so it comes from the tool bar itself and not from
    // the lambda above.
    ToolbarSep971 = named(Toolbar971->addSeparator(), "ToolbarSep971");
    ToolbarButton976 = button("ToolbarButton976", "zoom-out", "Decrease ZOOM ", 23, 22);
    ToolbarButton973 = button("ToolbarButton973", "zoom-in", "Increase ZOOM", 23, 22);
    ToolbarButton977 = button("ToolbarButton977", "zoom-reset", "Normal ZOOM", 23, 22);
    ToolbarButton972 = button("ToolbarButton972", "about", "About", 30, 29);
    return Dock971;
}

QWidget* TForm1::buildChartBand()
{
    Panel2 = named(new QWidget(this), "Panel2");
    Panel2->setFixedHeight(px(200));
    auto* row = tight(new QHBoxLayout(Panel2));
    BasicChart = new HeightChart(Panel2);
    BasicChart->setObjectName(QStringLiteral("BasicChart"));
    // With this policy Qt shows no menu itself but emits customContextMenuRequested, which
    // connectHandlers answers by opening PopupMenu1.
    BasicChart->setContextMenuPolicy(Qt::CustomContextMenu);
    row->addWidget(BasicChart, 1);

    // The summary takes the width its lines need and the chart the rest; the
    // band is as high as the summary's eight lines when the font needs more.
    Panel3 = named(new QWidget(Panel2), "Panel3");
    Memo2 = named(new vt::SummaryMemo(px(194), px(300), Panel3), "Memo2");
    // The font must be set before sizeHint is read below, or the band would be sized for the wrong
    // line height.
    Memo2->setFont(vt::design::font(15, true));
    tight(new QVBoxLayout(Panel3))->addWidget(Memo2);
    row->addWidget(Panel3);
    // The design height is the lower limit: with px(200) at 200, a summary that needs 230 makes
    // the band 230 high, and one that needs 180 leaves it at 200.
    Panel2->setFixedHeight(std::max(px(200), Memo2->sizeHint().height()));
    return Panel2;
}

QWidget* TForm1::buildTablePanel()
{
    // The width is fixed for both the caption bar and the table under it; the table's column
    // widths further down are chosen to fit into it.
    Panel4 = named(new QWidget(this), "Panel4");
    Panel4->setFixedWidth(px(427));
    auto* column = tight(new QVBoxLayout(Panel4));

    Panel5 = named(new QWidget(Panel4), "Panel5");
    Panel5->setFixedHeight(px(29));
    auto* bar = new QHBoxLayout(Panel5);
    bar->setContentsMargins(px(6), 0, px(6), 0);
    bar->setSpacing(px(16));
    Label11 = boldLabel(QStringLiteral("Hight"), 15, "Label11");
    CheckBox2 = named(new QCheckBox(QStringLiteral("Cross on Chart")), "CheckBox2");
    CheckBox2->setFont(vt::design::font(15, true));
    // Starts empty and takes the rest of the bar's width, so a text set later appears without
    // shifting the two widgets to its left.
    Label13 = boldLabel(QString(), 17, "Label13");
    Label13->setStyleSheet(QStringLiteral("color: red"));
    bar->addWidget(Label11);
    bar->addWidget(CheckBox2);
    bar->addWidget(Label13, 1);
    column->addWidget(Panel5);

    // A table view places a row by its number; a tree view walks its rows to
    // find one, which at a million rows costs milliseconds per jump.
    ListView1 = named(new QTableView(Panel4), "ListView1");
    ListView1->setShowGrid(false);
    ListView1->setWordWrap(false);
    ListView1->setCornerButtonEnabled(false);
    ListView1->verticalHeader()->hide();
    // Rows keep the one default height set below. Sizing them to their contents would mean
    // measuring rows, which is too slow for a long track.
    ListView1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Together with whole-row selection this means that at most one point is selected at a time.
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    ListView1->setFont(vt::design::font(15, true));
    // The model has to be set before the columns are sized, since the header has no sections
    // without it. Setting it also creates the selection model that connectHandlers connects to;
    // another setModel call later would bring a new selection model without that connection.
    ListView1->setModel(PointTable);
    // Taken from the font set two lines above, so the order must stay. A font 18 high plus a
    // scaled margin of 4 gives rows of 22.
    ListView1->verticalHeader()->setDefaultSectionSize(ListView1->fontMetrics().height() + px(4));
    QHeaderView* header = ListView1->horizontalHeader();
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    // The four columns visible at the start take 78 + 3 * 105 = 393 of the panel's 427 design
    // pixels, which leaves 34 for the frame and the vertical scroll bar.
    header->resizeSection(vt::PointTableModel::Number, px(78));
    for (int c : {vt::PointTableModel::Hight, vt::PointTableModel::Diffr, vt::PointTableModel::Length})
        header->resizeSection(c, px(105));
    // Relies on the order of the model's columns: Time and everything after it, up to ColumnCount,
    // is treated as an optional column. A new column placed behind Time therefore starts hidden
    // and 70 wide.
    for (int c = vt::PointTableModel::Time; c < vt::PointTableModel::ColumnCount; ++c) {
        // The header remembers the width of a hidden column and uses it again when the column is
        // shown.
        header->resizeSection(c, px(c == vt::PointTableModel::Time ? 90 : 70));
        ListView1->setColumnHidden(c, true); // until a section has its values
    }
    column->addWidget(ListView1, 1);
    return Panel4;
}

QWidget* TForm1::buildMapPage()
{
    TabSheet4 = named(new QWidget(this), "TabSheet4");
    auto* column = tight(new QVBoxLayout(TabSheet4));

    Panel6 = named(new QWidget(TabSheet4), "Panel6");
    // Scaled once and shared by the bar and all onBar calls, so the widgets are centred in the
    // height the bar really has.
    const int barHeight = px(34);
    Panel6->setFixedHeight(barHeight);
    CheckBoxTraffic = onBar(named(new QCheckBox(QStringLiteral("Traffic")), "CheckBoxTraffic"), Panel6, 29, barHeight);
    CheckBoxBicycling = onBar(named(new QCheckBox(QStringLiteral("Bicycling")), "CheckBoxBicycling"), Panel6, 133, barHeight);
    CheckBox3 = onBar(named(new QCheckBox(QStringLiteral("Transit")), "CheckBox3"), Panel6, 253, barHeight);
    CheckBoxStreeView = onBar(named(new QCheckBox(QStringLiteral("Street View")), "CheckBoxStreeView"), Panel6, 358, barHeight);
    JvValidateEdit2 = named(new vt::NumberEdit(vt::NumberEdit::Kind::Decimal, Panel6, 1), "JvValidateEdit2");
    JvValidateEdit2->setFont(vt::design::font(15, true));
    // The font and width are set before onBar, which measures the widget. A fixed width survives
    // its adjustSize call.
    JvValidateEdit2->setFixedWidth(px(43));
    JvValidateEdit2->setNonNegative(); // a negative step would count descents as climb
    JvValidateEdit2->setValue(1.5);
    onBar(JvValidateEdit2, Panel6, 461, barHeight);
    Label12 = onBar(boldLabel(QStringLiteral("Resolution"), 17, "Label12"), Panel6, 522, barHeight);
    Label14 = onBar(boldLabel(QStringLiteral("Chart Zoom -"), 17, "Label14"), Panel6, 634, barHeight);
    ZoomLabel = onBar(boldLabel(QStringLiteral("100%"), 17, "ZoomLabel"), Panel6, 754, barHeight);
    // onBar sized the label for "100%" and no layout will widen it, so a longer zoom text would be
    // cut off without this room.
    ZoomLabel->setMinimumWidth(px(80));
    CheckBox4 = named(new QCheckBox(QStringLiteral("stroll")), "CheckBox4");
    CheckBox4->setFont(vt::design::font(13, true));
    CheckBox4->setEnabled(false);
    onBar(CheckBox4, Panel6, 848, barHeight);
    column->addWidget(Panel6);

    auto* middle = tight(new QHBoxLayout);
    // createMapBridge hands this view to the map bridge, so buildLayout has to run before it.
    WebBrowser1 = named(new QWebEngineView(TabSheet4), "WebBrowser1");
    middle->addWidget(WebBrowser1, 1);
    Panel7 = named(new QWidget(TabSheet4), "Panel7");
    Panel7->setFixedWidth(px(87));
    auto* sections = tight(new QVBoxLayout(Panel7));
    Label16 = boldLabel(QStringLiteral("Sections"), 13, "Label16");
    Label16->setAlignment(Qt::AlignCenter);
    ListBox1 = named(new QListWidget(Panel7), "ListBox1");
    // The list measures one entry and uses its size for all, which keeps long lists quick but
    // requires entries of equal size.
    ListBox1->setUniformItemSizes(true);
    sections->addWidget(Label16);
    sections->addWidget(ListBox1, 1);
    // A hidden widget takes no space in its layout, so the map has the full width until the
    // sections are shown. The explicit hide also keeps the panel hidden when its parent is shown.
    Panel7->hide();
    middle->addWidget(Panel7);
    column->addLayout(middle, 1);

    StatusBar1 = named(new vt::PanelStatusBar({px(200), px(200), px(50)}, TabSheet4), "StatusBar1");
    StatusBar1->setFixedHeight(px(24));
    // Panels 0 and 2 are painted through the drawPanel signal, which connectHandlers routes to
    // StatusBar1DrawPanel. Panel 1 stays a text panel: the map code writes its tile and load
    // messages there, so the indexes must not shift.
    StatusBar1->setOwnerDrawn(0, true);
    StatusBar1->setOwnerDrawn(2, true);
    column->addWidget(StatusBar1);
    return TabSheet4;
}

QWidget* TForm1::buildCalculatorPage()
{
    TabSheet5 = named(new QWidget(this), "TabSheet5");
    auto* column = tight(new QVBoxLayout(TabSheet5));
    GroupBox1 = new vt::CalculatorPanel(TabSheet5);
    column->addWidget(GroupBox1, 0, Qt::AlignLeft); // as wide as its texts; mirrored right to left

    PageControl1 = named(new QTabWidget(TabSheet5), "PageControl1");
    TabSheet2 = named(new QWidget(PageControl1), "TabSheet2");
    Memo3 = named(new QPlainTextEdit(TabSheet2), "Memo3");
    Memo3->setReadOnly(true);
    Memo3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Each call starts a new paragraph, so no line needs a line break of its own.
    for (const char* line : kHelpLines)
        Memo3->appendPlainText(QString::fromLatin1(line));
    tight(new QVBoxLayout(TabSheet2))->addWidget(Memo3);
    PageControl1->addTab(TabSheet2, QStringLiteral("Help"));

    TabSheet1 = named(new QWidget(PageControl1), "TabSheet1");
    RichEditURL1 = named(new QTextBrowser(TabSheet1), "RichEditURL1");
    // Keeps the browser from replacing the help page with the link's target. The anchorClicked
    // signal still comes, and connectHandlers passes the address to RichEditURL1URLClick.
    RichEditURL1->setOpenLinks(false);
    RichEditURL1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEditURL1->setHtml(generalPageHtml());
    tight(new QVBoxLayout(TabSheet1))->addWidget(RichEditURL1);
    PageControl1->addTab(TabSheet1, QStringLiteral("General"));
    column->addWidget(PageControl1, 1);
    return TabSheet5;
}

// Creates the menus and their actions only; the handlers are attached in connectHandlers. The
// entries appear in the order of the calls. The "Map" menu is added later by buildMapMenu, which
// needs MainMenu1 and About1 from here.
void TForm1::buildMenus()
{
    MainMenu1 = named(new QMenuBar(this), "MainMenu1");
    setMenuBar(MainMenu1);
    Files1 = named(MainMenu1->addMenu(QStringLiteral("Files")), "Files1");
    // The title in the menu bar belongs to the menu's action, a separate object, so the action is
    // given the same name as the menu.
    named(Files1->menuAction(), "Files1");
    OpenFile1 = named(Files1->addAction(QStringLiteral("Open File")), "OpenFile1");
    // The platform's standard key for opening, whereas Exit below has a fixed one.
    OpenFile1->setShortcut(QKeySequence::Open);
    Reload1 = named(Files1->addAction(QStringLiteral("ReLoad")), "Reload1");
    Reload1->setShortcut(Qt::Key_F5);
    N3 = named(Files1->addSeparator(), "N3");
    Savefile1 = named(Files1->addAction(QStringLiteral("Save file>CSV")), "Savefile1");
    // createRecentFiles passes this separator on with the menu, so it must exist even though it
    // looks like mere decoration.
    N4 = named(Files1->addSeparator(), "N4");
    Exit1 = named(Files1->addAction(QStringLiteral("Exit")), "Exit1");
    Exit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    Language1 = named(MainMenu1->addMenu(QStringLiteral("Language")), "Language1");
    named(Language1->menuAction(), "Language1");
    // An action directly on the bar, not a menu. buildMapMenu inserts "Map" in front of it, which
    // gives Files, Language, Map, About.
    About1 = named(MainMenu1->addAction(QStringLiteral("About")), "About1");

    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    ChangeCrosse1 = named(PopupMenu1->addAction(QStringLiteral("Change Cross")), "ChangeCrosse1");
    N1 = named(PopupMenu1->addSeparator(), "N1");
    GoToMin1 = named(PopupMenu1->addAction(QStringLiteral("GoTo Min")), "GoToMin1");
    GoToMax1 = named(PopupMenu1->addAction(QStringLiteral("Go To Max")), "GoToMax1");
    N2 = named(PopupMenu1->addSeparator(), "N2");
    ClearInfoBox1 = named(PopupMenu1->addAction(QStringLiteral("Clear Info Box")), "ClearInfoBox1");
    // Comes after the fixed entries are in place and needs the chart that buildChartBand made. A
    // null chart would be passed on if the menus were built first.
    FChartSeries = new vt::ChartSeriesMenu(PopupMenu1, BasicChart, this);

    PopupMenu2 = named(new QMenu(this), "PopupMenu2");
    ClearInfoBox2 = named(PopupMenu2->addAction(QStringLiteral("Clear Info Box")), "ClearInfoBox2");
}

void TForm1::connectHandlers()
{
    // A tool button and its menu command share one handler, so both ways do the same. The checked
    // flag that clicked and triggered carry is dropped when the handler takes no argument.
    connect(ToolbarButton971, &QToolButton::clicked, this, &TForm1::ToolbarButton971Click);
    connect(OpenFile1, &QAction::triggered, this, &TForm1::ToolbarButton971Click);
    connect(ToolbarButton974, &QToolButton::clicked, this, &TForm1::ToolbarButton974Click);
    connect(Reload1, &QAction::triggered, this, &TForm1::ToolbarButton974Click);
    // Closing the window, not quitting the application, sends it through the same close event as
    // the window's own close button.
    connect(Exit1, &QAction::triggered, this, &QWidget::close);
    connect(ToolbarButton975, &QToolButton::clicked, this, &TForm1::ToolbarButton975Click);
    connect(Savefile1, &QAction::triggered, this, &TForm1::ToolbarButton975Click);
    connect(ToolbarButton972, &QToolButton::clicked, this, &TForm1::ToolbarButton972Click);
    connect(About1, &QAction::triggered, this, &TForm1::About1Click);
    connect(ToolbarButton973, &QToolButton::clicked, this, &TForm1::ToolbarButton973Click);
    connect(ToolbarButton976, &QToolButton::clicked, this, &TForm1::ToolbarButton976Click);
    connect(ToolbarButton977, &QToolButton::clicked, this, &TForm1::ToolbarButton977Click);

    // A check box runs its handler on every change of state, also one made by
    // the program, as the layer boxes need when a load unchecks them.
    connect(CheckBox2, &QCheckBox::toggled, this, &TForm1::CheckBox2Click);
    connect(CheckBox4, &QCheckBox::toggled, this, &TForm1::CheckBox4Click);
    connect(CheckBoxTraffic, &QCheckBox::toggled, this, &TForm1::CheckBoxTrafficClick);
    connect(CheckBoxBicycling, &QCheckBox::toggled, this, &TForm1::CheckBoxBicyclingClick);
    connect(CheckBox3, &QCheckBox::toggled, this, &TForm1::CheckBox3Click);
    connect(CheckBoxStreeView, &QCheckBox::toggled, this, &TForm1::CheckBoxStreeViewClick);

    // The signal gives the position in the chart's coordinates, while popup expects a screen
    // position.
    connect(BasicChart, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(BasicChart->mapToGlobal(at)); });
    // For a scrolling view the position is relative to the viewport, not to the whole widget.
    // Mapping from ListView1 itself would put the menu too high by the height of the column
    // header.
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(ListView1->viewport()->mapToGlobal(at)); });
    connect(ChangeCrosse1, &QAction::triggered, this, &TForm1::ChangeCrosse1Click);
    connect(GoToMin1, &QAction::triggered, this, &TForm1::GoToMin1Click);
    connect(GoToMax1, &QAction::triggered, this, &TForm1::GoToMax1Click);
    connect(ClearInfoBox1, &QAction::triggered, this, &TForm1::ClearInfoBox1Click);
    connect(ClearInfoBox2, &QAction::triggered, this, &TForm1::ClearInfoBox2Click);

    // Selection, not current row: a press on the row that is current but not
    // selected (as after the table took the focus) changes only the selection.
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TForm1::ListView1Change);
    connect(ListView1, &QTableView::clicked, this, &TForm1::ListView1Click);
    // Queued: the section choice rebuilds the list it was clicked in.
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TForm1::ListBox1Click, Qt::QueuedConnection);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(StatusBar1, &vt::PanelStatusBar::drawPanel, this, &TForm1::StatusBar1DrawPanel);
    // The lambda turns the URL into text, since the handler is given a string and not a QUrl.
    connect(RichEditURL1, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { RichEditURL1URLClick(url.toString()); });
}
