#include "document/app/preferences.h"
#include "document/app/prefswriter.h"
#include "document/app/remindrateme.h"
#include "export/FlickrAccount.h"
#include "platform/foundation/CFPreferences.h"
#include "support/fakes.h"
#include "support/specialfiles.h"
#include "support/testutils.h"
#include "support/writefailures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace {

QString domain() { return QString::fromLatin1(kPreferencesDomain); }

// QSettings cannot be copied, so this relies on the returned temporary being built directly in the
// caller's variable. Objects opened on the same file in one process share their unsaved changes,
// so a fresh object here also sees keys that have not reached the disk.
QSettings storeFile()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(), domain());
}

// The sync puts the empty state on disk at once; otherwise a test that reads the file's bytes
// could still find keys of the test before it.
void clearStore()
{
    auto settings = storeFile();
    settings.clear();
    settings.sync();
}

// Gives an invalid QVariant for a key that is absent, which is how the tests tell a removed key
// from one holding empty text.
QVariant stored(const char* key) { return CFPreferencesCopyAppValue(QString::fromLatin1(key), domain()); }

// Goes through the same preferences calls as the program rather than through QSettings. An invalid
// QVariant as value stands for having no such key.
void store(const char* key, const QVariant& value)
{
    CFPreferencesSetAppValue(QString::fromLatin1(key), value, domain());
}

// The text of the store as written to disk.
QByteArray storeText()
{
    // Reads the bytes past any QSettings cache, so a value still waiting to be written does not
    // show. A missing file gives empty text.
    QFile file(storeFile().fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file an earlier version kept its settings in, in a folder made when missing.
QString olderFilePath()
{
    // The two formats give different file names for the same organisation and domain; on Linux the
    // native one ends in .conf and the store's in .ini. That keeps the older file and the store
    // apart.
    const QString path =
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::organizationName(), domain())
            .fileName();
    // Tests write this file with plain file calls too, and those need the folder to exist already.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

// The token as the Flickr commands get it.
QString flickrToken() { return FlickrAccountKeeper::current().account().token; }

QString keychainToken()
{
    return testsupport::keychain().items.value(
        {QString::fromLatin1(kTokenService), QString::fromLatin1(kTokenAccount)});
}

// Removes what the path holds when the scope ends, so that no later step opens it.
struct RemovedAtEnd {
    QString path;
    ~RemovedAtEnd() { testsupport::removeSpecialFile(path); }
};

// The values differ from the defaults on purpose: version 7 against 0, view 4 against 1, neverever
// true against false, firstrun false against true. A test can therefore tell a record that was
// read from one that fell back. There is no token here; tests that need one add it in the place
// they are testing.
QList<std::pair<const char*, QVariant>> validRecord()
{
    return {{"author", QStringLiteral("written by qo/r")},
            {"version", QStringLiteral("7")},
            {"neverever", true},
            {"flickrAuthorized", true},
            {"flickerUsername", QStringLiteral("anna")},
            {"flickerView", QStringLiteral("4")},
            {"firstrun", false}};
}

void storeValidRecord()
{
    for (const auto& [key, value] : validRecord())
        store(key, value);
}

// Gives each test an empty store, no older file, a default global record and a newly initialised
// writer. The cleanup is repeated afterwards so that the last test leaves no settings behind for
// another suite.
class Preferences : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        clearStore();
        QFile::remove(olderFilePath());
        // The record is a global that outlives a test, so without this a token or user name from
        // one test would still be there in the next.
        U_PREFERENCES_GTHEPREFS = TPreferences{};
        PREFSWRITER_INITPREFSWRITER();
    }
    void TearDown() override
    {
        clearStore();
        QFile::remove(olderFilePath());
    }
};

} // namespace

TEST_F(Preferences, FirstLaunchTakesTheDefaultsAndWritesNothing)
{
    // A value that is neither the default nor zero, so finding 1 below proves that the start
    // overwrote the record and did not merely leave it alone.
    U_PREFERENCES_GTHEPREFS.flickerView = 5;
    PREFERENCES_INITPREFERENCES();
    const TPreferences& prefs = U_PREFERENCES_GTHEPREFS;
    EXPECT_EQ(prefs.version, 0);
    EXPECT_FALSE(prefs.flickrAuthorized);
    EXPECT_TRUE(prefs.flickerToken.isEmpty());
    EXPECT_TRUE(prefs.flickerUsername.isEmpty());
    EXPECT_EQ(prefs.flickerView, 1);
    EXPECT_FALSE(prefs.neverever);
    EXPECT_TRUE(prefs.firstrun);
    // Taking the defaults happens in memory alone. The marker appears with the first write, which
    // is why PREFERENCES_PREFSVALID is checked only after it.
    EXPECT_TRUE(storeFile().allKeys().isEmpty());

    // Agreeing writes the record; with no token the credential store is not touched.
    U_PREFERENCES_GTHEPREFS.firstrun = false;
    PREFERENCES_WRITEPREFERENCES(U_PREFERENCES_GTHEPREFS);
    EXPECT_TRUE(PREFERENCES_PREFSVALID());
    EXPECT_TRUE(testsupport::keychain().calls.isEmpty()) << testsupport::keychain().calls.join(u' ').toStdString();
}

