#pragma once
// An image well for panels: shows its image like IKImageView and, when
// editable, takes an image file or image dropped on it, announcing the new
// image by imageChanged. Setting the image from code announces nothing.

#include "platform/appkit/IKImageView.h"

class QMimeData;

class NSImageView : public IKImageView {
    Q_OBJECT

public:
    explicit NSImageView(QWidget* parent = nullptr);

    void setImage(CGImageRef image) { IKImageView::setImage(std::move(image), {}); }
    void setEditable(bool editable);
    bool isEditable() const { return editable_; }
    // What a drop would put in the well: the mime data's image, else the
    // first local file that reads as one; nil for neither.
    static CGImageRef imageFromMimeData(const QMimeData* data);

signals:
    void imageChanged();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool editable_ = false;
};
