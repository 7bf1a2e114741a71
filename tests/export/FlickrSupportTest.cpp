#include "export/flickrsupport.h"
#include "platform/foundation/CFPreferences.h"
#include "platform/foundation/CFUUID.h"
#include "support/fakes.h"
#include "support/testutils.h"
#include "support/tricklingserver.h"
#include "support/untrustedtlsserver.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

void set(const char* key, const QVariant& value)
{
    CFPreferencesSetAppValue(QStringLiteral("flickr/") + QLatin1String(key), value);
}

class FlickrSupport : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        CFPreferencesSetAppValue(QStringLiteral("flickr"), QVariant());
        set("sharedSecret", QStringLiteral("0123456789abcdef"));
    }
    void TearDown() override
    {
        CFPreferencesSetAppValue(QStringLiteral("flickr"), QVariant());
        CFUUIDInstallSource(nullptr);
    }
};

} // namespace

TEST_F(FlickrSupport, SignsTheSecretFollowedByTheSortedNamesAndValues)
{
    EXPECT_EQ(flickrSignature({{QStringLiteral("method"), QStringLiteral("flickr.auth.getFrob")},
                               {QStringLiteral("api_key"), QStringLiteral("0123456789abcdef0123456789abcdef")}}),
              Str255("3D74BC1ADC9C7A06AD97B703F6769747"));
    // The raw values are signed, also where the query carries them encoded.
    EXPECT_EQ(flickrQuery({{QStringLiteral("tags"), QStringLiteral("qo/r & co")}, {QStringLiteral("a"), QStringLiteral("x=y")}}),
              QStringLiteral("tags=qo%2Fr%20%26%20co&a=x%3Dy"));
}

TEST_F(FlickrSupport, PrivacyLevelsGiveTheThreeFlags)
{
    const struct {
        SInt16 level;
        bool family, isFriend, isPublic;
    } cases[] = {{1, false, false, false}, {2, true, false, false}, {3, false, true, false}, {4, true, true, false},
                 {5, true, true, true},    {0, false, false, false}, {6, false, false, false}, {-1, false, false, false}};
    for (const auto& c : cases) {
        bool family = true, isFriend = true, isPublic = true;
        FLICKRSUPPORT_VIEW2BOOLS(c.level, family, isFriend, isPublic);
        EXPECT_EQ(family, c.family) << c.level;
        EXPECT_EQ(isFriend, c.isFriend) << c.level;
        EXPECT_EQ(isPublic, c.isPublic) << c.level;
    }
}

TEST_F(FlickrSupport, TheUploadBodyMatchesItsGoldenBytes)
{
    CFUUIDInstallSource([] { return QUuid(QStringLiteral("{12345678-9abc-def0-1234-56789abcdef0}")); });
    const Str255 boundary = Str255("--------") + FLICKRSUPPORT_MAKEUUIDNODASH();
    EXPECT_EQ(boundary, Str255("--------12345678b9AB"));
    const FlickrParameters fields = {{QStringLiteral("api_key"), QStringLiteral("0123456789abcdef0123456789abcdef")},
                                     {QStringLiteral("auth_token"), QStringLiteral("tok-1")},
                                     {QStringLiteral("api_sig"), QStringLiteral("SIG")},
                                     {QStringLiteral("description"), QStringLiteral("Created with qo/r luma")},
                                     {QStringLiteral("is_family"), QStringLiteral("0")},
                                     {QStringLiteral("is_friend"), QStringLiteral("1")},
                                     {QStringLiteral("is_public"), QStringLiteral("0")},
                                     {QStringLiteral("tags"), QStringLiteral("qo/r")}};
    QFile golden(testsupport::fixturePath(QStringLiteral("flickr-upload-body.bin")));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(flickrUploadBody(boundary, fields, QStringLiteral("My Photo"), QByteArray("\xff\xd8\x00\x01\xff\xd9", 6)),
              golden.readAll());
}

