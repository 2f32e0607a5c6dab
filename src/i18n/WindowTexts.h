#pragma once
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QRegularExpression>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace vt {

// The translatable texts of a window, found by objectName: texts of labels,
// buttons, check boxes, menu items and pop-up items; tool tips; group and
// toolbar titles; tab captions; header labels; radio-group items; the lines
// of read-only memos. Each is keyed "objectName.property" ("Memo3.line[2]",
// "RadioGroup1.item[0]", "ListView1.header[1]"). The design-time texts are
// recorded on first use; texts without a letter (numbers, "-----") are the
// program's, not the design's, and are left alone.
class WindowTexts {
public:
    // ignore: wildcard patterns of keys never translated ("Label13.*").
    WindowTexts(QWidget* window, const QStringList& ignore);

    // Key → design-time text.
    QMap<QString, QString> designTexts();

    // Shows the given translations; keys they lack show the design text.
    // An empty table restores the design texts.
    void apply(const QHash<QString, QString>& translations);

private:
    struct Slot {
        QString key;
        QString design;
        QPointer<QObject> owner;
        std::function<void(const QString&)> set;
    };

    void record();
    void collect(QObject* object);
    void collectWidget(QWidget* widget, const QString& name);
    void add(QObject* owner, const QString& key, const QString& design, std::function<void(const QString&)> set);
    bool ignored(const QString& key) const;

    QWidget* m_window;
    QList<QRegularExpression> m_ignore;
    std::vector<Slot> m_slots;
    bool m_recorded = false;
};

} // namespace vt
