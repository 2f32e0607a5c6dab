/*
 * Draws a row of framed text panels and shows a tool tip for text that is cut off. Painting,
 * partial updates and tool tips all take a panel's place from panelRect(), so they agree on it in
 * either layout direction. Owner-drawn panels get their background and frame here, and their
 * content from the listener to drawPanel.
 */
#include "PanelStatusBar.h"

#include "PlainToolTip.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace vt {

// The flags are sized from m_widths, not from the parameter, which has been moved from by then;
// m_widths must therefore stay declared before m_ownerDrawn.
PanelStatusBar::PanelStatusBar(std::vector<int> widths, QWidget* parent)
    : QWidget(parent)
    , m_widths(std::move(widths))
    , m_ownerDrawn(m_widths.size(), false)
{
    for (std::size_t i = 0; i < m_widths.size(); ++i)
        m_texts.append(QString());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PanelStatusBar::setPanelText(int panel, const QString& text)
{
    // An unknown panel is ignored, and an unchanged text causes no repaint.
    if (panel < 0 || panel >= panelCount() || m_texts[panel] == text)
        return;
    m_texts[panel] = text;
    update(panelRect(panel));
}

void PanelStatusBar::setOwnerDrawn(int panel, bool ownerDrawn)
{
    // Unlike setPanelText(), at() throws for a panel out of range.
    m_ownerDrawn.at(std::size_t(panel)) = ownerDrawn;
    update();
}

QRect PanelStatusBar::panelRect(int panel) const
{
    int left = 0;
    for (int i = 0; i < panel; ++i)
        left += m_widths[std::size_t(i)];
    const bool last = panel == panelCount() - 1;
    // With widths 100, 50 and 80 in a bar 400 wide, the last panel starts at 150 and gets 250; in
    // a bar 200 wide it keeps its 80 and runs past the edge.
    const int width = last ? std::max(m_widths.back(), this->width() - left) : m_widths[std::size_t(panel)];
    // Right to left, the first panel starts at the right edge.
    return QStyle::visualRect(layoutDirection(), rect(), QRect(left, 0, width, height()));
}

// Inside the panel's frame, after a small margin.
QRect PanelStatusBar::textRect(int panel) const
{
    return panelRect(panel).adjusted(3, 2, -3, -2);
}

QSize PanelStatusBar::sizeHint() const
{
    int width = 0;
    for (int w : m_widths)
        width += w;
    return {width, fontMetrics().height() + 6};
}

void PanelStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor face = palette().color(QPalette::Button);
    const QColor shadow = palette().color(QPalette::Mid);
    const QColor light = palette().color(QPalette::Light);
    for (int i = 0; i < panelCount(); ++i) {
        // The two pixels taken off the right leave a gap between neighbouring panels.
        const QRect outer = panelRect(i).adjusted(0, 1, -2, -1);
        painter.fillRect(outer, face);
        // A thin sunken frame, as status panels have.
        painter.setPen(shadow);
        painter.drawLine(outer.topLeft(), outer.topRight());
        painter.drawLine(outer.topLeft(), outer.bottomLeft());
        painter.setPen(light);
        painter.drawLine(outer.bottomLeft(), outer.bottomRight());
        painter.drawLine(outer.topRight(), outer.bottomRight());
        const QRect inside = outer.adjusted(1, 1, -1, -1);
        // Saved and clipped for each panel, so a listener's pen, brush or clip does not carry over
        // to the next. The painter lives only during this call, so a listener must draw before it
        // returns.
        painter.save();
        painter.setClipRect(inside);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setBrush(face);
        if (m_ownerDrawn[std::size_t(i)])
            emit drawPanel(&painter, i, inside);
        else
            painter.drawText(textRect(i), Qt::AlignLeft | Qt::AlignVCenter, m_texts[i]);
        painter.restore();
    }
}

bool PanelStatusBar::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    for (int i = 0; i < panelCount(); ++i) {
        if (m_ownerDrawn[std::size_t(i)] || !panelRect(i).contains(help->pos()))
            continue;
        // Measured against the rectangle the text is painted in, so the tip appears just when the
        // text does not fit.
        if (fontMetrics().horizontalAdvance(m_texts[i]) > textRect(i).width()) {
            QToolTip::showText(help->globalPos(), plainToolTip(m_texts[i]), this, panelRect(i));
            return true;
        }
    }
    // No panel here needs a tip: one still showing is hidden, and the ignored event goes on to the
    // parent widget.
    QToolTip::hideText();
    event->ignore();
    return true;
}

} // namespace vt
