/*
 * Keeps the language list, the menu, the window's texts and its reading direction in step through
 * one index, m_current. buildMenu comes first, then applySaved with the stored identifier, and
 * choose on each click; the latter two go through makeCurrent. The summary and figure texts are
 * not stored but put together from the current language file at each request.
 */
#include "LanguageLayer.h"

#include "LanguageNames.h"
#include "RightToLeftPlacement.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <string>
#include <utility>

namespace vt {
namespace {

// The item of Hebrew is captioned in Hebrew.
QString menuCaption(const QString& languageName)
{
    // Compares with the name in LanguageNames.cpp, so a change of that entry has to be repeated
    // here.
    return languageName == QLatin1String("Hebrew") ? QStringLiteral("עיברית") : languageName;
}

// Pairs a name with a pointer to the member it fills, so one template serves both text structs.
template <class Texts>
using NamedText = std::pair<const char*, std::string Texts::*>;

// The summary's and the figure lines' named texts by their names in language files.
const NamedText<SummaryTexts> SummaryConstants[] = {
    {"FileName", &SummaryTexts::FileName}, {"PlaceName", &SummaryTexts::PlaceName}, {"Min", &SummaryTexts::Min},
    {"Max", &SummaryTexts::Max}, {"DisName", &SummaryTexts::DisName}, {"KmName", &SummaryTexts::KmName},
    {"AccName", &SummaryTexts::AccName},
};
const NamedText<FigureTexts> FigureConstants[] = {
    {"StartLine", &FigureTexts::StartLine}, {"TimeLine", &FigureTexts::TimeLine},
    {"SpeedLine", &FigureTexts::SpeedLine}, {"AverageSpeedLine", &FigureTexts::AverageSpeedLine},
    {"HeartRateLine", &FigureTexts::HeartRateLine}, {"CadenceLine", &FigureTexts::CadenceLine},
    {"PowerLine", &FigureTexts::PowerLine}, {"TemperatureLine", &FigureTexts::TemperatureLine},
    {"AscentLine", &FigureTexts::AscentLine},
};

// The built-in texts, with those the language file names replaced.
template <class Texts, std::size_t N>
Texts namedTexts(const std::optional<LanguageFile>& file, const NamedText<Texts> (&constants)[N])
{
    // A fresh struct carries the built-in texts, which is the whole answer for the language
    // without a file.
    Texts texts;
    if (!file)
        return texts;
    // A name the file gives with an empty text still counts as found and empties the member.
    for (const auto& [name, field] : constants)
        if (const auto found = file->constants().constFind(QLatin1String(name));
            found != file->constants().cend())
            texts.*field = found->toStdString();
    return texts;
}

} // namespace

const QStringList LanguageLayer::IgnoredTexts = {
    QStringLiteral("Label13.*"), QStringLiteral("OpenDialog1.*"), QStringLiteral("SaveDialog1.*"), QStringLiteral("ZoomLabel.*")};

LanguageLayer::LanguageLayer(QWidget* window, const QString& folder)
    : QObject(window)
    , m_languages(folder)
    , m_texts(window, IgnoredTexts)
    , m_placement(new RightToLeftPlacement(window))
{
}

// choose uses an item's position in the menu as its index in m_languages, so the menu must be
// empty before this call and get no other items afterwards.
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
    // An identifier not in the list gives -1, which max turns into 0, the built-in entry.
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
    // A click has already toggled the checkable item, so clicking the current language would leave
    // it unchecked. Clearing all items and checking the clicked one restores a single mark.
    for (QAction* other : items)
        other->setChecked(false);
    item->setChecked(true);
    // Tested only after the marks are set, because they need mending even when the language stays
    // the same.
    if (m_languages.at(position).id == currentId())
        return std::nullopt;
    makeCurrent(position);
    return currentId();
}

QStringList LanguageLayer::constantNames()
{
    QStringList names;
    for (const auto& constant : SummaryConstants)
        names.append(QLatin1String(constant.first));
    for (const auto& constant : FigureConstants)
        names.append(QLatin1String(constant.first));
    return names;
}

SummaryTexts LanguageLayer::summaryTexts() const
{
    return namedTexts(m_languages.at(m_current).file, SummaryConstants);
}

FigureTexts LanguageLayer::figureTexts() const
{
    return namedTexts(m_languages.at(m_current).file, FigureConstants);
}

// The one place that changes m_current; index must be a valid list position.
void LanguageLayer::makeCurrent(int index)
{
    m_current = index;
    const LanguageList::Entry& entry = m_languages.at(index);
    // The built-in language passes an empty table, having no file to take texts from.
    m_texts.apply(entry.file ? entry.file->texts() : QHash<QString, QString>());
    m_placement->setRightToLeft(isRightToLeft(entry.id));
}

} // namespace vt
