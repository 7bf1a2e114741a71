#include "platform/services/DesktopPicture.h"

#include "platform/services/Launcher.h"

#include <QFileInfo>
#include <QUrl>

namespace {

// A GVariant text literal: gsettings then takes the value as one string, whatever it holds.
QString gvariantString(const QString& text)
{
    QString literal = QStringLiteral("'");
    for (const QChar ch : text) {
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('\''))
            literal += QLatin1Char('\\') + QString(ch);
        else if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            literal += QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'));
        else
            literal += ch;
    }
    return literal + QLatin1Char('\'');
}

bool gsettingsSet(const char* schema, const char* key, const QString& value)
{
    return Launcher::current().runProgram(QStringLiteral("gsettings"), {QStringLiteral("set"), QLatin1String(schema),
                                                                        QLatin1String(key), gvariantString(value)});
}

QString fileUri(const QString& path) { return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded); }

bool setGnome(const QString& path)
{
    if (!gsettingsSet("org.gnome.desktop.background", "picture-uri", fileUri(path)))
        return false;
    // Only GNOME 42 and later have the dark picture; without it the one picture is all.
    gsettingsSet("org.gnome.desktop.background", "picture-uri-dark", fileUri(path));
    return true;
}

bool setCinnamon(const QString& path)
{
    return gsettingsSet("org.cinnamon.desktop.background", "picture-uri", fileUri(path));
}

bool setMate(const QString& path) { return gsettingsSet("org.mate.background", "picture-filename", path); }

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
        if (!Launcher::current().runProgram(
                program, channel + QStringList{QStringLiteral("--property"), property, QStringLiteral("--set"), path}))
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
    // An absolute path can never be taken for an option by the tools.
    const QString absolute = file.absoluteFilePath();
    const auto answer = WallpaperPortal::current().setWallpaperFile(absolute);
    if (answer != WallpaperPortal::Answer::Failed)
        return answer;
    return setWithDesktopTool(absolute) ? WallpaperPortal::Answer::Done : WallpaperPortal::Answer::Failed;
}