// The marker is compared exactly: a trailing space, a capital W or a hyphen for the slash makes
// the whole store count as having no record.
TEST_F(Preferences, AStoreIsReadOnlyWithTheExactMarker)
{
    const struct {
        const char* author; // null: no "author" key
        bool valid;
    } cases[] = {{"written by qo/r", true},
                 {"written by qo/r ", false},
                 {"Written by qo/r", false},
                 {"written by qo-r", false},
                 {"", false},
                 {nullptr, false}};
    for (const auto& c : cases) {
        clearStore();
        // The rest of the record is good in each row, so the marker alone decides. With a wrong
        // one the view is 1 although the store holds 4, and the user name is empty although it
        // holds anna.
        storeValidRecord();
        store("author", c.author ? QVariant(QString::fromLatin1(c.author)) : QVariant());
        PREFERENCES_INITPREFERENCES();
        EXPECT_EQ(PREFERENCES_PREFSVALID(), c.valid) << c.author;
        EXPECT_EQ(U_PREFERENCES_GTHEPREFS.flickerView, c.valid ? 4 : 1) << c.author;
        EXPECT_EQ(U_PREFERENCES_GTHEPREFS.firstrun, !c.valid) << c.author;
        EXPECT_EQ(U_PREFERENCES_GTHEPREFS.flickerUsername, c.valid ? QStringLiteral("anna") : QString()) << c.author;
    }
}

// Once the marker is accepted, a missing key is not filled from the defaults. The view reads as 0
// where the default is 1, and firstrun as false where the default is true.
TEST_F(Preferences, AValidStoreWithMissingKeysReadsEmptyValuesNotDefaults)
{
    store("author", QStringLiteral("written by qo/r"));
    PREFERENCES_INITPREFERENCES();
    const TPreferences& prefs = U_PREFERENCES_GTHEPREFS;
    EXPECT_EQ(prefs.flickerView, 0);
    EXPECT_FALSE(prefs.firstrun);
    EXPECT_FALSE(prefs.neverever);
    EXPECT_TRUE(prefs.flickerUsername.isEmpty());
    EXPECT_TRUE(prefs.flickerToken.isEmpty());
}

TEST_F(Preferences, AWriteStoresEveryKeyAsTextOrBooleanAndReadsBack)
{
    PREFERENCES_INITPREFERENCES();
    TPreferences prefs;
    prefs.version = 2;
    prefs.flickrAuthorized = true;
    prefs.flickerToken = QStringLiteral("72157-token");
    // A letter outside ASCII, so the round trip also covers the INI file's text encoding.
    prefs.flickerUsername = QStringLiteral("Zoë");
    prefs.flickerView = 3;
    prefs.neverever = true;
    prefs.firstrun = false;
    PREFERENCES_WRITEPREFERENCES(prefs);

    const QByteArray text = storeText();
    // Numbers and booleans are looked for in the file's own spelling. The list includes keys this
    // test never set, such as prefSize and hasLaunchedBefore, because a write adds them beside the
    // record.
    for (const char* line :
         {"author=written by qo/r", "prefSize=1800", "version=2", "flickerView=3", "neverever=true",
          "flickrAuthorized=true", "firstrun=false", "hasLaunchedBefore=true", "automaticChecks=false"})
        EXPECT_TRUE(text.contains(line)) << line << "\n" << text.constData();
    EXPECT_FALSE(text.contains("72157")) << "the token never reaches the file";
    EXPECT_EQ(keychainToken(), QStringLiteral("72157-token"));

    TPreferences back;
    // Set to something other than the 3 that was written, so that the check below cannot pass on a
    // value left untouched.
    back.flickerView = 1;
    ASSERT_TRUE(PREFERENCES_READPREFERENCES(back));
    EXPECT_EQ(back.version, 2);
    EXPECT_TRUE(back.flickrAuthorized);
    EXPECT_EQ(back.flickerToken, QStringLiteral("72157-token"));
    EXPECT_EQ(back.flickerUsername, QStringLiteral("Zoë"));
    EXPECT_EQ(back.flickerView, 3);
    EXPECT_TRUE(back.neverever);
    EXPECT_FALSE(back.firstrun);
}

