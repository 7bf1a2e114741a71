/*
 * Exercises the settings store kept in .ini files, one per domain, and the move of settings from
 * an older file into it. Each test writes an older file or a store file with known content, runs
 * the move, then compares what the store answers with what is left on disk. All tests share the
 * organisation's real settings folder instead of a sandbox, so each uses its own domain names and
 * removes what it made. The special-file tests check that unusable paths are reported with a
 * reason and left as they were.
 */
#include "platform/foundation/CFPreferences.h"

#include "support/specialfiles.h"
#include "support/testutils.h"
#include "support/writefailures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

#include <utility>

#include <sys/stat.h>

using namespace testsupport;

namespace {

// The organisation's settings folder, as QSettings names it; made when missing.
QString settingsFolder()
{
    // The probe is only asked for its file name; no value is set, so it writes no file of its own.
    const QSettings probe(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                          QStringLiteral("probe"));
    const QString folder = QFileInfo(probe.fileName()).absolutePath();
    QDir().mkpath(folder);
    return folder;
}

QString settingsFile(const QString& name) { return settingsFolder() + u'/' + name; }

// The special files of makeSpecialFiles in the settings folder, each the file
// of the domain of its base name ("pipe.ini" for "pipe"); removed at the end.
class SpecialSettingsFiles {
public:
    explicit SpecialSettingsFiles(const char* suffix)
        : files(makeSpecialFiles(settingsFolder(), QString::fromLatin1(suffix)))
    {}
    ~SpecialSettingsFiles()
    {
        // Goes by the names recorded at construction, so files a test adds to the same folder are
        // not covered and need their own removal.
        for (const SpecialFile& file : files)
            removeSpecialFile(settingsFile(file.name));
    }
    // A copy would remove the same files a second time, and too early.
    SpecialSettingsFiles(const SpecialSettingsFiles&) = delete;
    SpecialSettingsFiles& operator=(const SpecialSettingsFiles&) = delete;

    // Only the last suffix is dropped, so the result is the domain whose store or older file has
    // this name.
    static QString domain(const SpecialFile& file) { return QFileInfo(file.name).completeBaseName(); }

    const std::vector<SpecialFile> files;
};

} // namespace

TEST(CFPreferences, KnownSettingsOfQtsDefaultFileMoveIntoTheStoreOnce)
{
    // An entry ending in a slash stands for a whole group, one without it for exactly that key.
    const QStringList known{QStringLiteral("probe/"), QStringLiteral("single")};
    QSettings old(QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                  QCoreApplication::applicationName());
    old.setValue(QStringLiteral("probe/onlyOld"), 1234);
    old.setValue(QStringLiteral("probe/both"), 99);
    old.setValue(QStringLiteral("single"), 3);
    // Near misses of the known entries: "singles" only begins like "single", and "probed/key" is
    // outside the group "probe/".
    old.setValue(QStringLiteral("singles"), 4);
    old.setValue(QStringLiteral("probed/key"), 5);
    // The values must be on disk before the move, which works on the file and not on this object.
    old.sync();
    ASSERT_TRUE(QFile::exists(old.fileName()));
    // Set before the move so that both sides hold the key: 99 in the older file and 5 in the
    // store.
    CFPreferencesSetAppValue(QStringLiteral("probe/both"), 5);

    // The move returns a failure or nothing, so false here means that it went well.
    EXPECT_FALSE(CFPreferencesMoveFromNativeStore(QCoreApplication::applicationName(), known));
    EXPECT_EQ(CFPreferencesCopyAppValue(QStringLiteral("probe/onlyOld")).toInt(), 1234);
    EXPECT_EQ(CFPreferencesCopyAppValue(QStringLiteral("probe/both")).toInt(), 5) << "the store's own value stays";
    EXPECT_EQ(CFPreferencesCopyAppValue(QStringLiteral("single")).toInt(), 3);
    EXPECT_FALSE(CFPreferencesCopyAppValue(QStringLiteral("singles")).isValid()) << "unknown keys stay out";
    EXPECT_FALSE(CFPreferencesCopyAppValue(QStringLiteral("probed/key")).isValid());
    EXPECT_FALSE(QFile::exists(old.fileName()));

    // A changed value shows whether a second move does anything: 1234 coming back would mean the
    // older value was taken again.
    CFPreferencesSetAppValue(QStringLiteral("probe/onlyOld"), 7);
    EXPECT_FALSE(CFPreferencesMoveFromNativeStore(QCoreApplication::applicationName(), known));
    EXPECT_EQ(CFPreferencesCopyAppValue(QStringLiteral("probe/onlyOld")).toInt(), 7) << "moved only once";
    // An invalid value removes the key; given a group's name, it removes the keys below it too.
    CFPreferencesSetAppValue(QStringLiteral("probe"), QVariant());
    CFPreferencesSetAppValue(QStringLiteral("single"), QVariant());
}

