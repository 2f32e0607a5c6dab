#include "TForm1.h"

#include "CalculatorPanel.h"
#include "CoordinateExport.h"
#include "LanguageLayer.h"
#include "LocaleNumbers.h"
#include "NumberEdit.h"
#include "PanelStatusBar.h"
#include "PointTableModel.h"
#include "SettingsFile.h"
#include "TAboutBox.h"
#include "UserMessage.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

namespace {

const QString kNoInternet = QStringLiteral("N O    I N T E R N E T");
const QString kNoHeightInformation = QStringLiteral("No Height Information");

// The settings file writes decimals as the edits show them.
QChar settingsSeparator()
{
    return QLatin1Char(vt::userDecimalSeparator());
}

// The first local .kml file among the dragged URLs.
QString droppedTrack(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls())
        return {};
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile() && url.toLocalFile().endsWith(QLatin1String(".kml"), Qt::CaseInsensitive))
            return url.toLocalFile();
    return {};
}

} // namespace

TForm1::TForm1(QString iniPath, QWidget* parent)
    : TForm1(iniPath, QFileInfo(iniPath).path(), parent)
{
}

TForm1::TForm1(QString iniPath, QString dataFolder, QWidget* parent)
    : QMainWindow(parent)
    , FIniPath(std::move(iniPath))
    , FDataFolder(std::move(dataFolder))
    , PointTable(new vt::PointTableModel(this))
{
    setObjectName(QStringLiteral("Form1"));
    buildLayout();
    FormCreate();
    setWindowState(windowState() | Qt::WindowMaximized);
}

// The widgets outlive the track (QWidget's destructor closes them), and the
// table must not read rows that are gone while it is being hidden.
TForm1::~TForm1()
{
    PointTable->showRows(nullptr);
}

void TForm1::FormCreate()
{
    if (!CheckOnline())
        StatusBar1->setPanelText(2, kNoInternet);
    createRecentFiles(); // its items are translated too
    FLanguage = new vt::LanguageLayer(this, QDir(FDataFolder).filePath(QStringLiteral("LangFiles")));
    FLanguage->buildMenu(Language1, [this](QAction* item) { LanguageItemClick(item); });
    Label13->clear();
    GroupBox1->JvValidateEdit1->setBounds(0, 59);
    const vt::SettingsFile::CalculatorSettings settings = vt::SettingsFile(FIniPath).readGeneral(settingsSeparator());
    GroupBox1->showSettings(settings);
    JvValidateEdit2->setValue(settings.res);
    FLanguage->applySaved(vt::SettingsFile(FIniPath).readLanguage());
    ZoomLabel->setText(QStringLiteral("100%"));
    createMapBridge();
    createNavigation();
    createTrackLoader();
}

void TForm1::FormCloseQuery()
{
    vt::SettingsFile::CalculatorSettings settings;
    GroupBox1->storeSettings(settings);
    settings.res = JvValidateEdit2->value();
    // The window goes away, so the message has no parent.
    if (const auto failure = vt::SettingsFile(FIniPath).writeGeneral(settings, settingsSeparator()))
        vt::showMessage(nullptr, vt::MessageKind::Error, *failure);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    FormCloseQuery();
    event->accept();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (!isLoading() && !droppedTrack(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    const QString path = droppedTrack(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    openTrackFile(path);
}

void TForm1::StatusBar1DrawPanel(QPainter* painter, int panel, const QRect& rect)
{
    const QString text = StatusBar1->panelText(panel);
    if (!FOnline || text == kNoHeightInformation) {
        painter->fillRect(rect, Qt::red);
        painter->setPen(Qt::yellow);
    }
    painter->drawText(rect, Qt::AlignLeft | Qt::AlignTop, text);
}

void TForm1::RichEditURL1URLClick(const QString& url)
{
    QDesktopServices::openUrl(QUrl(url));
    // The link's own text is its address: keep it selected.
    const QTextCursor link = RichEditURL1->document()->find(url);
    if (!link.isNull())
        RichEditURL1->setTextCursor(link);
}

void TForm1::LanguageItemClick(QAction* Item)
{
    if (const auto chosen = FLanguage->choose(Item))
        if (const auto failure = vt::SettingsFile(FIniPath).writeLanguage(*chosen))
            vt::showMessage(this, vt::MessageKind::Error, *failure);
}

// Export and About.
void TForm1::ToolbarButton975Click()
{
    if (PointTable->rowCount() == 0)
        return;
    if (SaveDialog1->exec() != QDialog::Accepted || SaveDialog1->selectedFiles().isEmpty())
        return;
    const QString trackPath = QFile::decodeName(FTrack.filePath.c_str());
    const QString target = SaveDialog1->selectedFiles().constFirst();
    if (const auto failure = vt::SaveCoordinatesCsv(trackPath, FTrack.capture.FSection, target))
        vt::showMessage(this, vt::MessageKind::Error, *failure);
}

void TForm1::ToolbarButton972Click()
{
    ShowAboutBox(this, {QDir(FDataFolder).filePath(TAboutBox::GuideName), FIniPath});
}

void TForm1::About1Click()
{
    ToolbarButton972Click();
}
