// The upload command with the application's preferences keeping its Flickr account.

#include "FakeFlickrService.h"

#include "document/app/preferences.h"
#include "export/flickrUpload.h"
#include "export/flickrsupport.h"
#include "platform/carbon/Controls.h"
#include "platform/carbon/MacWindows.h"
#include "platform/foundation/CFPreferences.h"
#include "platform/foundation/CFUUID.h"
#include "support/fakes.h"
#include "support/testutils.h"
#include "toolkit/carbonmacros.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QTcpServer>
#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <deque>

namespace {

// The fake service is built with the same secret that SetUp stores in the preferences; if the two
// differed, each request would be refused for its signature.
const QString kSecret = QStringLiteral("0123456789abcdef");
const QString kApiKey = QStringLiteral("0123456789abcdef0123456789abcdef");

void set(const QString& key, const QVariant& value)
{
    CFPreferencesSetAppValue(QStringLiteral("flickr/") + key, value);
}

// Writes nine settings: host, scheme and port for each of rest, web and upload. Plain http is
// needed because the fake service is a bare TCP server without TLS.
void pointAllHostsAt(quint16 port)
{
    for (const char* host : {"rest", "web", "upload"}) {
        set(QLatin1String(host) + QStringLiteral("Host"), QStringLiteral("127.0.0.1"));
        set(QLatin1String(host) + QStringLiteral("Scheme"), QStringLiteral("http"));
        set(QLatin1String(host) + QStringLiteral("Port"), QString::number(port));
    }
}

// Clicks the first button in the window that carries this command and tells whether there was one.
// Commands are four-character codes, so a short one is padded with spaces, as in "ok  ".
bool sendCommand(QWidget* window, const char* command)
{
    for (auto* button : window->findChildren<QAbstractButton*>()) {
        if (GetControlCommandID(button) == FOUR_CHAR_CODE(command)) {
            button->click();
            return true;
        }
    }
    return false;
}

// Answers the Flickr dialogs as they open, from a script of "dialog:answer"
// steps: setup/wait/publish with ok, cancel or (publish) acct; "publish:ok3"
// also picks privacy level 3. A dialog the script does not expect is cancelled
// and fails the test.
class DialogScript : public QObject {
public:
    explicit DialogScript(const QStringList& steps) : steps_(steps.begin(), steps.end())
    {
        // Installed on the application, the filter sees the events of every window, so dialogs
        // need not be known beforehand. It works only while the script lives: create it before the
        // upload call and keep it until the call returns.
        qApp->installEventFilter(this);
    }
    ~DialogScript() override { qApp->removeEventFilter(this); }
    QStringList shown;
    // Tests check this after the upload, as a dialog that never opened leaves its step in the
    // queue and is noticed nowhere else.
    bool finished() const { return steps_.empty(); }

protected:
    // Handles the moment a window is shown: finds the dialog's short name, takes its step from the
    // front of the queue and schedules the click that answers it. The result is false on each
    // path, so the event goes on to the window as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(watched);
        // Child widgets get show events too; only windows count as dialogs.
        if (event->type() != QEvent::Show || !window || !window->isWindow())
            return false;
        // A window whose object name is not in kNames is left alone and uses up no step.
        const QString name = kNames.value(window->objectName());
        if (name.isEmpty())
            return false;
        shown.append(name);
        QString step;
        // Steps must match in order. For "publish:ok3" the name before the colon is compared and
        // "ok3" is left as the answer.
        if (!steps_.empty() && steps_.front().startsWith(name + QLatin1Char(':'))) {
            step = steps_.front().section(QLatin1Char(':'), 1);
            steps_.pop_front();
        } else {
            // The step that did not match stays queued, so finished() fails as well. Cancelling
            // lets the upload come to an end instead of waiting for an answer.
            ADD_FAILURE() << "unexpected dialog " << name.toStdString();
            step = QStringLiteral("cancel");
        }
        // The show event arrives while the dialog is still being opened, so the click waits for
        // the next turn of the event loop. With the window as context, the timer is dropped if the
        // window is destroyed first.
        QTimer::singleShot(0, window, [window, step] {
            // The privacy level has to be set before the click, which closes the choice.
            if (step == QLatin1String("ok3"))
                CARBONMACROS_SIMPLESETCONTROLVALUEBYID(window, FOUR_CHAR_CODE("View"), 1, 3);
            // "ok" and "ok3" press the same button, and an answer other than these or "acct"
            // presses cancel.
            const char* command = step.startsWith(QLatin1String("ok")) ? "ok  "
                                  : step == QLatin1String("acct")      ? "Acct"
                                                                       : "not!";
            EXPECT_TRUE(sendCommand(window, command)) << step.toStdString();
        });
        return false;
    }

private:
    // Maps the object names of the dialogs to the short names used in scripts.
    inline static const QMap<QString, QString> kNames = {{QStringLiteral("setupflickr"), QStringLiteral("setup")},
                                                         {QStringLiteral("wait4flickrauth"), QStringLiteral("wait")},
                                                         {QStringLiteral("pub2flickr"), QStringLiteral("publish")}};
    std::deque<QString> steps_;
};

