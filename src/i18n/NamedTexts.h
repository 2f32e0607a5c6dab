#pragma once
#include "FigureLines.h"
#include "Summary.h"
#include "Track.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace vt {

// The texts the program writes itself (messages, status texts, dialog titles
// and filters, hints, the summary's labels), each under the name a language
// file gives it ("@NoPoints=..."), with the built-in English beside it.
class NamedTexts {
public:
    // translations: a language file's named texts; names it lacks keep the
    // built-in text. An empty table gives the built-in texts.
    explicit NamedTexts(QHash<QString, QString> translations = {});

    // Every name, in the order of the built-in table.
    static QStringList names();
    static QString builtIn(const QString& name);

    // The text of name ("%1", "%2" filled in by arg()).
    QString text(const char* name) const;

    SummaryTexts summaryTexts() const;
    ProblemTexts problemTexts() const;
    FigureTexts figureTexts() const;

private:
    QHash<QString, QString> m_translations;
};

} // namespace vt