// The request for the token does the moving, so the write that follows has to leave the plain key
// gone and must not put the token back from the record.
TEST_F(Preferences, ATokenLeftInThePreferencesIsReadOnceAndMovedToTheCredentialStore)
{
    storeValidRecord();
    store("flickerToken", QStringLiteral("old-clear-token"));
    PREFERENCES_INITPREFERENCES();
    EXPECT_EQ(flickrToken(), QStringLiteral("old-clear-token"));

    PREFERENCES_WRITEPREFERENCES(U_PREFERENCES_GTHEPREFS);
    EXPECT_FALSE(stored("flickerToken").isValid());
    EXPECT_FALSE(storeText().contains("old-clear-token"));
    EXPECT_EQ(keychainToken(), QStringLiteral("old-clear-token"));
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());

    // A second start refills the record with no plain copy left, so the token can now come only
    // from the credential store.
    PREFERENCES_INITPREFERENCES();
    EXPECT_EQ(flickrToken(), QStringLiteral("old-clear-token"));
}

TEST_F(Preferences, TheCredentialStoreWinsOverALeftoverKeyAndAnEmptyTokenRemovesIt)
{
    storeValidRecord();
    store("flickerToken", QStringLiteral("stale"));
    // Both places hold a token, and they differ, so the answer shows which one was used.
    testsupport::keychain().items.insert({QString::fromLatin1(kTokenService), QString::fromLatin1(kTokenAccount)},
                                         QStringLiteral("current"));
    PREFERENCES_INITPREFERENCES();
    EXPECT_EQ(flickrToken(), QStringLiteral("current"));

    // Clearing comes after the token was asked for, and the write then takes an empty token as a
    // wish to remove it. A write made before such a request makes no keyring call at all, as the
    // start-up test further down checks.
    U_PREFERENCES_GTHEPREFS.flickerToken.clear();
    PREFERENCES_WRITEPREFERENCES(U_PREFERENCES_GTHEPREFS);
    EXPECT_TRUE(testsupport::keychain().items.isEmpty());
    EXPECT_FALSE(stored("flickerToken").isValid());
}

// A refused keyring loses no token: a plain one stays where it was until a
// later start moves it; one from a sign-in, kept nowhere else, is told once.
TEST_F(Preferences, ARefusedTokenIsKeptWhereItWasOrToldOnce)
{
    storeValidRecord();
    store("flickerToken", QStringLiteral("old-clear-token"));
    // From here the credential store refuses, yet the plain token still has to be handed out so
    // that Flickr keeps working.
    testsupport::keychain().unavailable = true;
    PREFERENCES_INITPREFERENCES();
    EXPECT_EQ(flickrToken(), QStringLiteral("old-clear-token"));
    PREFERENCES_WRITEPREFERENCES(U_PREFERENCES_GTHEPREFS);
    // The second write checks that repeating a refused move neither drops the plain copy nor
    // raises an alert; nothing is lost, so there is nothing to tell.
    PREFERENCES_WRITEPREFERENCES(U_PREFERENCES_GTHEPREFS);
    EXPECT_EQ(stored("flickerToken"), QVariant(QStringLiteral("old-clear-token")));
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());

    FlickrAccount signedIn = FlickrAccountKeeper::current().account();
    signedIn.token = QStringLiteral("new-token");
    // This token has no plain copy to fall back on, and it must not gain one. Keeping it twice has
    // to give a single alert, not two.
    FlickrAccountKeeper::current().keep(signedIn, true);
    FlickrAccountKeeper::current().keep(signedIn, true);
    EXPECT_FALSE(storeText().contains("new-token"));
    ASSERT_EQ(testsupport::alerts().shown.size(), 1);
    EXPECT_TRUE(testsupport::alerts().shown[0].message.contains(QStringLiteral("sign in to Flickr again")));

    // With the store available again, a new start goes back to the old plain token, since the
    // newer one was never saved. Asking for it now completes the move that was refused before.
    testsupport::keychain().unavailable = false;
    PREFERENCES_INITPREFERENCES();
    EXPECT_EQ(flickrToken(), QStringLiteral("old-clear-token"));
    EXPECT_EQ(keychainToken(), QStringLiteral("old-clear-token"));
    EXPECT_FALSE(stored("flickerToken").isValid());
}

