#include "document/PictureIntake.h"

#include "platform/imageio/UTCoreTypes.h"
#include "toolkit/EasyFile.h"

PictureFile readPictureFile(const FSRef& file)
{
    PictureFile read;
    if (!EASYFILE_FILECONFORMSTOCFSTRING(file, kUTTypeImage) && !EASYFILE_FILECONFORMSTOCFSTRING(file, kUTTypePDF))
        return read;
    std::optional<QVariantMap> properties;
    read.image = EASYFILE_GETCGIMAGEWITHPROPERTIESFROMFSREFUSINGCG(file, properties, &read.failure);
    if (read.image) {
        read.properties = properties.value_or(QVariantMap());
        read.failure.clear();
    } else if (read.failure.isEmpty()) {
        read.failure = QStringLiteral("It is not a picture this program can read.");
    }
    return read;
}
