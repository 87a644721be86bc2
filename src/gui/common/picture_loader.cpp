/*
 * Runs a picture read on a worker thread and posts the result back to the loader's own thread.
 * Also provides two helpers that windows use around loading: a hidden busy bar, and the first
 * local file a drop carries.
 */
#include "gui/common/picture_loader.h"

#include <QMimeData>
#include <QProgressBar>
#include <QUrl>

namespace glyphmill::gui {

PictureLoader::PictureLoader(QObject* parent) : QObject(parent) {}

PictureLoader::~PictureLoader() {
    if (m_thread)
        m_thread->join();
}

bool PictureLoader::start(const QString& path, rgb::ByteOrder order) {
    // A second start is refused while a read runs, because m_thread is reset only once the result
    // has been delivered on the owner's thread.
    if (m_thread)
        return false;
    m_thread = std::make_unique<std::thread>([this, path, order] {
        std::shared_ptr<imageio::OpenedPicture> picture;
        QString error;
        try {
            picture =
                std::make_shared<imageio::OpenedPicture>(imageio::openAnyPicture(path, order));
        } catch (const std::exception& e) {
            error = QString::fromStdString(e.what());
        }
        // Delivered on the owner's thread; dropped if the loader is gone by then.
        QMetaObject::invokeMethod(
            this,
            [this, path, picture, error] {
                // The join runs on the owner's thread after the worker has posted this call, so it
                // waits at most for the worker to return from its lambda.
                m_thread->join();
                m_thread.reset();
                emit finished(path, picture, error);
            },
            Qt::QueuedConnection);
    });
    return true;
}

QProgressBar* makeLoadingBar(QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QStringLiteral("pbLoading"));
    // A 0..0 range makes the bar an endless busy indicator.
    bar->setRange(0, 0);
    bar->setMaximumWidth(80);
    bar->setTextVisible(false);
    bar->hide();
    return bar;
}

QString droppedFile(const QMimeData* mime) {
    if (!mime || !mime->hasUrls())
        return {};
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

} // namespace glyphmill::gui
