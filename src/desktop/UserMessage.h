#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace vt {

enum class MessageKind { Error, Warning };

// Where the window's messages go (WindowHooks).
using MessageSink = std::function<void(QWidget* parent, MessageKind kind, const QString& text)>;

// A message box that does not block the event loop.
void showMessageBox(QWidget* parent, MessageKind kind, const QString& text);

} // namespace vt
