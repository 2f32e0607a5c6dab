#pragma once
#include <QPlainTextEdit>
#include <QStringList>

namespace vt {

// The summary beside the chart: its lines one per row, never wrapped. The
// file name and place name lines are shortened in the middle to the width of
// the figures, so a long name cannot widen the box at the chart's cost; the
// full path is the tool tip.
class SummaryMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    // minimumWidth: the narrowest text width the box keeps.
    SummaryMemo(int minimumWidth, QWidget* parent = nullptr);

    // lines: the summary's lines; the first two are shortened when too long.
    void showSummary(const QStringList& lines, const QString& fullPath);
    void clearSummary();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kLines = 8;

private:
    int chromeWidth() const;
    int chromeHeight() const;

    int m_minimumWidth;
    int m_textWidth;
};

} // namespace vt