TEST(CFPreferences, KeysLeftBehindKeepTheOlderFileUntilTheyAreRemoved)
{
    const QString domain = QStringLiteral("leftbehind");
    const QStringList known{QStringLiteral("author"), QStringLiteral("secret"), QStringLiteral("group/")};
    const QString oldPath = settingsFile(domain + QStringLiteral(".conf"));
    {
        // The inner scope matters: QSettings writes its pending changes when destroyed, so the
        // file is complete before the move reads it.
        QSettings old(oldPath, QSettings::IniFormat);
        old.setValue(QStringLiteral("author"), QStringLiteral("someone"));
        old.setValue(QStringLiteral("secret"), QStringLiteral("tok-old"));
        old.setValue(QStringLiteral("group/key"), 1);
    }

    // The third argument lists keys that are known but must not be moved. They stay in the older
    // file, which is therefore not deleted.
    EXPECT_FALSE(CFPreferencesMoveFromNativeStore(domain, known, {QStringLiteral("secret")}));
    EXPECT_EQ(CFPreferencesCopyAppValue(QStringLiteral("author"), domain), QVariant(QStringLiteral("someone")));
    EXPECT_EQ(CFPreferencesCopyAppValue(QStringLiteral("group/key"), domain).toInt(), 1);
    EXPECT_FALSE(CFPreferencesCopyAppValue(QStringLiteral("secret"), domain).isValid());
    // Looks at the raw bytes of the store file, so that the value is shown to be absent from disk
    // and not merely hidden by the lookup.
    EXPECT_FALSE(fileContents(settingsFile(domain + QStringLiteral(".ini"))).contains("tok-old"));
    EXPECT_EQ(QSettings(oldPath, QSettings::IniFormat).allKeys(), QStringList(QStringLiteral("secret")))
        << "what moved leaves the older file";
    EXPECT_EQ(CFPreferencesCopyNativeStoreValue(QStringLiteral("secret"), domain), QVariant(QStringLiteral("tok-old")));

    // A key removed from the store since is not brought back by the next start.
    CFPreferencesSetAppValue(QStringLiteral("group"), QVariant(), domain);
    // The older file still exists because of "secret", so this move has a file to read.
    // "group/key" stays away since the first move took it out of there.
    EXPECT_FALSE(CFPreferencesMoveFromNativeStore(domain, known, {QStringLiteral("secret")}));
    EXPECT_FALSE(CFPreferencesCopyAppValue(QStringLiteral("group/key"), domain).isValid());

    // "secret" was the last key left, and removing it takes the emptied file away as well.
    CFPreferencesRemoveNativeStoreValue(QStringLiteral("secret"), domain);
    EXPECT_FALSE(QFile::exists(oldPath));
    EXPECT_FALSE(CFPreferencesCopyNativeStoreValue(QStringLiteral("secret"), domain).isValid());
    QFile::remove(settingsFile(domain + QStringLiteral(".ini")));
}

// Keys that count only beside a marker would be written over in a store that
// takes them without it: they stay in an older file that lacks it.
TEST(CFPreferences, KeysCountedByAMarkerMoveOnlyFromAFileHoldingIt)
{
    const QString domain = QStringLiteral("marked");
    const QString oldPath = settingsFile(domain + QStringLiteral(".conf"));
    // The marker names a key, the value it must have, and the keys that depend on it. Here "name"
    // moves only if "author" is "us".
    const CFPreferencesMarker marker{QStringLiteral("author"), QStringLiteral("us"), {QStringLiteral("name")}};
    const QStringList known{QStringLiteral("author"), QStringLiteral("name"), QStringLiteral("plain")};
    // In the first pass everything moves and the older file goes. In the second "author" is
    // "someone", so "plain" still moves while "name" remains and keeps the file alive.
    for (const bool marked : {true, false}) {
        SCOPED_TRACE(marked ? "marked" : "not marked");
        {
            QSettings old(oldPath, QSettings::IniFormat);
            old.setValue(QStringLiteral("author"), marked ? QStringLiteral("us") : QStringLiteral("someone"));
            old.setValue(QStringLiteral("name"), QStringLiteral("alice"));
            old.setValue(QStringLiteral("plain"), 1);
        }
        EXPECT_FALSE(CFPreferencesMoveFromNativeStore(domain, known, {}, marker));
        EXPECT_EQ(CFPreferencesCopyAppValue(QStringLiteral("plain"), domain).toInt(), 1);
        EXPECT_EQ(CFPreferencesCopyAppValue(QStringLiteral("name"), domain).isValid(), marked);
        EXPECT_EQ(CFPreferencesCopyNativeStoreValue(QStringLiteral("name"), domain).isValid(), !marked);
        EXPECT_EQ(QFile::exists(oldPath), !marked);
        // Both files are removed so that the second pass does not start with the values of the
        // first.
        QFile::remove(oldPath);
        QFile::remove(settingsFile(domain + QStringLiteral(".ini")));
    }
}

