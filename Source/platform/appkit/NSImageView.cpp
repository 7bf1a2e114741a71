/*
 * Accepts a drag by the kinds of data it offers and decodes only at the drop, which can still
 * yield no image. In that case the well keeps its image and imageChanged is not emitted.
 */
#include "platform/appkit/NSImageView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

NSImageView::NSImageView(QWidget* parent) : IKImageView(parent) {}

void NSImageView::setEditable(bool editable)
{
    editable_ = editable;
    setAcceptDrops(editable);
}

CGImageRef NSImageView::imageFromMimeData(const QMimeData* data)
{
    if (!data)
        return nullptr;
    QImage picture;
    if (data->hasImage())
        picture = qvariant_cast<QImage>(data->imageData());
    // Files are tried in order until one reads; an image already found in the data ends the loop
    // at once.
    for (const QUrl& url : data->urls()) {
        if (!picture.isNull())
            break;
        if (url.isLocalFile()) {
            QImageReader reader(url.toLocalFile());
            // Applies the orientation stored in the file, which QImageReader otherwise ignores, so
            // that photos stand upright.
            reader.setAutoTransform(true);
            picture = reader.read();
        }
    }
    if (picture.isNull())
        return nullptr;
    return CGImageCreateWithQImage(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void NSImageView::dragEnterEvent(QDragEnterEvent* event)
{
    if (editable_ && (event->mimeData()->hasImage() || event->mimeData()->hasUrls()))
        event->acceptProposedAction();
}

void NSImageView::dropEvent(QDropEvent* event)
{
    CGImageRef dropped = editable_ ? imageFromMimeData(event->mimeData()) : nullptr;
    if (!dropped)
        return;
    event->acceptProposedAction();
    setImage(std::move(dropped));
    emit imageChanged();
}