// A port on 127.0.0.1 where nothing listens.
quint16 refusingPort()
{
    // The system assigns a free port, and the probe gives it up when it goes out of scope on
    // return. The number is read before that, so a later connection to it finds no listener.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// The odd size of 5 by 4 is what RequestsAreSentByteForByte looks for in the uploaded JPEG.
CGImageRef smallImage() { return CGImageCreateWithQImage(testsupport::gradientImage(5, 4)); }

// Gives each test a running fake service, settings that lead to it and preferences without a
// sign-in.
class FlickrUpload : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        // Clears the whole group first, so that only the settings written below are in force.
        CFPreferencesSetAppValue(QStringLiteral("flickr"), QVariant());
        set(QStringLiteral("apiKey"), kApiKey);
        set(QStringLiteral("sharedSecret"), kSecret);
        // The service is a member and so is already listening here; its port is known only at run
        // time.
        pointAllHostsAt(service.port());
        PREFERENCES_INITPREFERENCES();
        // Replaces whatever was loaded with defaults, so no account from an earlier test is left
        // in memory.
        U_PREFERENCES_GTHEPREFS = TPreferences{};
    }
    void TearDown() override
    {
        CFPreferencesSetAppValue(QStringLiteral("flickr"), QVariant());
        // Takes back the fixed UUID that a test may have installed, which would otherwise reach
        // the tests after it.
        CFUUIDInstallSource(nullptr);
    }
    // Puts a sign-in into the preferences in memory only, without writing them. The user name
    // "old" differs from the "anna" of the service's replies, so the two can be told apart.
    void storeSignIn(const QString& token)
    {
        U_PREFERENCES_GTHEPREFS.flickrAuthorized = true;
        U_PREFERENCES_GTHEPREFS.flickerUsername = QStringLiteral("old");
        U_PREFERENCES_GTHEPREFS.flickerToken = token;
    }
    // Reduces the alerts to their headlines in the order shown, so one comparison checks the
    // number, order and kind.
    QStringList alertHeadlines() const
    {
        QStringList headlines;
        for (const AlertRequest& alert : testsupport::alerts().shown)
            headlines.append(alert.headline);
        return headlines;
    }

    FakeFlickrService service{kSecret};
};

// Builds a sign-in reply whose permission is chosen by the caller, to test one that grants too
// little.
QByteArray tokenReply(const char* perms)
{
    return FakeFlickrService::ok(QByteArray("<auth><token>tok-new</token><perms>") + perms
                                 + "</perms><user nsid=\"N1\" username=\"anna\" /></auth>");
}

// A reply granting write access with this token, as it stands in the XML.
QByteArray tokenReplyWith(const QByteArray& token)
{
    // The token goes in without escaping, so comments, CDATA and raw bytes reach the XML parser as
    // markup.
    return FakeFlickrService::ok("<auth><token>" + token
                                 + "</token><perms>write</perms><user nsid=\"N1\" username=\"anna\" /></auth>");
}

} // namespace

