/*
 * Builds a fixed-size modal dialog whose parts sit at design coordinates, each passed through px,
 * with no layout manager. The constructor does nearly all the work: it stores the files and texts,
 * creates the widgets as children that Qt deletes with their parent, and ends with FormCreate for
 * the version line. ShowAboutBox is the modal way in; it keeps the box on its stack and uses
 * shownBox to hold off a second one. The help button opens the guide path settled at construction.
 */
#include "TAboutBox.h"

#include "DesignMetrics.h"
#include "Named.h"
#include "PlainToolTip.h"
#include "ProgramFolders.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QSvgRenderer>
#include <QToolButton>
#include <QUrl>

using vt::design::px;

namespace {

// Set only while ShowAboutBox is inside exec; it points at a local variable there, so it must be
// null again before that function returns.
TAboutBox* shownBox = nullptr;

// The program's picture, drawn from its SVG at whatever size and scale the
// screen asks for, stretched to the frame as designed.
class ProgramPicture : public QWidget {
public:
    explicit ProgramPicture(QWidget* parent)
        : QWidget(parent)
        , renderer_(QStringLiteral(":/icons/velotrace.svg"))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer_.render(&painter, QRectF(rect()));
    }

private:
    // Loaded once with the widget, so a repaint only draws the parsed picture again.
    QSvgRenderer renderer_;
};

// The design's MS Sans Serif at a height in design pixels; the system's
// nearest sans-serif face stands in where it is missing.
QFont designFont(int designPixels, bool bold)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    // A pixel size, not a point size, keeps the text in step with the geometry, which goes through
    // px as well.
    font.setPixelSize(px(designPixels));
    font.setBold(bold);
    return font;
}

QLabel* label(QWidget* parent, const QString& text, QRect designGeometry, int fontPixels)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(px(designGeometry.x()), px(designGeometry.y()), px(designGeometry.width()),
        px(designGeometry.height()));
    l->setFont(designFont(fontPixels, true));
    return l;
}

} // namespace

const QString TAboutBox::GuideName = QStringLiteral("Velotrace.html");

TAboutBox::TAboutBox(QWidget* parent, Files files, Texts texts)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , FFiles(std::move(files))
    , FTexts(std::move(texts))
{
    // Without a guide given, the path comes from the running program's location, so the
    // application object must exist by now.
    if (FFiles.guide.isEmpty())
        FFiles.guide = helpFilePath();
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(FTexts.title);
    setFixedSize(px(367), px(273));
    setFont(designFont(14, false));

    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setGeometry(px(10), px(10), px(346), px(208));
    // Lowered outside, raised inside: an etched frame.
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);

    ProgramIcon = named(new ProgramPicture(Panel1), "ProgramIcon");
    ProgramIcon->setGeometry(px(10), px(10), px(80), px(70));

    // Larger than drawn so the project's longer texts fit; each keeps its centre line.
    Label1 = named(label(Panel1,
                       QStringLiteral("Velotrace Project\nP.O. Box 1024\nBern\nSwitzerland"), {96, 6, 216, 98}, 17),
        "Label1");
    Label1->setAlignment(Qt::AlignCenter);
    Label2 = named(label(Panel1, QStringLiteral("velotrace@example.org"), {8, 104, 314, 27}, 20), "Label2");
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setTextInteractionFlags(Qt::TextSelectableByMouse);

    Comments = named(label(Panel1, QString(), {14, 137, 265, 16}, 15), "Comments");
    Comments->setWordWrap(true);

    // A path may be longer than the box: its middle gives way, the tooltip has it whole.
    Label3 = named(new QLabel(Panel1), "Label3");
    Label3->setGeometry(px(14), px(158), px(318), px(44));
    Label3->setFont(designFont(12, false));
    Label3->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label3->setTextFormat(Qt::PlainText); // a path, never markup
    if (!FFiles.settings.isEmpty()) {
        const QString settings = QDir::toNativeSeparators(FFiles.settings);
        // Elision measures with the label's own font and width, so both must be set before this.
        // It happens once, which suffices because the box has a fixed size.
        Label3->setText(FTexts.settings + QLatin1Char('\n')
            + Label3->fontMetrics().elidedText(settings, Qt::ElideMiddle, Label3->width()));
        Label3->setToolTip(vt::plainToolTip(settings));
    }

    BitBtn2 = named(new QPushButton(FTexts.ok, this), "BitBtn2");
    BitBtn2->setGeometry(px(30), px(240), px(92), px(31));
    BitBtn2->setFont(designFont(15, true));
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    BitBtn2->setDefault(true);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);

    SpeedButton1 = named(new QToolButton(this), "SpeedButton1");
    SpeedButton1->setGeometry(px(332), px(242), px(29), px(28));
    SpeedButton1->setIcon(QIcon(QStringLiteral(":/icons/help.svg")));
    SpeedButton1->setIconSize(QSize(px(20), px(20)));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setToolTip(FTexts.help);
    connect(SpeedButton1, &QToolButton::clicked, this, &TAboutBox::SpeedButton1Click);

    FormCreate();
}

void TAboutBox::FormCreate()
{
    // Nothing is put between the two parts: the default version text brings its own trailing
    // blanks. VT_PROGRAM_VERSION has to be a string literal for QStringLiteral.
    Comments->setText(FTexts.version + QStringLiteral(VT_PROGRAM_VERSION));
}

QString TAboutBox::helpFilePath()
{
    return QDir(vt::ProgramFolders(QCoreApplication::applicationFilePath()).dataFolder()).filePath(GuideName);
}

void TAboutBox::SpeedButton1Click()
{
    // Checked at each click, so a guide that is missing, or a folder of that name, makes the
    // button do nothing.
    if (QFileInfo(FFiles.guide).isFile())
        QDesktopServices::openUrl(QUrl::fromLocalFile(FFiles.guide));
}

void ShowAboutBox(QWidget* parent, TAboutBox::Files files, TAboutBox::Texts texts)
{
    // exec runs its own event loop, so a second request can arrive while the box is open; it is
    // dropped along with its files and texts.
    if (shownBox)
        return;
    TAboutBox box(parent, std::move(files), std::move(texts));
    shownBox = &box;
    box.exec();
    shownBox = nullptr;
}
