#include "platform/services/DesktopPicture.h"

#include "platform/services/Launcher.h"
#include "platform/services/SessionBus.h"

#include <QFileInfo>
#include <QUrl>

#include <chrono>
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

using Answer = WallpaperPortal::Answer;

Answer answerOf(const ProgramRun& run)
{
    switch (run.end) {
    case ProgramRun::End::Succeeded: return Answer::Done;
    case ProgramRun::End::Failed: return Answer::Failed;
    case ProgramRun::End::NoAnswer: return Answer::NoAnswer;
    }
    return Answer::Failed;
}

ProgramRun run(const QString& program, const QStringList& arguments)
{
    return Launcher::current().runProgram(program, arguments);
}

// The next step only when the first was done.
template <class Next>
Answer then(Answer first, Next next)
{
    return first == Answer::Done ? next() : first;
}

// The tool's own status is not enough: gsettings, for one, exits with 0 after
// a write its settings service never got.
Answer readsBack(const QString& program, const QStringList& arguments, const QString& expected)
{
    const ProgramRun read = run(program, arguments);
    if (!read.succeeded())
        return answerOf(read);
    const QByteArray& output = read.output;
    return QString::fromUtf8(output.endsWith('\n') ? output.chopped(1) : output) == expected ? Answer::Done
                                                                                             : Answer::Failed;
}

Answer gsettingsSet(const char* schema, const char* key, const QString& value)
{
    return answerOf(run(QStringLiteral("gsettings"),
                        {QStringLiteral("set"), QLatin1String(schema), QLatin1String(key), gvariantString(value)}));
}

Answer gsettingsSetAndRead(const char* schema, const char* key, const QString& value)
{
    return then(gsettingsSet(schema, key, value), [&] {
        return readsBack(QStringLiteral("gsettings"),
                         {QStringLiteral("get"), QLatin1String(schema), QLatin1String(key)}, gvariantString(value));
    });
}

QString fileUri(const QString& path) { return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded); }

Answer setGnome(const QString& path)
{
    return then(gsettingsSetAndRead("org.gnome.desktop.background", "picture-uri", fileUri(path)), [&] {
        // Only GNOME 42 and later have the dark picture; without it the one picture is all.
        gsettingsSet("org.gnome.desktop.background", "picture-uri-dark", fileUri(path));
        return Answer::Done;
    });
}

Answer setCinnamon(const QString& path)
{
    return gsettingsSetAndRead("org.cinnamon.desktop.background", "picture-uri", fileUri(path));
}

Answer setMate(const QString& path) { return gsettingsSetAndRead("org.mate.background", "picture-filename", path); }

Answer setPlasma(const QString& path) { return answerOf(run(QStringLiteral("plasma-apply-wallpaperimage"), {path})); }

// Xfce keeps one picture per monitor and workspace, each under a property
// ending in "/last-image".
Answer setXfce(const QString& path)
{
    const QString program = QStringLiteral("xfconf-query");
    const QStringList channel{QStringLiteral("--channel"), QStringLiteral("xfce4-desktop")};
    const ProgramRun listing = run(program, channel + QStringList{QStringLiteral("--list")});
    if (!listing.succeeded())
        return answerOf(listing);
    Answer answer = Answer::Failed; // until one property is set
    for (const QByteArray& line : listing.output.split('\n')) {
        const QString property = QString::fromUtf8(line.trimmed());
        if (!property.endsWith(QLatin1String("/last-image")))
            continue;
        const QStringList where = channel + QStringList{QStringLiteral("--property"), property};
        answer = then(answerOf(run(program, where + QStringList{QStringLiteral("--set"), path})),
                      [&] { return readsBack(program, where, path); });
        if (answer != Answer::Done)
            return answer;
    }
    return answer;
}

struct Fallback {
    const char* desktop;
    Answer (*set)(const QString& path);
};

constexpr Fallback kFallbacks[] = {
    {"GNOME", setGnome},    {"Unity", setGnome},         {"Budgie", setGnome},
    {"Pantheon", setGnome}, {"X-Cinnamon", setCinnamon}, {"Cinnamon", setCinnamon},
    {"MATE", setMate},      {"KDE", setPlasma},          {"XFCE", setXfce},
};

// A tool that did not answer ends the search: the next would wait on the same
// desktop.
Answer setWithDesktopTool(const QString& path)
{
    const QStringList desktops =
        qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& desktop : desktops) {
        for (const Fallback& fallback : kFallbacks) {
            if (desktop.compare(QLatin1String(fallback.desktop), Qt::CaseInsensitive) != 0)
                continue;
            if (const Answer answer = fallback.set(path); answer != Answer::Failed)
                return answer;
        }
    }
    return Answer::Failed;
}

} // namespace

Answer SetDesktopPicture(const QString& path)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile())
        return Answer::Failed;
    // Every way below goes through the session bus, on which a silent one
    // would hold the desktop's tools for good.
    if (!sessionBusAnswers(kBusDeadline))
        return Answer::NoAnswer;
    // An absolute path can never be taken for an option by the tools.
    const QString absolute = file.absoluteFilePath();
    const auto answer = WallpaperPortal::current().setWallpaperFile(absolute);
    if (answer != Answer::Failed)
        return answer;
    return setWithDesktopTool(absolute);
}