// Runs the whole upload once for each row of a table and compares the requests sent, the dialogs
// and alerts shown, the page opened and the token kept. A new case needs only a new row.
TEST_F(FlickrUpload, Flows)
{
    // The two requests of a new sign-in. Rows build on it: a refused stored token gives
    // "checkToken getFrob getToken upload".
    const QString kSignIn = QStringLiteral("getFrob getToken");
    // The rows also fix the order of the steps: the frob is fetched before the setup dialog opens,
    // so a bad frob shows no dialog, and cancelling setup still leaves one getFrob. The token is
    // asked for only after the waiting dialog is confirmed. A token with read permission is kept
    // although the upload stops; one that is missing or 256 characters long is not.
    const struct Flow {
        const char* name;
        const char* storedToken; // empty: never signed in
        QMap<QString, QByteArray> replies;
        QStringList dialogs;
        QString requests; // short method names the service sees, in order
        QStringList alerts;
        bool uploaded;          // the edit page of photo 4242 opened
        const char* tokenAfter; // the token the preferences keep
    } flows[] = {
        {"fresh sign-in then upload",
         "",
         {},
         {"setup:ok", "wait:ok", "publish:ok"},
         kSignIn + " upload",
         {},
         true,
         "tok-new"},
        {"a valid stored token", "tok-0", {}, {"publish:ok"}, "checkToken upload", {}, true, "tok-0"},
        {"a refused stored token leads to a new sign-in",
         "tok-0",
         {{"flickr.auth.checkToken", FakeFlickrService::fail(98)}},
         {"setup:ok", "wait:ok", "publish:ok"},
         "checkToken " + kSignIn + " upload",
         {"Last Flicker Session Expired"},
         true,
         "tok-new"},
        {"token error 98 clears the preferences",
         "",
         {{"flickr.auth.getToken", FakeFlickrService::fail(98)}},
         {"setup:ok", "wait:ok"},
         kSignIn,
         {"Flicker Connection Refused"},
         false,
         ""},
        {"a token reply without a token stores nothing",
         "",
         {{"flickr.auth.getToken", FakeFlickrService::ok("<auth><perms>write</perms></auth>")}},
         {"setup:ok", "wait:ok"},
         kSignIn,
         {"Flicker Connection Refused"},
         false,
         ""},
        {"read permission is not enough",
         "",
         {{"flickr.auth.getToken", tokenReply("read")}},
         {"setup:ok", "wait:ok"},
         kSignIn,
         {"Insufficient Flickr Privileges"},
         false,
         "tok-new"},
        {"a frob with a line break is refused",
         "",
         {{"flickr.auth.getFrob", FakeFlickrService::ok("<frob>f\r\nX-Injected: 1</frob>")}},
         {},
         "getFrob",
         {"Flickr Sign-In Failed"},
         false,
         ""},
        {"an error reply to the frob request",
         "",
         {{"flickr.auth.getFrob", FakeFlickrService::fail(100)}},
         {},
         "getFrob",
         {"Flickr Sign-In Failed"},
         false,
         ""},
        {"a frob longer than a short string is refused",
         "",
         {{"flickr.auth.getFrob", FakeFlickrService::ok("<frob>" + QByteArray(256, 'f') + "</frob>")}},
         {},
         "getFrob",
         {"Flickr Sign-In Failed"},
         false,
         ""},
        {"a token longer than a short string is not stored",
         "",
         {{"flickr.auth.getToken", FakeFlickrService::ok("<auth><token>" + QByteArray(256, 't')
                                                         + "</token><perms>write</perms><user nsid=\"N1\" "
                                                           "username=\"anna\" /></auth>")}},
         {"setup:ok", "wait:ok"},
         kSignIn,
         {"Flicker Connection Refused"},
         false,
         ""},
        {"setup dialog cancelled", "", {}, {"setup:cancel"}, "getFrob", {}, false, ""},
        {"waiting dialog cancelled", "", {}, {"setup:ok", "wait:cancel"}, "getFrob", {}, false, ""},
        {"publish dialog cancelled", "tok-0", {}, {"publish:cancel"}, "checkToken", {}, false, "tok-0"},
        {"another account",
         "tok-0",
         {},
         {"publish:acct", "setup:ok", "wait:ok", "publish:ok"},
         "checkToken " + kSignIn + " upload",
         {},
         true,
         "tok-new"},
        {"an upload error",
         "tok-0",
         {{"upload", FakeFlickrService::fail(5)}},
         {"publish:ok"},
         "checkToken upload",
         {"Upload Failed"},
         false,
         "tok-0"},
        {"an upload reply without XML",
         "tok-0",
         {{"upload", "<html>busy</html>"}},
         {"publish:ok"},
         "checkToken upload",
         {"Upload Failed"},
         false,
         "tok-0"},
    };
    // The rows share one service and one set of preferences, so both are put back at the start of
    // each round.
    for (const Flow& flow : flows) {
        SCOPED_TRACE(flow.name);
        testsupport::resetFakes();
        service.requests.clear();
        service.replies = flow.replies;
        PREFERENCES_INITPREFERENCES();
        U_PREFERENCES_GTHEPREFS = TPreferences{};
        // Tests the first character: an empty string means that the row starts without an account.
        if (*flow.storedToken)
            storeSignIn(QString::fromLatin1(flow.storedToken));
        DialogScript script(flow.dialogs);
        // Sampled at each request, and one idle reading is enough to turn it false for good. It
        // says nothing about a run without requests.
        bool busyThroughout = true;
        service.onRequest = [&busyThroughout](const FlickrRequest&) { busyThroughout &= FLICKRUPLOAD_ISBUSY(); };

        FLICKRUPLOAD_UPLOADTOFLICKR(smallImage(), QStringLiteral("Beach"));

        // The callback refers to a variable of this round and must not outlive it.
        service.onRequest = nullptr;
        EXPECT_TRUE(busyThroughout) << "the Flickr destination stays disabled while the upload runs";
        EXPECT_TRUE(script.finished());
        QStringList methods = service.methods();
        // Shortens the names to the form used in the table: "flickr.auth.checkToken" becomes
        // "checkToken", while "upload" stays as it is.
        methods.replaceInStrings(QStringLiteral("flickr.auth."), QString());
        EXPECT_EQ(methods.join(QLatin1Char(' ')), flow.requests);
        // The service refuses a wrong signature with an error of its own, so this check shows the
        // real cause when a row fails.
        for (const FlickrRequest& request : service.requests)
            EXPECT_TRUE(request.signatureValid) << request.method.toStdString();
        EXPECT_EQ(alertHeadlines(), flow.alerts);
        // The number 4242 is the photo id in the service's default upload reply. The list is
        // searched rather than compared whole, because a new sign-in opens a page of its own
        // before this one.
        const QUrl editPage(QStringLiteral("http://127.0.0.1:%1/photos/upload/edit/?ids=4242").arg(service.port()));
        EXPECT_EQ(testsupport::launcher().urls.contains(editPage), flow.uploaded);
        EXPECT_EQ(U_PREFERENCES_GTHEPREFS.flickerToken, QString::fromLatin1(flow.tokenAfter));
        // Compares the first character with zero, so an empty expected token also means not
        // authorized.
        EXPECT_EQ(U_PREFERENCES_GTHEPREFS.flickrAuthorized, *flow.tokenAfter != 0);
        EXPECT_FALSE(FLICKRUPLOAD_ISBUSY());
    }
}

