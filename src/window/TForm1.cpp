#include "TForm1.h"

#include "CalculatorPanel.h"
#include "CoordinateExport.h"
#include "FormatTable.h"
#include "LanguageLayer.h"
#include "LocaleNumbers.h"
#include "NumberEdit.h"
#include "PanelStatusBar.h"
#include "PointTableModel.h"
#include "SettingsFile.h"
#include "StatusTexts.h"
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

// The settings file writes decimals as the edits show them.
QChar settingsSeparator()
{
    return QLatin1Char(vt::userDecimalSeparator());
}

// The first local track file among the dragged URLs.
QString droppedTrack(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls())
        return {};
    for (const QUrl& url : mime->urls()) {
        const QString path = url.toLocalFile();
        if (url.isLocalFile() && vt::hasTrackFileName(path.toStdString()))
            return path;
    }
    return {};
}

} // namespace

TForm1::TForm1(QString iniPath, vt::WindowHooks hooks, QWidget* parent)
    : TForm1(iniPath, QFileInfo(iniPath).path(), std::move(hooks), parent)
{
}

TForm1::TForm1(QString iniPath, QString dataFolder, vt::WindowHooks hooks, QWidget* parent)
    : QMainWindow(parent)
    , FHooks(std::move(hooks))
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
    if (const auto refusal = vt::SettingsFile(FIniPath).refusal())
        FHooks.messages(this, vt::MessageKind::Warning, *refusal);
    const vt::SettingsFile::CalculatorSettings settings = vt::SettingsFile(FIniPath).readGeneral(settingsSeparator());
    GroupBox1->showSettings(settings);
    JvValidateEdit2->setValue(settings.res);
    createMapBridge(); // before the language, whose texts include the Map menu's
    FLanguage->applySaved(vt::SettingsFile(FIniPath).readLanguage().value_or(vt::kBuiltInLanguage));
    enableLayerBoxesOfTheMap(); // after the language, which would set the boxes' tooltips back to their design
    ZoomLabel->setText(QStringLiteral("100%"));
    createNavigation();
    createTrackLoader();
}

void TForm1::FormCloseQuery()
{
    // The user was told at start that this file is not ours to write.
    if (vt::SettingsFile(FIniPath).refusal())
        return;
    vt::SettingsFile::CalculatorSettings settings;
    GroupBox1->storeSettings(settings);
    settings.res = JvValidateEdit2->value();
    // The window goes away, so the message has no parent.
    if (const auto failure = vt::SettingsFile(FIniPath).writeGeneral(settings, settingsSeparator()))
        FHooks.messages(nullptr, vt::MessageKind::Error, *failure);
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
            FHooks.messages(this, vt::MessageKind::Error, *failure);
    enableLayerBoxesOfTheMap();
}

// Export and About.
void TForm1::ToolbarButton975Click()
{
    if (PointTable->rowCount() == 0)
        return;
    if (SaveDialog1->exec() != QDialog::Accepted || SaveDialog1->selectedFiles().isEmpty())
        return;
    const QString target = SaveDialog1->selectedFiles().constFirst();
    const auto result = vt::exportCoordinates(FTrack.filePath, FTrack.capture.FSection, QFile::encodeName(target).toStdString());
    if (result.systemError != 0) {
        FHooks.messages(this, vt::MessageKind::Error,
            QStringLiteral("Could not save %1: %2").arg(QFileInfo(target).fileName(), vt::saveFailureReason(result.systemError)));
    } else if (result.failure) {
        FHooks.messages(this, vt::MessageKind::Error, QString::fromStdString(*result.failure));
    } else if (!result.warning.empty()) {
        FHooks.messages(this, vt::MessageKind::Warning, QString::fromStdString(result.warning));
    }
}

void TForm1::ToolbarButton972Click()
{
    ShowAboutBox(this, {QDir(FDataFolder).filePath(TAboutBox::GuideName), FIniPath});
}

void TForm1::About1Click()
{
    ToolbarButton972Click();
}
