#pragma once
#include <QString>

// Written to the status bar by the load and recognised by its drawing, which
// paints the panel red: one definition, so the two cannot drift apart.
inline const QString kNoHeightInformation = QStringLiteral("No Height Information");
