#include "SummaryMemo.h"

#include <QStyle>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace vt {
namespace {

constexpr int kNameLines = 2;

// "Label: value" with the value shortened in the middle to fit width.
QString elidedAfterLabel(const QString& line, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(line) <= width)
        return line;
    const qsizetype colon = line.indexOf(QLatin1String(": "));
    const QString label = colon < 0 ? QString() : line.left(colon + 2);
    const int room = width - metrics.horizontalAdvance(label);
    if (room < metrics.averageCharWidth() * 4)
        return metrics.elidedText(line, Qt::ElideMiddle, width);
    return label + metrics.elidedText(line.mid(label.size()), Qt::ElideMiddle, room);
}

} // namespace

SummaryMemo::SummaryMemo(int minimumWidth, int nameWidth, QWidget* parent)
    : QPlainTextEdit(parent)
    , m_minimumWidth(minimumWidth)
    , m_nameWidth(nameWidth)
{
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The ride's figure lines under the eight may need more than the band's height.
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void SummaryMemo::showSummary(const QStringList& lines, const QString& fullPath)
{
    const QFontMetrics metrics(font());
    int figures = 0;
    int names = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        int& widest = i < kNameLines ? names : figures;
        widest = std::max(widest, metrics.horizontalAdvance(lines[i]));
    }
    // Lines past the eight may need the scroll bar; its room is kept beside the text.
    const int scrollBar = lines.size() > kLines ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    const int chrome = chromeWidth() + scrollBar;
    const int width = std::max({figures, std::min(names, m_nameWidth - chrome), m_minimumWidth - chrome});
    QStringList shown = lines;
    for (qsizetype i = 0; i < std::min<qsizetype>(kNameLines, shown.size()); ++i)
        shown[i] = elidedAfterLabel(shown[i], metrics, width);
    setPlainText(shown.join(QLatin1Char('\n')));
    setToolTip(fullPath);
    if (width + scrollBar != m_textWidth) {
        m_textWidth = width + scrollBar;
        updateGeometry();
    }
}

void SummaryMemo::clearSummary()
{
    clear();
    setToolTip(QString());
}

// The frame, the document's margins and the cursor's pixel beside the text.
int SummaryMemo::chromeWidth() const
{
    return 2 * frameWidth() + int(std::ceil(2 * document()->documentMargin())) + cursorWidth() + 1;
}

int SummaryMemo::chromeHeight() const
{
    return 2 * frameWidth() + int(std::ceil(2 * document()->documentMargin()));
}

QSize SummaryMemo::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {std::max(m_minimumWidth, m_textWidth + chromeWidth()), kLines * metrics.lineSpacing() + chromeHeight()};
}

} // namespace vt
