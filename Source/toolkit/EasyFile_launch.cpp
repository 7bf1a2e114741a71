/*
 * Opens documents, web addresses and bundle resources through Launch Services, and reads bundle
 * resources into memory. Every URL route ends in the two-argument EASYFILE_LAUNCHURLFROMCFURL,
 * which drops empty URLs; the one-argument form supplies an alert as its failure report. Documents
 * go through EASYFILE_OPENDOCUMENTINSPECIFICAPP once an application is known. Resources are
 * located by CFBundleCopyResourceURL, then either launched or read whole.
 */
#include "toolkit/EasyFile_files.h"

#include "platform/foundation/CFBundle.h"
#include "platform/foundation/CFURL.h"
#include "platform/services/LaunchServices.h"
#include "toolkit/CocoaGlue.h"
#include "toolkit/commonprocs.h"

#include <new>

namespace {

// The resource's whole data fork; null for a missing or empty one.
QByteArray readResource(const QUrl& url, const char* allocationFailure)
{
    FSRef ref;
    FSIORefNum fork = 0;
    if (!CFURLGetFSRef(url, &ref) || FSOpenFork(ref, fsRdPerm, &fork) != noErr)
        return {};
    std::int64_t size = 0;
    QByteArray bytes;
    // With a size of 0, or when the size can't be had, nothing is allocated and the result stays
    // null.
    if (FSGetForkSize(fork, &size) == noErr && size > 0) {
        // QByteArray reports exhausted memory by throwing, not by a null pointer, so the exception
        // is turned into a failed assertion carrying the caller's message.
        try {
            bytes = QByteArray(static_cast<qsizetype>(size), Qt::Uninitialized);
        } catch (const std::bad_alloc&) {
            COMMONPROCS_ASSERT(nullptr, allocationFailure);
        }
        ByteCount read = 0;
        FSReadFork(fork, fsFromStart, 0, static_cast<ByteCount>(bytes.size()), bytes.data(), &read);
    }
    FSCloseFork(fork);
    return bytes;
}

void tellPageNotOpened(const LaunchFailure& failure)
{
    // Both values go in through one arg call. With two chained calls, an address containing "%1F"
    // would offer the second call a marker "%1" of its own, and the reason would land inside the
    // address.
    COCOAGLUE_CONOTIFYWITHHEADLINE(QStringLiteral("Unable to open the web page"),
                                   QStringLiteral("I was unable to open \"%1\": %2. Please install or choose a web "
                                                  "browser, or open the address in one yourself.")
                                       .arg(failure.opened.toString(), failure.reason));
}

} // namespace

OSStatus EASYFILE_OPENDOCUMENTINAPPBYBUNDLEID(const FSRef& document, const QString& bundleIdentifier,
                                              const QString& applicationName, const LaunchFailed& failed)
{
    FSRef application;
    if (LSFindApplicationForInfo(bundleIdentifier, &application) != noErr) {
        COMMONPROCS_NOTIFYWITHHEADLINE("Unable to locate Application",
                                       Str255("I was unable to locate the Application \"")
                                           + COMMONPROCS_CF2PSTRING(applicationName) + "\" on this Mac.");
        // 0 equals noErr, so the status doesn't reveal the missing application; the alert is the
        // report, and `failed` is not called.
        return 0;
    }
    return EASYFILE_OPENDOCUMENTINSPECIFICAPP(document, &application, failed);
}

OSStatus EASYFILE_OPENDOCUMENTINSPECIFICAPP(const FSRef& document, const FSRef* application, const LaunchFailed& failed)
{
    if (!application)
        return LSOpenFSRef(document, failed);
    LSLaunchFSRefSpec spec;
    // Only borrowed: when the application was found by its bundle identifier, this points to a
    // local of the calling procedure, so it must be used before that returns.
    spec.appRef = application;
    spec.itemRefs = {document};
    spec.launchFlags = kLSLaunchDefaults;
    return LSOpenFromRefSpec(spec, failed);
}

void EASYFILE_LAUNCHURL(const QString& text) { EASYFILE_LAUNCHURLFROMCFURL(COMMONPROCS_STR255TOCFURL(text)); }

void EASYFILE_LAUNCHURLFROMCFSTRING(const QString& text)
{
    if (!text.isNull())
        EASYFILE_LAUNCHURL(text);
}

// The second argument selects the other overload, so this doesn't call itself.
void EASYFILE_LAUNCHURLFROMCFURL(const QUrl& url) { EASYFILE_LAUNCHURLFROMCFURL(url, tellPageNotOpened); }

// The status of the launch is not returned, so `failed` is the only news a caller gets.
void EASYFILE_LAUNCHURLFROMCFURL(const QUrl& url, const LaunchFailed& failed)
{
    if (!url.isEmpty())
        LSOpenCFURLRef(url, failed);
}

void EASYFILE_LAUNCHFILEFROMBUNDLE(const QString& name, const QString& extension, const QString& subFolder,
                                   const LaunchFailed& failed)
{
    // Taking the URL route means that an empty URL ends there, without a call to `failed`.
    EASYFILE_LAUNCHURLFROMCFURL(CFBundleCopyResourceURL(name, extension, subFolder), failed);
}

QUrl EASYFILE_GETURLFORFILEINBUNDLE(const QString& name, const QString& extension, const QString& subFolder)
{
    return CFBundleCopyResourceURL(name, extension, subFolder);
}

QUrl EASYFILE_GETCFURLFORFILEINBUNDLE(const QString& name, const QString& extension)
{
    return CFBundleCopyResourceURL(name, extension, QString());
}

// Reads exactly as EASYFILE_GETFILEFROMBUNDLEASCFDATA does; the two differ only in the message for
// failed allocation.
QByteArray EASYFILE_GETFILEFROMBUNDLEASPTR(const QString& name, const QString& extension, const QString& subFolder)
{
    return readResource(CFBundleCopyResourceURL(name, extension, subFolder),
                        "Unable to allocate buffer for file in GetFileFromBundleAsPtr");
}

QByteArray EASYFILE_GETFILEFROMBUNDLEASCFDATA(const QString& name, const QString& extension, const QString& subFolder)
{
    return readResource(CFBundleCopyResourceURL(name, extension, subFolder),
                        "Unable to allocate buffer for file in GetFileFromBundleAsCFData");
}

QString EASYFILE_GETAPPBUNDLEIDENTIFIER() { return CFBundleGetIdentifier(); }
