#include "LoadIndicator.h"

#include "DesignMetrics.h"

#include <QApplication>
#include <QEvent>
#include <QProgressBar>

namespace vt {

LoadIndicator::LoadIndicator(QWidget* statusBar)
    : QObject(statusBar)
    , m_statusBar(statusBar)
    , m_bar(new QProgressBar(statusBar))
{
    m_bar->setObjectName(QStringLiteral("LoadProgress"));
    m_bar->setRange(0, 0); // the scan does not say how far it is: a running bar
    m_bar->setTextVisible(false);
    m_bar->hide();
    m_delay.setSingleShot(true);
    m_delay.setInterval(kDelayMs);
    connect(&m_delay, &QTimer::timeout, this, &LoadIndicator::show);
    statusBar->installEventFilter(this);
}

LoadIndicator::~LoadIndicator()
{
    if (m_cursorSet)
        QApplication::restoreOverrideCursor();
}

void LoadIndicator::start()
{
    if (!m_cursorSet)
        m_delay.start();
}

void LoadIndicator::stop()
{
    m_delay.stop();
    m_bar->hide();
    if (m_cursorSet) {
        QApplication::restoreOverrideCursor();
        m_cursorSet = false;
    }
}

void LoadIndicator::show()
{
    // The window stays usable meanwhile: a busy cursor, not a wait cursor.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_cursorSet = true;
    place();
    m_bar->show();
    m_bar->raise();
}

bool LoadIndicator::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_statusBar && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}

// At the right end of the last panel, clear of the file name at its left.
void LoadIndicator::place()
{
    const int width = design::px(160);
    const int margin = 3;
    m_bar->setGeometry(m_statusBar->width() - width - margin, margin, width, m_statusBar->height() - 2 * margin);
}

} // namespace vt
