/*
 * Builds a mailto link from a recipient, subject and body and gives it to the launcher to open in
 * a mail program. mailtoLink checks the recipient, escapes the other two and returns an empty QUrl
 * on refusal, which COMMONPROCS_SENDMAIL tests before launching. The link is held to 255 bytes, so
 * a long subject or body is cut short rather than refused. The recipients for bug reports and
 * feedback are read from the application's preferences.
 */
#include "toolkit/commonprocs.h"

#include "platform/foundation/CFPreferences.h"
#include "platform/services/Launcher.h"
#include "toolkit/CocoaGlue.h"

#include <QRegularExpression>

#include <string>

namespace {

constexpr std::size_t kMaxLinkBytes = 255;

Str255 recipientSetting(const char* key)
{
    return COMMONPROCS_CF2PSTRING(CFPreferencesCopyAppValue(QLatin1String(key)).toString());
}

// A plain addr-spec: nothing in it can open another field of the link.
bool looksLikeAddress(std::string_view recipient)
{
    static const QRegularExpression address(QStringLiteral(R"(^[A-Za-z0-9._+\-]+@[A-Za-z0-9\-]+(\.[A-Za-z0-9\-]+)+$)"));
    return address.match(QLatin1String(recipient.data(), static_cast<qsizetype>(recipient.size()))).hasMatch();
}

bool isUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
           || c == '_' || c == '~';
}

// One character's UTF-8 bytes, each outside the unreserved set as %XX.
std::string encodeCharacter(const QString& character)
{
    std::string encoded;
    for (const char byte : character.toUtf8()) {
        // Bytes from 0x80 on may be negative as char, and the shift below would then not give a
        // nibble from 0 to 15. The two bytes of "é" come out as %C3%A9.
        const auto c = static_cast<unsigned char>(byte);
        if (isUnreserved(c)) {
            encoded.push_back(static_cast<char>(c));
        } else {
            encoded.push_back('%');
            encoded.push_back(COMMONPROCS_NIB2CHAR(c >> 4));
            encoded.push_back(COMMONPROCS_NIB2CHAR(c & 0x0F));
        }
    }
    return encoded;
}

// Appends "?name=value" (or "&name=value" after a first field) with as many
// whole characters of the value as fit; nothing when not even one does.
void appendField(std::string& link, bool& hasField, const char* name, const Str255& value)
{
    std::string field = std::string(hasField ? "&" : "?") + name + "=";
    bool any = false;
    const QString text = value.toQString();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const std::string encoded = encodeCharacter(text.mid(i, 1));
        // A character's escapes go in together or not at all, so the cut cannot fall inside a %XX.
        // With 250 bytes used, the six of "é" would make 256 and end the field.
        if (link.size() + field.size() + encoded.size() > kMaxLinkBytes)
            break;
        field += encoded;
        any = true;
    }
    // The field is built apart from the link, so an empty value leaves no bare name behind and the
    // next field still begins with "?".
    if (!any)
        return;
    link += field;
    hasField = true;
}

} // namespace

Str255 bugReportRecipient() { return recipientSetting(kBugReportRecipientKey); }

Str255 feedbackRecipient() { return recipientSetting(kFeedbackRecipientKey); }

QUrl mailtoLink(const Str255& recipient, const Str255& subject, const Str255& body)
{
    std::string link = "mailto:" + recipient.str();
    // appendField limits only what it adds, so the length of the recipient part is tested here.
    if (!looksLikeAddress(recipient.view()) || link.size() > kMaxLinkBytes)
        return {};
    bool hasField = false;
    // The subject comes first and may use up the room; the body gets what is left.
    appendField(link, hasField, "subject", subject);
    appendField(link, hasField, "body", body);
    // The text is already percent-encoded, so it is parsed as such and not escaped a second time.
    return QUrl::fromEncoded(QByteArray::fromStdString(link), QUrl::StrictMode);
}

void COMMONPROCS_SENDMAIL(const Str255& recipient, const Str255& subject, const Str255& body)
{
    const QUrl link = mailtoLink(recipient, subject, body);
    if (!link.isValid())
        return;
    // The address is captured by value, so the handler does not depend on recipient still existing
    // when it runs.
    Launcher::current().openUrl(link, [address = recipient.toQString()](const LaunchFailure& failure) {
        // Passing both values to one arg call fills the places in a single pass, so a "%1" inside
        // the reason stays plain text.
        COCOAGLUE_CONOTIFYWITHHEADLINE(QStringLiteral("Unable to create mail message"),
                                       QStringLiteral("I was unable to open a new message to %1 in your mail program: "
                                                      "%2. Please install or choose a mail program, or write to %1 "
                                                      "yourself.")
                                           .arg(address, failure.reason));
    });
}

// Escapes blanks alone, so "a b&c" becomes "a%20b&c"; each blank grows to three bytes.
Str255 COMMONPROCS_BLANKPROCESSSTRING(const Str255& text)
{
    Str255 result;
    for (const char c : text.view())
        result += c == ' ' ? std::string_view("%20") : std::string_view(&c, 1);
    return result;
}
