#pragma once

class QDialog;

namespace vt {

// A file dialog's completion list is a window of its own: when Enter closes
// the dialog while the list is open, the list stays on screen and the next
// click anywhere only closes it. This closes it with the dialog.
void closeCompletionWithDialog(QDialog* dialog);

} // namespace vt
