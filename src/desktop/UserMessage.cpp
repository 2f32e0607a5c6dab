#include "UserMessage.h"

#include <QMessageBox>

namespace vt {

void showMessageBox(QWidget* parent, MessageKind kind, const QString& text)
{
    const auto icon = kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::Warning;
    auto* box = new QMessageBox(icon, QStringLiteral("Velotrace"), text, QMessageBox::Ok, parent);
    // Messages name files and quote their content: never markup.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace vt
