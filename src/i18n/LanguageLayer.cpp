#include "LanguageLayer.h"

#include "LanguageNames.h"
#include "RightToLeftPlacement.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <utility>

namespace vt {
namespace {

// The item of Hebrew is captioned in Hebrew.
QString menuCaption(const QString& languageName)
{
    return languageName == QLatin1String("Hebrew") ? QStringLiteral("עיברית") : languageName;
}

} // namespace

const QStringList LanguageLayer::IgnoredTexts = {
    QStringLiteral("Label13.*"), QStringLiteral("OpenDialog1.*"), QStringLiteral("SaveDialog1.*"), QStringLiteral("StretchPanel.*"),
    QStringLiteral("ZoomLabel.*")};

LanguageLayer::LanguageLayer(QWidget* window, const QString& folder)
    : QObject(window)
    , m_languages(folder)
    , m_texts(window, IgnoredTexts)
    , m_placement(new RightToLeftPlacement(window))
{
}

void LanguageLayer::buildMenu(QMenu* menu, std::function<void(QAction*)> onClick)
{
    m_menu = menu;
    for (int i = 0; i < m_languages.count(); ++i) {
        QAction* item = menu->addAction(menuCaption(m_languages.at(i).name));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [item, onClick] { onClick(item); });
    }
}

void LanguageLayer::applySaved(int languageId)
{
    makeCurrent(std::max(0, m_languages.indexOf(languageId)));
    if (m_menu)
        m_menu->actions().at(m_current)->setChecked(true);
}

std::optional<int> LanguageLayer::choose(QAction* item)
{
    const QList<QAction*> items = m_menu->actions();
    const int position = int(items.indexOf(item));
    if (position < 0)
        return std::nullopt;
    for (QAction* other : items)
        other->setChecked(false);
    item->setChecked(true);
    if (m_languages.at(position).id == currentId())
        return std::nullopt;
    makeCurrent(position);
    return currentId();
}

void LanguageLayer::makeCurrent(int index)
{
    m_current = index;
    const LanguageList::Entry& entry = m_languages.at(index);
    m_texts.apply(entry.file ? entry.file->texts() : QHash<QString, QString>());
    m_named = NamedTexts(entry.file ? entry.file->constants() : QHash<QString, QString>());
    m_placement->setRightToLeft(isRightToLeft(entry.id));
}

} // namespace vt
