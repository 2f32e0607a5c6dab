#pragma once
#include <QPlainTextEdit>
#include <QStringList>

namespace vt {

// The summary beside the chart: its lines one per row, never wrapped. The
// file name and place name lines widen the box up to a limit and beyond it
// are shortened in the middle, so a long name cannot take the chart's width;
// the full path is the tool tip.
class SummaryMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    // The box is at least minimumWidth wide, and widens for names up to nameWidth.
    SummaryMemo(int minimumWidth, int nameWidth, QWidget* parent = nullptr);

    // lines: the summary's lines, then the ride's figure lines; the first two
    // are shortened when too long.
    void showSummary(const QStringList& lines, const QString& fullPath);
    void clearSummary();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kLines = 8;

private:
    int chromeWidth() const;
    int chromeHeight() const;

    int m_minimumWidth;
    int m_nameWidth;
    int m_textWidth = 0;
};

} // namespace vt
