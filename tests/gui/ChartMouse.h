#pragma once
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

// A mouse event delivered straight to the widget, as the platform would.
inline void deliverMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), QPointF(widget.mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// The same, and what the widget queued in answer run, as the event loop would next.
inline void sendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton)
{
    deliverMouse(widget, type, at, button);
    QCoreApplication::sendPostedEvents(&widget, QEvent::MetaCall);
}
