#pragma once
#include "FigureLines.h"
#include "LanguageList.h"
#include "Summary.h"
#include "WindowTexts.h"

#include <QObject>
#include <functional>
#include <optional>

class QAction;
class QMenu;
class QWidget;

namespace vt {

class RightToLeftPlacement;

// The window's interface language: the languages found beside the program,
// their menu with the check mark at the current one, the window's texts and
// the named texts of the summary and the figure lines in the current language.
class LanguageLayer : public QObject {
public:
    // Texts the program writes itself keep what it wrote.
    static const QStringList IgnoredTexts;

    // folder: the "LangFiles" folder, scanned now.
    LanguageLayer(QWidget* window, const QString& folder);

    // One item per language under menu, in list order, each calling onClick.
    void buildMenu(QMenu* menu, std::function<void(QAction*)> onClick);

    // Makes the saved language current, or the built-in one when no file
    // provides it, and checks its item.
    void applySaved(int languageId);

    // The click on a language item: checks it and, when it names another
    // language than the current one, makes that current and returns its
    // identifier to be stored.
    std::optional<int> choose(QAction* item);

    int currentId() const { return m_languages.at(m_current).id; }

    // The summary's named texts ("FileName", "KmName", ...) in the current
    // language; names a language file lacks keep the built-in text.
    SummaryTexts summaryTexts() const;
    // The figure lines' named texts ("TimeLine", ...), the same way.
    FigureTexts figureTexts() const;
    static QStringList constantNames();

    const LanguageList& languages() const { return m_languages; }
    WindowTexts& windowTexts() { return m_texts; }

private:
    void makeCurrent(int index);

    LanguageList m_languages;
    WindowTexts m_texts;
    RightToLeftPlacement* m_placement;
    QMenu* m_menu = nullptr;
    int m_current = 0;
};

} // namespace vt
