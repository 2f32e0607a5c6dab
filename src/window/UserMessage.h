#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace vt {

enum class MessageKind { Error, Warning };

// Where the window's messages go. The default shows a message box that does
// not block the event loop; tests replace it to record the messages.
using MessageSink = std::function<void(QWidget* parent, MessageKind kind, const QString& text)>;
MessageSink& messageSink();

void showMessage(QWidget* parent, MessageKind kind, const QString& text);

} // namespace vt
