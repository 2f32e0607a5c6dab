#pragma once
#include <QEventLoop>
#include <QString>
#include <QVariant>
#include <QWebEnginePage>

namespace vt::bench {

// The value of a script run in the page, waited for.
inline QVariant evaluate(QWebEnginePage* page, const QString& script)
{
    QVariant result;
    QEventLoop done;
    page->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done.quit();
    });
    done.exec();
    return result;
}

} // namespace vt::bench