// A value that a short string cannot keep as it was sent is refused, and the
// alert says what is wrong with it rather than keeping a part of it.
TEST_F(FlickrUpload, AValueThatCannotBeKeptAsSentIsRefusedSayingWhy)
{
    // The two endings are shared by the cases; each message puts the name of the refused value in
    // front.
    const QString markup = QStringLiteral("split up by markup (comments, CDATA sections or elements), which cannot be "
                                          "read as one value.");
    const QString roman =
        QStringLiteral("with characters beyond the Western (Mac OS Roman) set, which cannot be kept.");
    // In the table, the literal for the character outside the set is split before the "1", because
    // a hex escape in C++ takes in all hex digits that follow and would swallow it.
    const struct {
        const char* name;
        const char* method;
        QByteArray reply;
        QStringList dialogs;
        QString headline;
        QString message;
    } cases[] = {
        {"a token split by a comment and CDATA",
         "flickr.auth.getToken",
         tokenReplyWith("tok<!-- c -->123<![CDATA[456]]>"),
         {"setup:ok", "wait:ok"},
         "Flicker Connection Refused",
         "Flickr sent an access token " + markup},
        {"a token with a character the short string lacks",
         "flickr.auth.getToken",
         tokenReplyWith("tok-\xE4\xB8\x80"
                        "1"),
         {"setup:ok", "wait:ok"},
         "Flicker Connection Refused",
         "Flickr sent an access token " + roman},
        {"a frob split by a comment",
         "flickr.auth.getFrob",
         FakeFlickrService::ok("<frob>f<!-- c -->1</frob>"),
         {},
         "Flickr Sign-In Failed",
         "Flickr sent a sign-in value (frob) " + markup},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::resetFakes();
        // Replaces the whole map, so the reply of the case before does not linger and the other
        // methods get their defaults.
        service.replies = {{QString::fromLatin1(c.method), c.reply}};
        U_PREFERENCES_GTHEPREFS = TPreferences{};
        DialogScript script(c.dialogs);

        FLICKRUPLOAD_UPLOADTOFLICKR(smallImage(), QStringLiteral("Beach"));

        EXPECT_TRUE(script.finished());
        // Stops the test here if no alert was shown, since the lines below read the first one.
        ASSERT_EQ(testsupport::alerts().shown.size(), 1);
        EXPECT_EQ(testsupport::alerts().shown[0].headline, c.headline);
        EXPECT_EQ(testsupport::alerts().shown[0].message, c.message);
        // A refused value must leave nothing behind, not even the part ahead of the markup.
        EXPECT_TRUE(U_PREFERENCES_GTHEPREFS.flickerToken.isEmpty());
        EXPECT_FALSE(U_PREFERENCES_GTHEPREFS.flickrAuthorized);
    }
}