TEST_F(FlickrSupport, ATitleCannotAddFormFields)
{
    const QByteArray body = flickrUploadBody("--------b", {}, QStringLiteral("a\"\r\nContent-Type: x\r\n\r\n\"b"), "J");
    EXPECT_TRUE(body.contains("filename=\"a%22%0D%0AContent-Type: x%0D%0A%0D%0A%22b\"\r\n")) << body.constData();
}

TEST_F(FlickrSupport, EndpointsComeFromTheSettingsAndPlainHttpOnlyWhenNamed)
{
    const struct {
        const char* host;
        const char* scheme; // null: not set
        const char* port;   // null: not set
        bool usable;
        const char* url;
    } cases[] = {
        {"api.example.org", nullptr, nullptr, true, "https://api.example.org:443/p"},
        {"api.example.org", "HTTP", nullptr, true, "http://api.example.org:80/p"},
        {"127.0.0.1", "http", "8080", true, "http://127.0.0.1:8080/p"},
        {"api.example.org", "ftp", nullptr, false, ""},
        {"api.example.org", nullptr, "70000", false, ""},
        {"api.example.org", nullptr, "eighty", false, ""},
        {"evil.org/x?", nullptr, nullptr, false, ""},
        {"user@evil.org", nullptr, nullptr, false, ""},
        {"a.org\r\nX: y", nullptr, nullptr, false, ""},
        {"", nullptr, nullptr, false, ""},
    };
    for (const auto& c : cases) {
        set("restHost", QString::fromLatin1(c.host));
        set("restScheme", c.scheme ? QVariant(QString::fromLatin1(c.scheme)) : QVariant());
        set("restPort", c.port ? QVariant(QString::fromLatin1(c.port)) : QVariant());
        const auto endpoint = flickrEndpoint("rest");
        ASSERT_EQ(endpoint.has_value(), c.usable) << c.host;
        if (endpoint) {
            EXPECT_EQ(endpoint->url(QStringLiteral("/p")).toString(), QString::fromLatin1(c.url));
        }
    }
    EXPECT_FALSE(flickrIsConfigured());
}

TEST_F(FlickrSupport, AServerThatNeverFallsSilentMeetsTheDeadline)
{
    testsupport::TricklingServer trickling;
    set("webHost", QStringLiteral("127.0.0.1"));
    set("webScheme", QStringLiteral("http"));
    set("webPort", QString::number(trickling.port()));
    CFPreferencesSetAppValue(QString::fromLatin1(kNetworkDeadlineKey), 300);
    QByteArray reply;
    SInt32 status = 0;
    FLICKRSUPPORT_SENDGETREQUEST(flickrEndpoint("web")->url(QStringLiteral("/services/auth/")), reply, status);
    CFPreferencesSetAppValue(QStringLiteral("network"), QVariant());
    EXPECT_TRUE(reply.isNull());
    ASSERT_EQ(testsupport::alerts().shown.size(), 1);
    EXPECT_EQ(testsupport::alerts().shown[0].headline, QStringLiteral("Unable to connect to Flickr"));
    EXPECT_TRUE(testsupport::alerts().shown[0].message.endsWith(
        QStringLiteral(" (The server did not complete the transfer within 0 seconds.)")))
        << testsupport::alerts().shown[0].message.toStdString();
}

TEST_F(FlickrSupport, ARefusedCertificateIsNamedAfterTheSpecifiedText)
{
    testsupport::UntrustedTlsServer tls;
    if (!tls.ready())
        GTEST_SKIP() << "the openssl tool and TLS support are needed (scripts/install-deps)";
    set("webHost", QStringLiteral("127.0.0.1"));
    set("webPort", QString::number(tls.port()));
    QByteArray reply;
    SInt32 status = 0;
    FLICKRSUPPORT_SENDGETREQUEST(flickrEndpoint("web")->url(QStringLiteral("/services/auth/")), reply, status);
    EXPECT_TRUE(reply.isNull());
    ASSERT_EQ(testsupport::alerts().shown.size(), 1);
    const QString message = testsupport::alerts().shown[0].message;
    EXPECT_TRUE(message.startsWith(
        QStringLiteral("I was unable to connect to flickr. Please check your firewall and network settings. (")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("certificate"), Qt::CaseInsensitive)) << message.toStdString();
}
