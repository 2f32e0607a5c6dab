#include "MaximisedStart.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace vt {
namespace {

// The embedded browser has the window's native surface made again while it
// starts, and the window manager reports the new one in the normal state:
// the first change of state answers that by asking for maximised again.
class FirstStateChange : public QObject {
public:
    explicit FirstStateChange(QWidget& window)
        : QObject(&window)
        , m_window(window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange) {
            watched->removeEventFilter(this);
            if (!(m_window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
                QTimer::singleShot(0, &m_window, [window = &m_window] { window->showMaximized(); });
            deleteLater();
        }
        return false;
    }

private:
    QWidget& m_window;
};

} // namespace

void keepMaximisedWhenShown(QWidget& window)
{
    new FirstStateChange(window);
}

} // namespace vt