TEST(CFPreferences, AnOlderFileThatCannotBeReadIsLeftAsItIsAndSaysWhy)
{
    const SpecialSettingsFiles special("conf");
    // A copy, since the text files added below are not among those the guard removes; they are
    // removed at the end of the test.
    std::vector<SpecialFile> files = special.files;
    const QString noneKept = QStringLiteral("It holds none of the settings I keep.");
    // The foreign file holds "other" and "key/sub". The known entry "key" has no slash and so does
    // not cover the group of that name.
    const std::pair<SpecialFile, QByteArray> texts[] = {
        {{QStringLiteral("garbled.conf"), QStringLiteral("Its text is not in the settings format.")},
         "[General\nkey=1\n"},
        {{QStringLiteral("foreign.conf"), noneKept}, "[General]\nother=1\n[key]\nsub=2\n"},
        {{QStringLiteral("random.conf"), noneKept}, randomBytes(2000)},
    };
    for (const auto& [file, text] : texts) {
        files.push_back(file);
        ASSERT_TRUE(putFileContents(settingsFile(file.name), text));
    }
    PermissionsEnforced enforced;
    for (const SpecialFile& file : files) {
        SCOPED_TRACE(file.name.toStdString());
        const QString domain = SpecialSettingsFiles::domain(file);
        const QString path = settingsFile(file.name);
        // Type and size are taken before the move and compared afterwards, to show that a refused
        // file was neither replaced nor cut.
        const mode_t type = fileType(path);
        const qint64 size = QFileInfo(path).size();

        const auto failure = CFPreferencesMoveFromNativeStore(domain, {QStringLiteral("key")});
        // The failure is dereferenced below, so the test has to stop here if there is none.
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->path, path);
        EXPECT_EQ(failure->reason, file.reason);
        EXPECT_EQ(fileType(path), type);
        EXPECT_EQ(QFileInfo(path).size(), size);
        EXPECT_FALSE(QFile::exists(settingsFile(domain + QStringLiteral(".ini")))) << "nothing was written";
    }
    for (const auto& text : texts)
        QFile::remove(settingsFile(text.first.name));
}

TEST(CFPreferences, AStorePathHoldingNoRegularFileIsNeverOpened)
{
    const SpecialSettingsFiles special("ini");
    const QString key = QStringLiteral("key");
    for (const SpecialFile& file : special.files) {
        const QString path = settingsFile(file.name);
        // A regular file that root may read.
        if (fileType(path) == S_IFREG)
            continue;
        SCOPED_TRACE(file.name.toStdString());
        const QString domain = SpecialSettingsFiles::domain(file);
        const mode_t type = fileType(path);
        const QString oldPath = settingsFile(domain + QStringLiteral(".conf"));
        // A readable older file gives the move something to take, so that its staying put is due
        // to the store alone.
        ASSERT_TRUE(putFileContents(oldPath, "[General]\nkey=old\n"));

        const auto failure = CFPreferencesStoreFailure(domain);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->path, path);
        EXPECT_EQ(failure->reason, file.reason);
        // With an unusable store, reading gives no value, setting has no lasting effect and
        // synchronizing reports false, all without touching the path.
        EXPECT_FALSE(CFPreferencesCopyAppValue(key, domain).isValid());
        CFPreferencesSetAppValue(key, 1, domain);
        EXPECT_FALSE(CFPreferencesAppSynchronize(domain));
        EXPECT_FALSE(CFPreferencesGetAppBooleanValue(key, domain));
        // The move reports no failure although nothing moved: the older file is in order, and the
        // trouble with the store is told by CFPreferencesStoreFailure.
        EXPECT_FALSE(CFPreferencesMoveFromNativeStore(domain, {key}));
        EXPECT_EQ(fileType(path), type);
        EXPECT_EQ(fileContents(oldPath), "[General]\nkey=old\n") << "the older file waits for a usable store";
        QFile::remove(oldPath);
    }
    // A store file that does not exist yet is no failure.
    EXPECT_FALSE(CFPreferencesStoreFailure(QStringLiteral("absent")));
}
