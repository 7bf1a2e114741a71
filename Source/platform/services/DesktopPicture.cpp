#include "platform/services/DesktopPicture.h"

#include "platform/services/Launcher.h"
#include "platform/services/SessionBus.h"

#include <QFileInfo>
#include <QUrl>

#include <chrono>
#include <optional>
#include <utility>

namespace {

constexpr std::chrono::milliseconds kBusDeadline{3000};

// A character GLib prints as an escape.
QString escaped(char32_t c)
{
    constexpr std::pair<char32_t, char> kShort[] = {{U'\a', 'a'}, {U'\b', 'b'}, {U'\f', 'f'}, {U'\n', 'n'},
                                                    {U'\r', 'r'}, {U'\t', 't'}, {U'\v', 'v'}};
    for (const auto& [character, letter] : kShort) {
        if (c == character)
            return QStringLiteral("\\") + QLatin1Char(letter);
    }
    return c < 0x10000 ? QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'))
                       : QStringLiteral("\\U%1").arg(uint(c), 8, 16, QLatin1Char('0'));
}

// A GVariant text literal as gsettings prints it, so that what it reads back
// can be compared with what was set: quoted with ' unless the text holds one,
// the quote and backslashes escaped, and what cannot be printed as escapes.
QString gvariantString(const QString& text)
{
    const char32_t quote = text.contains(QLatin1Char('\'')) ? U'"' : U'\'';
    QString literal = QChar(quote);
    for (const char32_t c : text.toUcs4()) {
        if (c == quote || c == U'\\')
            literal += QLatin1Char('\\');
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_NotAssigned: literal += escaped(c); break;
        default: literal += QString::fromUcs4(&c, 1);
        }
    }
    return literal + QChar(quote);
}

// The tool's own status is not enough: gsettings, for one, exits with 0 after
// a write its settings service never got.
bool readsBack(const QString& program, const QStringList& arguments, const QString& expected)
{
    const std::optional<QByteArray> output = Launcher::current().programOutput(program, arguments);
    return output && QString::fromUtf8(output->endsWith('\n') ? output->chopped(1) : *output) == expected;
}

bool gsettingsSet(const char* schema, const char* key, const QString& value)
{
    return Launcher::current().runProgram(QStringLiteral("gsettings"), {QStringLiteral("set"), QLatin1String(schema),
                                                                        QLatin1String(key), gvariantString(value)});
}

bool gsettingsSetAndRead(const char* schema, const char* key, const QString& value)
{
    return gsettingsSet(schema, key, value)
           && readsBack(QStringLiteral("gsettings"), {QStringLiteral("get"), QLatin1String(schema), QLatin1String(key)},
                        gvariantString(value));
}

QString fileUri(const QString& path) { return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded); }

bool setGnome(const QString& path)
{
    if (!gsettingsSetAndRead("org.gnome.desktop.background", "picture-uri", fileUri(path)))
        return false;
    // Only GNOME 42 and later have the dark picture; without it the one picture is all.
    gsettingsSet("org.gnome.desktop.background", "picture-uri-dark", fileUri(path));
    return true;
}

bool setCinnamon(const QString& path)
{
    return gsettingsSetAndRead("org.cinnamon.desktop.background", "picture-uri", fileUri(path));
}

bool setMate(const QString& path) { return gsettingsSetAndRead("org.mate.background", "picture-filename", path); }

bool setPlasma(const QString& path)
{
    return Launcher::current().runProgram(QStringLiteral("plasma-apply-wallpaperimage"), {path});
}

// Xfce keeps one picture per monitor and workspace, each under a property
// ending in "/last-image".
bool setXfce(const QString& path)
{
    const QString program = QStringLiteral("xfconf-query");
    const QStringList channel{QStringLiteral("--channel"), QStringLiteral("xfce4-desktop")};
    const auto listing = Launcher::current().programOutput(program, channel + QStringList{QStringLiteral("--list")});
    if (!listing)
        return false;
    bool any = false;
    for (const QByteArray& line : listing->split('\n')) {
        const QString property = QString::fromUtf8(line.trimmed());
        if (!property.endsWith(QLatin1String("/last-image")))
            continue;
        const QStringList where = channel + QStringList{QStringLiteral("--property"), property};
        if (!Launcher::current().runProgram(program, where + QStringList{QStringLiteral("--set"), path})
            || !readsBack(program, where, path))
            return false;
        any = true;
    }
    return any;
}

struct Fallback {
    const char* desktop;
    bool (*set)(const QString& path);
};

constexpr Fallback kFallbacks[] = {
    {"GNOME", setGnome},    {"Unity", setGnome},         {"Budgie", setGnome},
    {"Pantheon", setGnome}, {"X-Cinnamon", setCinnamon}, {"Cinnamon", setCinnamon},
    {"MATE", setMate},      {"KDE", setPlasma},          {"XFCE", setXfce},
};

bool setWithDesktopTool(const QString& path)
{
    const QStringList desktops =
        qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& desktop : desktops) {
        for (const Fallback& fallback : kFallbacks) {
            if (desktop.compare(QLatin1String(fallback.desktop), Qt::CaseInsensitive) == 0 && fallback.set(path))
                return true;
        }
    }
    return false;
}

} // namespace

WallpaperPortal::Answer SetDesktopPicture(const QString& path)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile())
        return WallpaperPortal::Answer::Failed;
    // Every way below goes through the session bus, on which a silent one
    // would hold the desktop's tools for good.
    if (!sessionBusAnswers(kBusDeadline))
        return WallpaperPortal::Answer::Failed;
    // An absolute path can never be taken for an option by the tools.
    const QString absolute = file.absoluteFilePath();
    const auto answer = WallpaperPortal::current().setWallpaperFile(absolute);
    if (answer != WallpaperPortal::Answer::Failed)
        return answer;
    return setWithDesktopTool(absolute) ? WallpaperPortal::Answer::Done : WallpaperPortal::Answer::Failed;
}
