#pragma once

#include "imageio/picture_io.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <thread>

class QMimeData;
class QProgressBar;
class QWidget;

namespace glyphmill::gui {

// Reads a picture file in a thread of its own, so that a window keeps answering while a
// large photograph is decoded; finished() comes back on the window's thread. One file at a
// time; the owner's destruction waits for a read in progress.
class PictureLoader : public QObject {
    Q_OBJECT
public:
    explicit PictureLoader(QObject* parent);
    ~PictureLoader() override;

    // False while another file is being read.
    bool start(const QString& path, rgb::ByteOrder order = rgb::ByteOrder::LittleEndian);
    bool isBusy() const { return m_thread != nullptr; }

signals:
    // Either a picture, or the message for the user.
    void finished(QString path, std::shared_ptr<imageio::OpenedPicture> picture, QString error);

private:
    std::unique_ptr<std::thread> m_thread;
};

// The small endless bar ("pbLoading") a window shows while its loader reads; hidden.
QProgressBar* makeLoadingBar(QWidget* parent);

// The first local file a drop carries, or an empty string.
QString droppedFile(const QMimeData* mime);

} // namespace glyphmill::gui