// Follows a stored account through a restart: the preferences are written, loaded again and used
// for an upload, which should read the token once and send it.
TEST_F(FlickrUpload, AStoredSignInIsTakenFromTheKeyringWhenTheUploadFirstAsks)
{
    TPreferences signedIn;
    signedIn.firstrun = false;
    signedIn.flickrAuthorized = true;
    signedIn.flickerUsername = QStringLiteral("old");
    signedIn.flickerToken = QStringLiteral("tok-0");
    PREFERENCES_WRITEPREFERENCES(signedIn);
    PREFERENCES_INITPREFERENCES();
    // Drops the calls made by writing and loading, so the list compared at the end holds only what
    // the upload itself caused.
    testsupport::keychain().calls.clear();
    DialogScript script({QStringLiteral("publish:ok")});

    FLICKRUPLOAD_UPLOADTOFLICKR(smallImage(), QStringLiteral("Beach"));

    EXPECT_TRUE(script.finished());
    QStringList methods = service.methods();
    methods.replaceInStrings(QStringLiteral("flickr.auth."), QString());
    EXPECT_EQ(methods.join(QLatin1Char(' ')), QStringLiteral("checkToken upload"));
    ASSERT_FALSE(service.requests.isEmpty());
    // The first request is the token check, and it has to carry the token that was stored.
    EXPECT_EQ(service.requests.first().fields.value(QStringLiteral("auth_token")), QStringLiteral("tok-0"));
    // One read and nothing else: the token is not fetched again for the upload request and not
    // written back.
    EXPECT_EQ(testsupport::keychain().calls, QStringList(QStringLiteral("read")));
}

