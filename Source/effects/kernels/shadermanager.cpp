/*
 * Collects material images from up to three folders into two parallel lists and looks them up by
 * name. SHADERMANAGER_INITSHADERS returns the images and fills the names through its parameter
 * instead of storing them, so the globals must be set from both results before a lookup or the
 * menu finds anything. A lookup searches the name list and takes the image at the same index, so
 * the two lists must change together.
 */
#include "effects/kernels/shadermanager.h"

#include "platform/carbon/Menus.h"
#include "platform/foundation/CFURL.h"
#include "platform/imageio/ImageFileExtensions.h"
#include "platform/imageio/UTCoreTypes.h"
#include "toolkit/EasyFile.h"
#include "toolkit/EasyFile_files.h"
#include "toolkit/commonprocs_files.h"

#include <functional>

QList<CGImageRef> U_SHADERMANAGER_GSHADERS;
QStringList U_SHADERMANAGER_GSHADERNAMES;

namespace {

const QString kSupportFolder = QStringLiteral("qor lumavista");
const QString kShaders = QStringLiteral("shaders");

// The "shaders" folder of a support folder, made when missing; null when it
// cannot be found or made.
FSRef shadersFolderIn(const std::function<bool(FSRef&, const QString&)>& supportFolder)
{
    FSRef support;
    if (!supportFolder(support, kSupportFolder))
        return {};
    FSRef shaders;
    if (EASYFILE_GETFSWITHPARENTANDNAMEIFEXISTS(support, kShaders, shaders))
        return shaders;
    shaders = EASYFILE_CREATENEWDIRECTORYWITHFSREFANDNAME(support, kShaders);
    // A failed creation becomes a null reference, which SHADERMANAGER_INITSHADERS tests for and
    // skips.
    return COMMONPROCS_FSREFISVALID(shaders) ? shaders : FSRef{};
}

} // namespace

QList<CGImageRef> SHADERMANAGER_INITSHADERS(QStringList& names)
{
    QList<CGImageRef> images;
    names.clear();
    const QString type = kUTTypeImage;
    // The user's folder is scanned first, so its material wins over a later one of the same name:
    // the lookup stops at the first match.
    for (const auto& domain :
         {EASYFILE_GETMYAPPSUPPORTFOLDERINUSERDOMAIN, EASYFILE_GETMYAPPSUPPORTFOLDERINSHAREDDOMAIN}) {
        const FSRef folder = shadersFolderIn(domain);
        if (!folder.isNull())
            SHADERMANAGER_SCANFORSHADERS(images, names, folder, type);
    }
    FSRef bundled;
    const QUrl url = EASYFILE_GETURLFORFILEINBUNDLE(kShaders, QString(), QString());
    if (!url.isEmpty() && CFURLGetFSRef(url, &bundled))
        SHADERMANAGER_SCANFORSHADERS(images, names, bundled, type);
    return images;
}

void SHADERMANAGER_SCANFORSHADERS(QList<CGImageRef>& images, QStringList& names, const FSRef& ref, const QString& type)
{
    const auto addMaterial = [&](const FSRef& file) {
        if (!EASYFILE_FILECONFORMSTOCFSTRING(file, type))
            return true;
        SInt32 orientation = 0;
        // Both appends depend on a successful load, so an image file that cannot be read leaves
        // the lists in step.
        if (CGImageRef image = EASYFILE_GETCGIMAGEFROMFSREFUSINGCG(file, orientation)) {
            images.append(image);
            names.append(imageFileNameWithoutExtensions(COMMONPROCS_GETCFNAMEFROMFSREF(file)));
        }
        return true;
    };
    const auto isFolder = [](const FSRef& item) { return COMMONPROCS_ISFILEAFOLDER(item, false); };
    // Resolved in a copy, and before the folder test, so that an alias to a folder is walked and
    // not tried as an image.
    FSRef resolved = ref;
    COMMONPROCS_RESOLVEIFALIASFSREF(resolved);
    if (isFolder(resolved))
        FSWalkFolder(resolved, isFolder, addMaterial);
    else
        addMaterial(resolved);
}

CGImageRef SHADERMANAGER_GETNAMEDSHADER(const QString& name)
{
    const UInt32 index = SHADERMANAGER_GETSHADERINDEX(name);
    // The index is 1-based, so 1 takes the image at 0. An index past the image list's end gives a
    // default reference instead of an invalid read.
    return index > 0 ? U_SHADERMANAGER_GSHADERS.value(index - 1) : nullptr;
}

UInt32 SHADERMANAGER_GETSHADERINDEX(const QString& name)
{
    if (name.isNull())
        return 0;
    for (qsizetype i = 0; i < U_SHADERMANAGER_GSHADERNAMES.size(); ++i) {
        // The first name becomes 1, which leaves 0 free to mean no match.
        if (U_SHADERMANAGER_GSHADERNAMES[i].compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<UInt32>(i + 1);
    }
    return 0;
}

QString SHADERMANAGER_GETDEFAULTSHADERNAME() { return QStringLiteral("Metallic"); }

CGImageRef SHADERMANAGER_GETDEFAULTSHADER()
{
    if (CGImageRef image = SHADERMANAGER_GETNAMEDSHADER(SHADERMANAGER_GETDEFAULTSHADERNAME()))
        return image;
    // On an empty list value(0) gives a default reference, where plain indexing would be invalid.
    return U_SHADERMANAGER_GSHADERS.value(0);
}

void SHADERMANAGER_ADDSHADERSTOMENU(MenuRef menu)
{
    // In a menu that starts empty, item n is therefore the material whose 1-based index is n.
    for (const QString& name : U_SHADERMANAGER_GSHADERNAMES)
        AppendMenuItemTextWithCFString(menu, name, 0, 0, nullptr);
}
