/*
 * Passes the window's errors and warnings to one replaceable function: showMessage calls whatever
 * messageSink() holds at that moment, at first the message box.
 */
#include "UserMessage.h"

#include <QMessageBox>

namespace vt {
namespace {

void showMessageBox(QWidget* parent, MessageKind kind, const QString& text)
{
    const auto icon = kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::Warning;
    auto* box = new QMessageBox(icon, QStringLiteral("Velotrace"), text, QMessageBox::Ok, parent);
    // open() returns at once, so the box lives on the heap and deletes itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace

MessageSink& messageSink()
{
    static MessageSink sink = showMessageBox;
    return sink;
}

void showMessage(QWidget* parent, MessageKind kind, const QString& text)
{
    messageSink()(parent, kind, text);
}

} // namespace vt