TEST_F(FlickrUpload, SignInOpensASignedPageAndStoresTheProvenAccount)
{
    DialogScript script({"setup:ok", "wait:ok", "publish:ok"});
    FLICKRUPLOAD_UPLOADTOFLICKR(smallImage(), QStringLiteral("Beach"));

    // The first address is the sign-in page and the second the edit page of the photo; the lines
    // below rely on this order.
    ASSERT_EQ(testsupport::launcher().urls.size(), 2);
    const QUrl page = testsupport::launcher().urls[0];
    EXPECT_EQ(page.path(), QStringLiteral("/services/auth/"));
    // The signature is made over plain values, so the query is decoded before it is checked, just
    // as the service does with a request.
    QMap<QString, QString> fields;
    for (const auto& [name, value] : QUrlQuery(page).queryItems(QUrl::FullyDecoded))
        fields.insert(name, value);
    EXPECT_EQ(fields.value(QStringLiteral("perms")), QStringLiteral("write"));
    EXPECT_EQ(fields.value(QStringLiteral("frob")), QStringLiteral("frob-1"));
    // The page is opened in a browser and never reaches the fake service, so its signature is
    // checked here by the same rule.
    EXPECT_TRUE(service.signatureValid(fields));

    EXPECT_TRUE(U_PREFERENCES_GTHEPREFS.flickrAuthorized);
    // The name comes from the token reply, which proves that the account is the one the service
    // named.
    EXPECT_EQ(U_PREFERENCES_GTHEPREFS.flickerUsername, QStringLiteral("anna"));
    // The token must also reach the keychain, filed under the service and account names, and not
    // just the preferences in memory.
    EXPECT_EQ(
        testsupport::keychain().items.value({QString::fromLatin1(kTokenService), QString::fromLatin1(kTokenAccount)}),
        QStringLiteral("tok-new"));
}

