#include "TForm1.h"

#include "CalculatorPanel.h"
#include "CoordinateExport.h"
#include "FormatTable.h"
#include "LanguageLayer.h"
#include "LocaleNumbers.h"
#include "NumberEdit.h"
#include "PanelStatusBar.h"
#include "PointTableModel.h"
#include "FileNameText.h"
#include "FileReplace.h"
#include "SectionPoints.h"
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

#include <cstring>

namespace {

// The format table's patterns, all together first, then each.
QStringList openDialogFilters(const QString& tracks, const QString& allFiles)
{
    QStringList all;
    QStringList each;
    for (const vt::TrackFormat& format : vt::trackFormats()) {
        const QString patterns = QString::fromLatin1(format.patterns.data(), qsizetype(format.patterns.size()));
        all.append(patterns);
        each.append(QString::fromLatin1(format.name.data(), qsizetype(format.name.size())) + QStringLiteral(" (") + patterns
            + QLatin1Char(')'));
    }
    return QStringList{tracks + QStringLiteral(" (") + all.join(QLatin1Char(' ')) + QLatin1Char(')')} + each
        + QStringList{QStringLiteral("TXT (*.txt)"), allFiles + QStringLiteral(" (*)")};
}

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
        // From the URL's own bytes: toLocalFile() turns those of a name that is no UTF-8 into U+FFFD.
        const QString path = vt::fileNameText(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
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
    createRecentFiles(); // its items are translated too
    FLanguage = new vt::LanguageLayer(this, QDir(FDataFolder).filePath(QStringLiteral("LangFiles")));
    FLanguage->buildMenu(Language1, [this](QAction* item) { LanguageItemClick(item); });
    Label13->clear();
    if (const auto refusal = vt::SettingsFile(FIniPath).refusal())
        FHooks.messages(this, vt::MessageKind::Warning, *refusal);
    const vt::SettingsFile::CalculatorSettings settings = vt::SettingsFile(FIniPath).readGeneral(settingsSeparator());
    GroupBox1->showSettings(settings);
    JvValidateEdit2->setValue(settings.res);
    FStoredSettings = shownSettings(); // the controls bring values into their range
    createMapBridge(); // before the language, whose texts include the Map menu's
    FLanguage->applySaved(vt::SettingsFile(FIniPath).readLanguage().value_or(vt::kBuiltInLanguage));
    if (!CheckOnline())
        StatusBar1->setPanelText(2, FLanguage->text("NoInternet"));
    showProgramTexts(); // after the language, which would set the boxes' tooltips back to their design
    ZoomLabel->setText(QStringLiteral("100%"));
    createNavigation();
    createStretch();
    createTrackLoader();
}

void TForm1::FormCloseQuery()
{
    // The user was told at start that this file is not ours to write.
    if (vt::SettingsFile(FIniPath).refusal())
        return;
    const vt::SettingsFile::CalculatorSettings settings = shownSettings();
    // The window goes away, so the message has no parent.
    if (const auto failure = vt::SettingsFile(FIniPath).writeGeneralChanges(FStoredSettings, settings, settingsSeparator()))
        reportSettingsFailure(nullptr, *failure);
    else
        FStoredSettings = settings;
}

vt::SettingsFile::CalculatorSettings TForm1::shownSettings() const
{
    vt::SettingsFile::CalculatorSettings settings;
    GroupBox1->storeSettings(settings);
    settings.res = JvValidateEdit2->value();
    return settings;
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
    if (!FOnline || text == FLanguage->text("NoHeightInformation")) {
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
    // The status texts the program wrote in the language it leaves.
    const QString noHeight = FLanguage->text("NoHeightInformation");
    const QString noInternet = FLanguage->text("NoInternet");
    if (const auto chosen = FLanguage->choose(Item))
        if (const auto failure = vt::SettingsFile(FIniPath).writeLanguage(*chosen))
            reportSettingsFailure(this, *failure);
    if (StatusBar1->panelText(0) == noHeight)
        StatusBar1->setPanelText(0, FLanguage->text("NoHeightInformation"));
    if (StatusBar1->panelText(2) == noInternet)
        StatusBar1->setPanelText(2, FLanguage->text("NoInternet"));
    if (FSummaryShown)
        showSummary();
    showProgramTexts();
}

// The texts the program sets itself, in the current language.
void TForm1::showProgramTexts()
{
    OpenDialog1->setWindowTitle(FLanguage->text("OpenTitle"));
    OpenDialog1->setNameFilters(openDialogFilters(FLanguage->text("TrackFiles"), FLanguage->text("AllFiles")));
    SaveDialog1->setWindowTitle(FLanguage->text("SaveTitle"));
    SaveDialog1->setNameFilters({FLanguage->text("CsvFiles") + QStringLiteral(" (*.csv)"), FLanguage->text("AllFiles") + QStringLiteral(" (*)")});
    GroupBox1->setHeartRateHint(FLanguage->text("HeartRateRange"));
    enableLayerBoxesOfTheMap();
}

// Export and About.
void TForm1::ToolbarButton975Click()
{
    if (PointTable->rowCount() == 0)
        return;
    // ride.csv for ride.gpx, in the folder of the last export (at first the track's).
    const QFileInfo track(QFile::decodeName(FTrack.filePath.c_str()));
    const QString lastFolder = vt::SettingsFile(FIniPath).readExportFolder();
    const QDir folder(lastFolder.isEmpty() || !QFileInfo(lastFolder).isDir() ? track.absolutePath() : lastFolder);
    SaveDialog1->setDirectory(folder);
    SaveDialog1->selectFile(folder.filePath(track.completeBaseName() + QStringLiteral(".csv")));
    if (SaveDialog1->exec() != QDialog::Accepted || SaveDialog1->selectedFiles().isEmpty())
        return;
    const QString target = SaveDialog1->selectedFiles().constFirst();
    // Kept like the recent files: a list that cannot be written is reported at close.
    (void)vt::SettingsFile(FIniPath).writeExportFolder(QFileInfo(target).absolutePath());
    const vt::NamedTexts& named = FLanguage->texts();
    const vt::ExportTexts texts{named.text("SameFile").toStdString(), named.text("NoSectionToSave").toStdString(),
        named.text("NoCoordinates").toStdString(), named.problemTexts()};
    const auto result = vt::exportCoordinates(FTrack.filePath, FTrack.capture.FSection, QFile::encodeName(target).toStdString(), texts);
    if (result.systemError != 0) {
        FHooks.messages(this, vt::MessageKind::Error,
            FLanguage->text("CouldNotSave").arg(QFileInfo(target).fileName(), saveFailureReason(result.systemError)));
    } else if (result.failure) {
        FHooks.messages(this, vt::MessageKind::Error, QString::fromStdString(*result.failure));
    } else if (!result.warning.empty()) {
        FHooks.messages(this, vt::MessageKind::Warning, QString::fromStdString(result.warning));
    }
}

QString TForm1::saveFailureReason(int errorCode) const
{
    const char* name = vt::saveFailureName(errorCode);
    return name ? FLanguage->text(name) : QString::fromLocal8Bit(vt::replaceFailureText(errorCode).c_str());
}

// The settings file could not be written: the window says so in its language,
// the reason as the settings file gives it after its English "Unable to write to PATH".
void TForm1::reportSettingsFailure(QWidget* parent, const QString& failure)
{
    const QString path = QDir::toNativeSeparators(QFileInfo(FIniPath).absoluteFilePath());
    const QString english = QStringLiteral("Unable to write to %1").arg(path);
    const QString reason = failure.startsWith(english) ? failure.mid(english.size()) : QStringLiteral(": ") + failure;
    FHooks.messages(parent, vt::MessageKind::Error, FLanguage->text("UnableToWrite").arg(path) + reason);
}

void TForm1::ToolbarButton972Click()
{
    const vt::LanguageLayer& l = *FLanguage;
    ShowAboutBox(this, {QDir(FDataFolder).filePath(TAboutBox::GuideName), FIniPath},
        {l.text("AboutTitle"), l.text("SettingsFile"), l.text("HelpHint"), l.text("ProgramVersion"), l.text("Ok")});
}

void TForm1::About1Click()
{
    ToolbarButton972Click();
}
