#pragma once
#include <QObject>
#include <QTimer>

class QProgressBar;
class QWidget;

namespace vt {

// Shows that a load is running once it has lasted a moment: a busy cursor and
// a running bar at the right end of the status bar. Quick loads show nothing,
// so the window does not flicker.
class LoadIndicator : public QObject {
    Q_OBJECT
public:
    static constexpr int kDelayMs = 300;

    explicit LoadIndicator(QWidget* statusBar);
    ~LoadIndicator() override;

    void start();
    void stop();
    QProgressBar* bar() const { return m_bar; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show();
    void place();

    QWidget* m_statusBar;
    QProgressBar* m_bar;
    QTimer m_delay;
    bool m_cursorSet = false;
};

} // namespace vt
