/*
 * Passes the page's tile requests on to the tile source and answers each job from the source's
 * callback, with the image or with a failure.
 */
#include "TileSchemeHandler.h"

#include "TileSource.h"

#include <QBuffer>
#include <QPointer>
#include <QWebEngineUrlRequestJob>

namespace vt {
namespace {

QByteArray contentTypeOf(const QByteArray& tile)
{
    // The first bytes tell the type: FF D8 opens a JPEG, RIFF the container of WebP; anything else
    // goes out as PNG.
    if (tile.startsWith("\xff\xd8"))
        return "image/jpeg";
    if (tile.startsWith("RIFF"))
        return "image/webp";
    return "image/png";
}

} // namespace

TileSchemeHandler::TileSchemeHandler(TileSource* source, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent)
    , m_source(source)
{
}

// The job goes when the page drops the tile; the source then stops asking
// for it.
void TileSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    const std::optional<TileAddress> address = tileAddressOf(job->requestUrl());
    if (!address || job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The callback may run after the job is deleted; the guarded pointer is null by then.
    QPointer<QWebEngineUrlRequestJob> alive(job);
    m_source->tile(*address, job, [alive](const std::optional<QByteArray>& tile) {
        if (!alive)
            return;
        if (!tile || tile->isEmpty()) {
            alive->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        // The job owns the buffer, so the bytes last as long as the reply reads them.
        auto* body = new QBuffer(alive);
        body->setData(*tile);
        body->open(QIODevice::ReadOnly);
        alive->reply(contentTypeOf(*tile), body);
    });
}

} // namespace vt
