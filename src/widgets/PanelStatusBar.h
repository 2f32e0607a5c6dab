#pragma once
#include <QStringList>
#include <QWidget>

#include <vector>

namespace vt {

// A status bar of fixed-width text panels; the last one reaches the right end.
// Owner-drawn panels are painted by whoever listens to drawPanel. A text too
// long for its panel shows whole in the panel's tool tip.
class PanelStatusBar : public QWidget {
    Q_OBJECT
public:
    // widths: one per panel, in logical pixels (the last one is a minimum).
    PanelStatusBar(std::vector<int> widths, QWidget* parent = nullptr);

    int panelCount() const { return int(m_widths.size()); }
    QString panelText(int panel) const { return m_texts.value(panel); }
    void setPanelText(int panel, const QString& text);
    void setOwnerDrawn(int panel, bool ownerDrawn);

    QRect panelRect(int panel) const;
    QSize sizeHint() const override;

signals:
    // The painter comes with the bar's font and text colour and a solid
    // button-face brush; rect is the panel's inside.
    void drawPanel(QPainter* painter, int panel, const QRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRect textRect(int panel) const;

    std::vector<int> m_widths;
    std::vector<bool> m_ownerDrawn;
    QStringList m_texts;
};

} // namespace vt