// Compares what goes over the wire as exact text, so a change in header order, spacing or field
// order shows up here.
TEST_F(FlickrUpload, RequestsAreSentByteForByte)
{
    // A fixed UUID makes the multipart boundary predictable; its digits begin with the UUID's
    // first group, 12345678.
    CFUUIDInstallSource([] { return QUuid(QStringLiteral("{12345678-9abc-def0-1234-56789abcdef0}")); });
    DialogScript script({"setup:ok", "wait:ok", "publish:ok3"});
    FLICKRUPLOAD_UPLOADTOFLICKR(smallImage(), QStringLiteral("My \"Photo\""));
    // The three are getFrob, getToken and upload; the indexes below depend on it.
    ASSERT_EQ(service.requests.size(), 3);

    const QString port = QString::number(service.port());
    const FlickrRequest& frob = service.requests[0];
    // The signature is taken from the request itself, since its value is not the point here;
    // everything around it must match to the byte. This request names the port in its Host header,
    // unlike the two after it.
    EXPECT_EQ(QString::fromLatin1(frob.raw),
              QStringLiteral("GET /services/rest/?method=flickr.auth.getFrob&api_key=%1&api_sig=%2 HTTP/1.1\r\n"
                             "Host: 127.0.0.1:%3\r\nConnection: close\r\n\r\n")
                  .arg(kApiKey, frob.fields.value(QStringLiteral("api_sig")), port));

    const FlickrRequest& token = service.requests[1];
    // Compares only up to the signature, which changes with the other fields.
    EXPECT_TRUE(token.head.startsWith(
        QStringLiteral("GET /services/rest/?method=flickr.auth.getToken&api_key=%1&frob=frob-1&api_sig=")
            .arg(kApiKey)
            .toLatin1()));
    EXPECT_EQ(token.header("X-orvel-Field"), "5307");
    EXPECT_EQ(token.header("User-Agent"), "qor luma vista");
    EXPECT_EQ(token.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(token.header("Host"), "127.0.0.1");

    const FlickrRequest& upload = service.requests[2];
    // The expected text ends with one line break because the service keeps that of the last header
    // in head. The length must equal the number of body bytes received.
    EXPECT_EQ(upload.head, "POST /services/upload/ HTTP/1.1\r\n"
                           "Content-Type: multipart/form-data; boundary=--------12345678b9AB\r\n"
                           "Host: 127.0.0.1\r\nContent-Length: "
                               + QByteArray::number(upload.body.size()) + "\r\nConnection: close\r\n");
    // Order matters, as the list is turned into a body and compared as a whole. Privacy level 3,
    // picked by "ok3", shows as is_friend 1 with the other two flags 0.
    const FlickrParameters fields = {{QStringLiteral("api_key"), kApiKey},
                                     {QStringLiteral("auth_token"), QStringLiteral("tok-new")},
                                     {QStringLiteral("api_sig"), upload.fields.value(QStringLiteral("api_sig"))},
                                     {QStringLiteral("description"), QStringLiteral("Created with qo/r luma")},
                                     {QStringLiteral("is_family"), QStringLiteral("0")},
                                     {QStringLiteral("is_friend"), QStringLiteral("1")},
                                     {QStringLiteral("is_public"), QStringLiteral("0")},
                                     {QStringLiteral("tags"), QStringLiteral("qo/r")}};
    // The expected body reuses the picture bytes that were received, so the check covers the
    // fields, the title and the framing; the picture is checked on its own below.
    EXPECT_EQ(upload.body,
              flickrUploadBody("--------12345678b9AB", fields, QStringLiteral("My \"Photo\""), upload.photo));
    // A quote inside the name would end the quoted value early, so it is sent as %22.
    EXPECT_EQ(upload.fileName, QStringLiteral("My %22Photo%22"));
    // JPEG loses detail, so the size is compared and not the pixels.
    EXPECT_EQ(QImage::fromData(upload.photo, "JPEG").size(), QSize(5, 4));
    EXPECT_EQ(U_PREFERENCES_GTHEPREFS.flickerView, 3);
}

// Covers the two ways a request can fail without a reply: the connection is refused, or the user
// cancels while the service keeps silent. Each is tried on the first request of a new sign-in and
// on the check of a stored token, which have different alerts.
TEST_F(FlickrUpload, TransportFailuresEndTheUploadWithTheirAlert)
{
    const struct {
        const char* name;
        const char* storedToken;
        bool refuse;
        const char* heldMethod;
        const char* headline;
    } cases[] = {
        {"refused socket connection", "", true, nullptr, "Unable to complete send"},
        {"refused token check", "tok-0", true, nullptr, "Unable to connect to Flickr"},
        {"held frob request cancelled", "", false, "flickr.auth.getFrob", "Unable to complete send"},
        {"held token check cancelled", "tok-0", false, "flickr.auth.checkToken", "Unable to connect to Flickr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::resetFakes();
        U_PREFERENCES_GTHEPREFS = TPreferences{};
        if (*c.storedToken)
            storeSignIn(QString::fromLatin1(c.storedToken));
        // Set in every round, because the first two cases leave the settings on a port that
        // refuses.
        pointAllHostsAt(c.refuse ? refusingPort() : service.port());
        service.held.clear();
        if (c.heldMethod)
            service.held.insert(QString::fromLatin1(c.heldMethod));
        // The waiting window is cancelled once the service holds the request.
        service.onRequest = [](const FlickrRequest&) {
            // The callback runs inside the service's read, before answer finds the method in held.
            // The click is put off until that has finished and the event loop runs again. In the
            // refused cases no request arrives, so nothing is clicked.
            QTimer::singleShot(0, [] {
                if (QWidget* window = FrontNonFloatingWindow())
                    sendCommand(window, "not!");
            });
        };
        // An empty script makes any of the three sign-in or publish dialogs a failure.
        DialogScript script({});

        FLICKRUPLOAD_UPLOADTOFLICKR(smallImage(), QStringLiteral("Beach"));

        EXPECT_EQ(alertHeadlines(), QStringList(QString::fromLatin1(c.headline)));
        // A failed connection says nothing about the token, so a stored "tok-0" must survive, and
        // a run without an account must not gain one.
        EXPECT_EQ(U_PREFERENCES_GTHEPREFS.flickerToken, QString::fromLatin1(c.storedToken));
        EXPECT_TRUE(testsupport::launcher().urls.isEmpty());
    }
    // The service lives on until the fixture is destroyed, so the cancelling callback is taken
    // away first.
    service.onRequest = nullptr;
}

// Makes two calls in a row, one without a picture and one without the shared secret. The alerts
// add up, so the list at the end shows which call led to which headline.
TEST_F(FlickrUpload, NothingIsSentWithoutAnImageOrSettings)
{
    FLICKRUPLOAD_UPLOADTOFLICKR(nullptr, QStringLiteral("Beach"));
    set(QStringLiteral("sharedSecret"), QVariant());
    // The picture is valid this time, so the missing secret is the only reason left to stop.
    FLICKRUPLOAD_UPLOADTOFLICKR(smallImage(), QStringLiteral("Beach"));
    EXPECT_EQ(alertHeadlines(), QStringList({QStringLiteral("No Image"), QStringLiteral("Flickr Not Set Up")}));
    // Both refusals must come before the first request, not after a failed one.
    EXPECT_TRUE(service.requests.isEmpty());
}
