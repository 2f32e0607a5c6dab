/*
 * Looks up the completers only when the dialog finishes, so those created after this call are
 * hidden too.
 */
#include "DialogCompletion.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDialog>

namespace vt {

void closeCompletionWithDialog(QDialog* dialog)
{
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog] {
        for (QCompleter* completer : dialog->findChildren<QCompleter*>())
            if (completer->popup()->isVisible())
                completer->popup()->hide();
    });
}

} // namespace vt