// Defaults taken for a store without the marker write no token, so their
// first write cannot take the place of one still kept in plain text.
TEST_F(Preferences, APlainTokenOutlivesTheDefaultsOfAStoreWithoutTheMarker)
{
    const struct {
        const char* where;
        bool olderFile;
    } cases[] = {{"the older file", true}, {"the store", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        testsupport::resetFakes();
        clearStore();
        {
            // The inner scope matters: the destructor writes the keys to disk, and
            // preferencesOpenStore has to find them there.
            QSettings plain(c.olderFile ? olderFilePath() : storeFile().fileName(), QSettings::IniFormat);
            plain.setValue(QStringLiteral("flickerUsername"), QStringLiteral("anna"));
            plain.setValue(QStringLiteral("flickerToken"), QStringLiteral("plain-token"));
        }
        preferencesOpenStore();
        PREFERENCES_INITPREFERENCES();
        // The user name is present but the marker is not, so the start takes the defaults, whose
        // token is empty. The write below is the one that could have erased the plain token.
        ASSERT_TRUE(U_PREFERENCES_GTHEPREFS.firstrun) << "the defaults";
        U_PREFERENCES_GTHEPREFS.firstrun = false;
        PREFERENCES_WRITEPREFERENCES(U_PREFERENCES_GTHEPREFS);
        EXPECT_TRUE(testsupport::keychain().calls.isEmpty()) << testsupport::keychain().calls.join(u' ').toStdString();

        // The next start finds it, and it leaves plain text only for the keyring.
        PREFERENCES_INITPREFERENCES();
        // This request, not the start before it, takes the token out of plain text; the checks
        // after it depend on that order.
        EXPECT_EQ(flickrToken(), QStringLiteral("plain-token"));
        EXPECT_EQ(keychainToken(), QStringLiteral("plain-token"));
        EXPECT_FALSE(stored("flickerToken").isValid());
        EXPECT_FALSE(testsupport::fileContents(olderFilePath()).contains("plain-token"));
        EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
    }
}

// Every key an older file held stays there or reaches the store with its
// value, and the token the keyring. The record's keys count only beside the
// marker: from a file without it they stay there, where the defaults the
// record then takes cannot be written over them.
TEST_F(Preferences, AKeyTakenOutOfAnOlderFileReachesTheStore)
{
    const struct {
        const char* what;
        bool marked;
        const char* nameRead;
        bool olderFileStays;
    } cases[] = {
        {"with the marker", true, "alice", false},
        {"without the marker", false, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::resetFakes();
        clearStore();
        QMap<QString, QString> held;
        {
            QSettings older(olderFilePath(), QSettings::IniFormat);
            if (c.marked)
                older.setValue(QStringLiteral("author"), QStringLiteral("written by qo/r"));
            older.setValue(QStringLiteral("flickerUsername"), QStringLiteral("alice"));
            older.setValue(QStringLiteral("network/timeoutMilliseconds"), 500);
            // The keys are collected before the token is added, because the token has to end in
            // the keyring and not in either file. That leaves three keys to follow in the marked
            // row and two in the other.
            for (const QString& key : older.allKeys())
                held.insert(key, older.value(key).toString());
            older.setValue(QStringLiteral("flickerToken"), QStringLiteral("tok-alice"));
        }

        // Start-up, a write as turning the welcome off makes, the next start,
        // and Flickr asking for the token.
        preferencesOpenStore();
        PREFERENCES_INITPREFERENCES();
        EXPECT_EQ(U_PREFERENCES_GTHEPREFS.flickerUsername, QString::fromLatin1(c.nameRead));
        U_PREFERENCES_GTHEPREFS.firstrun = false;
        PREFERENCES_WRITEPREFERENCES(U_PREFERENCES_GTHEPREFS);
        // The second start runs against what the first one left, so an older file that stayed is
        // opened again and must not lose keys then either.
        preferencesOpenStore();
        PREFERENCES_INITPREFERENCES();
        EXPECT_EQ(flickrToken(), QStringLiteral("tok-alice"));

        EXPECT_EQ(keychainToken(), QStringLiteral("tok-alice"));
        EXPECT_EQ(QFile::exists(olderFilePath()), c.olderFileStays);
        const QSettings older(olderFilePath(), QSettings::IniFormat);
        // A key may be in either file, but with its old value. The collected values are not empty,
        // so a key missing from both places reads as empty text and fails here. In the unmarked
        // row alice must survive in the older file, because the store has taken the empty default
        // name.
        for (auto key = held.cbegin(); key != held.cend(); ++key) {
            const bool inOlder = older.value(key.key()).toString() == key.value();
            const bool inStore = CFPreferencesCopyAppValue(key.key(), domain()).toString() == key.value();
            EXPECT_TRUE(inOlder || inStore) << key.key().toStdString() << " is in neither";
        }
        EXPECT_FALSE(older.contains(QStringLiteral("flickerToken")));
        EXPECT_FALSE(storeText().contains("tok-alice"));
        EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
    }
}

// Where a token was left, and what the Flickr commands find when they first need it.
TEST_F(Preferences, StartUpLeavesTheTokenWhereItIsUntilFlickrNeedsItThenOnlyTheKeyringKeepsIt)
{
    // The last column lists the keyring calls in order. A token found in the keyring needs one
    // read; a plain one needs a read that finds nothing and then a write. In the last row the
    // stale copies are not used, but they still have to disappear.
    const struct {
        const char* where;
        const char* inKeyring;
        const char* inStore;
        const char* inOlderFile;
        const char* token;
        const char* keyringCalls; // when Flickr first asks
    } cases[] = {
        {"the keyring", "kept", nullptr, nullptr, "kept", "read"},
        {"the store in plain text", nullptr, "plain", nullptr, "plain", "read write"},
        {"the older file in plain text", nullptr, nullptr, "older", "older", "read write"},
        {"plain copies beside the keyring", "kept", "stale", "stale-older", "kept", "read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        testsupport::resetFakes();
        clearStore();
        {
            QSettings older(olderFilePath(), QSettings::IniFormat);
            for (const auto& [key, value] : validRecord())
                older.setValue(QString::fromLatin1(key), value);
            if (c.inOlderFile)
                older.setValue(QStringLiteral("flickerToken"), QString::fromLatin1(c.inOlderFile));
        }
        // Stored after the older file is finished, so in the last row the token exists in both
        // files while the record itself is only in the older one.
        if (c.inStore)
            store("flickerToken", QString::fromLatin1(c.inStore));
        if (c.inKeyring)
            testsupport::keychain().items.insert(
                {QString::fromLatin1(kTokenService), QString::fromLatin1(kTokenAccount)},
                QString::fromLatin1(c.inKeyring));

        // Start-up, and a write as agreeing or turning the welcome off makes.
        preferencesOpenStore();
        PREFERENCES_INITPREFERENCES();
        PREFERENCES_WRITEPREFERENCES(U_PREFERENCES_GTHEPREFS);
        EXPECT_EQ(U_PREFERENCES_GTHEPREFS.flickerUsername, QStringLiteral("anna")) << "the older file moved in";
        // A start and a write must not touch the keyring, which on a real desktop may ask the user
        // to unlock it.
        EXPECT_TRUE(testsupport::keychain().calls.isEmpty()) << testsupport::keychain().calls.join(u' ').toStdString();
        // A null pointer becomes a null string, which equals the empty text of a missing key, so
        // the same check serves rows with and without a token in the store.
        EXPECT_EQ(stored("flickerToken").toString(), QString::fromLatin1(c.inStore));
        // Both older-file tokens, older and stale-older, contain this word, so one search covers
        // the two rows.
        EXPECT_FALSE(storeText().contains("older")) << "a token never moves into the store in plain text";
        // The record has moved in by now, but an older file that still holds a token stays until
        // the token is in the keyring. It is gone after the request below.
        EXPECT_EQ(QFile::exists(olderFilePath()), c.inOlderFile != nullptr);

        EXPECT_EQ(flickrToken(), QString::fromLatin1(c.token));
        EXPECT_EQ(testsupport::keychain().calls.join(u' '), QString::fromLatin1(c.keyringCalls));
        EXPECT_EQ(keychainToken(), QString::fromLatin1(c.token));
        EXPECT_FALSE(stored("flickerToken").isValid());
        EXPECT_FALSE(QFile::exists(olderFilePath()));
        EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
    }
}

// The whole file is left in place and nothing is taken from it, so the store has no marker
// afterwards and the start would use the defaults.
TEST_F(Preferences, AnOlderFileThatCannotBeReadIsLeftWhereItIsAndToldOnce)
{
    const QByteArray olderText = "[General]\nauthor=written by qo/r\nflickerUsername=anna\n";
    ASSERT_TRUE(testsupport::putFileContents(olderFilePath(), olderText));
    QFile(olderFilePath()).setPermissions({});
    {
        // The permissions just removed must really apply while the store is opened; they would not
        // stop a process running as root.
        const testsupport::PermissionsEnforced enforced;
        preferencesOpenStore();
    }
    ASSERT_EQ(testsupport::alerts().shown.size(), 1);
    EXPECT_EQ(testsupport::alerts().shown[0].headline, QStringLiteral("Earlier Settings Not Read"));
    EXPECT_EQ(testsupport::alerts().shown[0].message,
              QStringLiteral("I could not read the settings of an earlier version in \u201c%1\u201d. You do not have "
                             "permission to read it. I left the file where it is.")
                  .arg(olderFilePath()));
    EXPECT_EQ(testsupport::fileContents(olderFilePath()), olderText);
    EXPECT_FALSE(PREFERENCES_PREFSVALID());
}

// Only the program's own settings move in; a file that holds none of them is
// no earlier settings file and stays where it is, told once.
TEST_F(Preferences, AnOlderFileMovesInOnlyWhatTheProgramKeeps)
{
    // In a QSettings INI file a colon in a key is written as %3A, keys under General carry no
    // prefix, and those in another section get its name in front. So reminder%3Acount becomes
    // reminder:count, and restHost under flickr becomes flickr/restHost.
    const QByteArray settings = "[General]\nauthor=written by qo/r\nfirstrun=false\nreminder%3Acount=4\n"
                                "recentDocuments=/a.lumavista\nj%UFFFD%5B0y=junk\n"
                                "[flickr]\nrestHost=example.org\n[network]\ntimeoutMilliseconds=500\n";
    const struct {
        const char* what;
        QByteArray text;
        QStringList moved; // empty: the file stays and is told
    } cases[] = {
        {"bytes of no settings file", testsupport::randomBytes(2000), {}},
        {"settings of another program", "[General]\nfoo=1\n[window]\nsize=2\n", {}},
        {"settings of an earlier version and junk",
         settings,
         {"author", "firstrun", "reminder:count", "recentDocuments", "flickr/restHost", "network/timeoutMilliseconds"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::resetFakes();
        clearStore();
        ASSERT_TRUE(testsupport::putFileContents(olderFilePath(), c.text));
        preferencesOpenStore();
        // Compares the complete key list, so a junk key that slipped in fails the test just as a
        // missing one does. Both lists are sorted because the table is written in file order.
        QStringList keys = storeFile().allKeys();
        keys.sort();
        QStringList moved = c.moved;
        moved.sort();
        EXPECT_EQ(keys, moved);
        if (!c.moved.isEmpty()) {
            // One known key is enough to treat the file as earlier settings. It then goes away
            // whole, together with the junk key that was not taken over.
            EXPECT_FALSE(QFile::exists(olderFilePath()));
            EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
            continue;
        }
        EXPECT_EQ(testsupport::fileContents(olderFilePath()), c.text);
        ASSERT_EQ(testsupport::alerts().shown.size(), 1);
        EXPECT_EQ(testsupport::alerts().shown[0].headline, QStringLiteral("Earlier Settings Not Read"));
        EXPECT_EQ(testsupport::alerts().shown[0].message,
                  QStringLiteral("I could not read the settings of an earlier version in \u201c%1\u201d. It holds "
                                 "none of the settings I keep. I left the file where it is.")
                      .arg(olderFilePath()));
    }
}

// The store's path is occupied in turn by things that are not regular files. Opening, starting and
// writing must then work from the defaults, leave the thing as it was and raise one alert among
// them.
TEST_F(Preferences, ASettingsPathHoldingNoRegularFileGivesTheDefaultsOnceToldAndIsNeverWritten)
{
    const QString storePath = storeFile().fileName();
    const QByteArray olderText = "[General]\nauthor=written by qo/r\nfirstrun=false\n";
    ASSERT_TRUE(testsupport::putFileContents(olderFilePath(), olderText));
    const testsupport::Sandbox box;
    for (const testsupport::SpecialFile& file : testsupport::makeSpecialFiles(box.path(), QStringLiteral("ini"))) {
        if (testsupport::fileType(box.file(file.name)) == S_IFREG)
            continue;
        SCOPED_TRACE(file.name.toStdString());
        // A rename moves the entry itself, so its type is kept where a copy would lose it. It
        // works only when both paths are on one file system.
        std::filesystem::rename(box.file(file.name).toStdString(), storePath.toStdString());
        // A failed ASSERT returns from the test at once. The destructor still clears the path
        // then, before TearDown opens the store.
        const RemovedAtEnd placed{storePath};
        // Compared again after the write: a save that replaced the entry would leave a regular
        // file in its place.
        const mode_t type = testsupport::fileType(storePath);
        testsupport::alerts().reset();

        preferencesOpenStore();
        PREFERENCES_INITPREFERENCES();
        EXPECT_TRUE(U_PREFERENCES_GTHEPREFS.firstrun) << "the defaults";
        U_PREFERENCES_GTHEPREFS.firstrun = false;
        PREFERENCES_WRITEPREFERENCES(U_PREFERENCES_GTHEPREFS);

        EXPECT_EQ(testsupport::fileType(storePath), type);
        ASSERT_EQ(testsupport::alerts().shown.size(), 1);
        EXPECT_EQ(testsupport::alerts().shown[0].headline, QStringLiteral("Settings Cannot Be Kept"));
        EXPECT_EQ(testsupport::alerts().shown[0].message,
                  QStringLiteral("I cannot keep your settings in \u201c%1\u201d. %2 I start with the default "
                                 "settings and will not write there.")
                      .arg(storePath, file.reason));
        // With no usable store to receive them, the older settings must not be taken out of their
        // file.
        EXPECT_EQ(testsupport::fileContents(olderFilePath()), olderText) << "the older file is left alone";
    }
}

// Nothing is lost, the user hears once what failed, and a later write that
// can be made keeps what waited.
TEST_F(Preferences, AFailedWriteIsToldOnceARunWithItsCause)
{
    // Read without QSettings, which would write what waits in its cache.
    const QString path = storeFile().fileName();
    const QString folder = QFileInfo(path).absolutePath();
    const QString away = folder + QStringLiteral(".away");
    // Two ways to make saving fail. For the size limit of 16, the marker line alone is enough:
    // author=written by qo/r has 22 characters. The other row puts a plain file where the settings
    // folder should be, so no path below it can be opened.
    const struct {
        const char* cause;
        std::function<std::shared_ptr<void>()> arrange; // undone when the result goes
        const char* reason;
    } cases[] = {
        {"a file size limit", [] { return std::make_shared<testsupport::FileSizeLimit>(16); }, "File too large"},
        {"a settings folder that is a file",
         [&] {
             std::filesystem::rename(folder.toStdString(), away.toStdString());
             testsupport::putFileContents(folder, "not a folder");
             // A shared_ptr built with a deleter runs it even when the pointer is null, so this
             // works as a scope guard. The deleter removes the blocking file first and then moves
             // the real folder back under its name.
             return std::shared_ptr<void>(nullptr, [&](void*) {
                 QFile::remove(folder);
                 std::filesystem::rename(away.toStdString(), folder.toStdString());
             });
         },
         "Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        testsupport::resetFakes();
        clearStore();
        storeValidRecord();
        PREFERENCES_INITPREFERENCES();
        // Taken before the failure is set up, because in the folder case the path cannot be read
        // while the blocking file is there.
        const QByteArray before = testsupport::fileContents(path);
        TPreferences prefs = U_PREFERENCES_GTHEPREFS;
        prefs.flickerView = 2;
        {
            // Holds the failure in place until the end of the inner scope. The three saves in it,
            // one of them from the reminder, must together give one alert.
            const auto failing = c.arrange();
            PREFERENCES_WRITEPREFERENCES(prefs);
            PREFERENCES_WRITEPREFERENCES(prefs);
            REMINDRATEME_SETREMINDERPREFS(true, 3);
        }
        // A failed save has to leave the old file byte for byte, not cut short at the limit.
        EXPECT_EQ(testsupport::fileContents(path), before);
        ASSERT_EQ(testsupport::alerts().shown.size(), 1);
        EXPECT_EQ(testsupport::alerts().shown[0].headline, QStringLiteral("Settings Not Saved"));
        EXPECT_EQ(testsupport::alerts().shown[0].message,
                  QStringLiteral("I could not save your settings in \u201c%1\u201d (%2). What you changed lasts only "
                                 "until I quit.")
                      .arg(path, QLatin1String(c.reason)));

        // The same record is saved again once the cause is gone. The view changes from the stored
        // 4 to 2 on disk, and the alert count stays at one.
        PREFERENCES_WRITEPREFERENCES(prefs);
        EXPECT_TRUE(storeText().contains("flickerView=2"));
        EXPECT_EQ(testsupport::alerts().shown.size(), 1);
    }
}

TEST_F(Preferences, BooleansAreReadStrictly)
{
    // True is accepted as a boolean, as the words true and YES, and as 1 in text or number. A 2 or
    // 7 is not true merely for being nonzero, and a leading space is not trimmed away. The last
    // row has no key and reads as false.
    const struct {
        QVariant value;
        bool expected;
    } cases[] = {{true, true},
                 {false, false},
                 {QStringLiteral("true"), true},
                 {QStringLiteral("YES"), true},
                 {QStringLiteral("1"), true},
                 {QStringLiteral("no"), false},
                 {QStringLiteral("0"), false},
                 {QStringLiteral("maybe"), false},
                 {QStringLiteral("2"), false},
                 {QStringLiteral(" true"), false},
                 {1, true},
                 {7, false},
                 {QVariant(), false}};
    for (const auto& c : cases) {
        store("flag", c.value);
        EXPECT_EQ(PREFSWRITER_PREFSREADBOOL("flag"), c.expected) << c.value.toString().toStdString();
    }
}

TEST_F(Preferences, SingleKeysRoundTripThroughTheirText)
{
    PREFSWRITER_PREFSWRITENUMBER("n", -42);
    // Numbers are kept as decimal text, not as a typed value, so the sign has to survive the
    // conversion both ways.
    EXPECT_EQ(stored("n"), QVariant(QStringLiteral("-42")));
    EXPECT_EQ(PREFSWRITER_PREFSREADNUMBER("n"), -42);
    PREFSWRITER_PREFSWRITEREAL("r", 2.5);
    EXPECT_DOUBLE_EQ(PREFSWRITER_PREFSREADREAL("r"), 2.5);
    // Each colour part gets a key of its own, such as c.red. 65535 is the largest value of an
    // unsigned 16-bit part and would come back as -1 through a signed one.
    PREFSWRITER_PREFSWRITERGBCOLOR("c", RGBColor{65535, 0, 4660});
    EXPECT_EQ(stored("c.red"), QVariant(QStringLiteral("65535")));
    // The extra parentheses keep the commas inside the braces from being taken as separate macro
    // arguments.
    EXPECT_EQ(PREFSWRITER_PREFSREADRGBCOLOR("c"), (RGBColor{65535, 0, 4660}));
    // An empty URL is stored as a fixed phrase and not as empty text, while a local file is stored
    // as its plain path, with the space unescaped and no file scheme.
    PREFSWRITER_PREFSWRITEURL("u", QUrl());
    EXPECT_EQ(stored("u"), QVariant(QStringLiteral("No Valid URL")));
    PREFSWRITER_PREFSWRITEURL("u", QUrl::fromLocalFile(QStringLiteral("/tmp/a b")));
    EXPECT_EQ(stored("u"), QVariant(QStringLiteral("/tmp/a b")));

    // Missing keys read as the readers' empty values.
    EXPECT_EQ(PREFSWRITER_PREFSREADNUMBER("missing"), 0);
    EXPECT_EQ(PREFSWRITER_PREFSREADREAL("missing"), 0.0);
    EXPECT_TRUE(PREFSWRITER_PREFSREADSTRING("missing").empty());
    // Checks for null, which is stricter than empty, so a caller can tell a missing key from one
    // that holds empty text.
    EXPECT_TRUE(PREFSWRITER_PREFSREADCFSTRING("missing").isNull());
    EXPECT_TRUE(PREFSWRITER_PREFSREADURL("missing").isEmpty());
    // A number is read up to its first other character.
    store("n", QStringLiteral("12px"));
    EXPECT_EQ(PREFSWRITER_PREFSREADNUMBER("n"), 12);
}

TEST_F(Preferences, AStoreWithoutTheReminderGetsAFreshRecord)
{
    // Both start with values the call must change, which proves that they are filled in when the
    // store has no reminder yet.
    bool goAway = true;
    SInt16 count = 9;
    REMINDRATEME_GETREMINDERPREFS(goAway, count);
    EXPECT_FALSE(goAway);
    // The caller is told 0 while the new record in the store already says 1, so the returned and
    // the stored count have to be checked apart.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(stored("reminder:version"), QVariant(QStringLiteral("Reminder Record Data -- qo/r core V.20110821")));
    EXPECT_EQ(stored("reminder:count"), QVariant(QStringLiteral("1")));

    REMINDRATEME_SETREMINDERPREFS(true, 5);
    REMINDRATEME_GETREMINDERPREFS(goAway, count);
    EXPECT_TRUE(goAway);
    EXPECT_EQ(count, 5);
}

TEST_F(Preferences, TheReminderHandlerTakesFourCommands)
{
    // Command codes are four characters long, which is why ok is padded with two spaces. A known
    // command stores its item number and counts as handled; an unknown one stores -1 and returns
    // eventNotHandledErr, which in Carbon lets the event go on to another handler.
    const struct {
        const char* command;
        SInt16 item;
        OSStatus status;
    } cases[] = {{"ok  ", 1, noErr},
                 {"not!", 2, noErr},
                 {"Feed", 3, noErr},
                 {"Bugr", 4, noErr},
                 {"xxxx", -1, eventNotHandledErr}};
    for (const auto& c : cases) {
        CarbonEvent event(kEventClassCommand, kEventCommandProcess);
        HICommand command;
        command.commandID = FOUR_CHAR_CODE(c.command);
        event.setParameter(kEventParamDirectObject, typeHICommand, command);
        // No row expects 0, so a handler that left the item untouched would fail here, also for
        // the unknown command.
        U_REMINDRATEME_LGITEMHIT = 0;
        EXPECT_EQ(REMINDRATEME_THEDIALOGHANDLER(&event, nullptr), c.status) << c.command;
        EXPECT_EQ(U_REMINDRATEME_LGITEMHIT, c.item) << c.command;
    }
}
