/*
 * Turns a desktop entry file and a list of items into a program with its arguments, without
 * starting it. The Exec value has its string escapes undone, is split into words by its quoting,
 * and only then has its field codes replaced, so a path with spaces stays one argument. A step
 * that fails makes the whole result absent. A separate lookup finds an entry file from an
 * identifier.
 */
#include "platform/services/DesktopEntry.h"

#include <QFile>
#include <QStandardPaths>
#include <QTextStream>

namespace {

struct Entry {
    QString type;
    QString name;
    QString exec;
};

// Only the [Desktop Entry] group, unlocalised keys.
std::optional<Entry> readEntry(const QString& file)
{
    QFile in(file);
    // Anything above 1 MiB is turned away before a line is read.
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text) || in.size() > 1024 * 1024)
        return std::nullopt;
    QTextStream stream(&in);
    Entry entry;
    bool inGroup = false;
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        // The first equals sign divides the line, so a value may hold more of them: "Exec=env A=b"
        // gives "env A=b".
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!inGroup || line.startsWith(QLatin1Char('#')) || eq < 0)
            continue;
        // Keys are compared whole, so "Name[de]" does not match "Name". When a key is repeated,
        // its last value stays.
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("Type"))
            entry.type = value;
        else if (key == QLatin1String("Name"))
            entry.name = value;
        else if (key == QLatin1String("Exec"))
            entry.exec = value;
    }
    return entry;
}

// The string-value escapes (\s, \n, \t, \r, \\) come first, then the Exec
// quoting: double quotes, with \" \` \$ \\ inside them.
QString unescapeValue(const QString& value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != QLatin1Char('\\') || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        // An escape not listed here keeps its backslash, so that \" and \$ reach splitExec as they
        // were written. A backslash ending the value is kept too.
        const QChar next = value[++i];
        if (next == QLatin1Char('s'))
            out += QLatin1Char(' ');
        else if (next == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (next == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else if (next == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else if (next == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        else
            out += QLatin1Char('\\') + next;
    }
    return out;
}

// Quotes may open in mid-word and join what touches them: a "b c"d gives the two words a and b cd.
// A quote left open makes the result absent.
std::optional<QStringList> splitExec(const QString& exec)
{
    QStringList words;
    QString word;
    bool quoted = false;
    // Kept apart from the word's text so that "" yields an empty argument while a run of spaces
    // yields none.
    bool inWord = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == QLatin1Char('"'))
                quoted = false;
            else if (c == QLatin1Char('\\') && i + 1 < exec.size())
                word += exec[++i];
            else
                word += c;
        } else if (c == QLatin1Char('"')) {
            quoted = inWord = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inWord)
        words << word;
    return words;
}

// An item that is not a local file stays a URL even where a path is asked for.
QString asArgument(const QUrl& url, bool asUrl)
{
    return url.isLocalFile() && !asUrl ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
}

} // namespace

std::optional<QStringList> DesktopEntryCommand(const QString& entryFile, const QList<QUrl>& items)
{
    const auto entry = readEntry(entryFile);
    if (!entry || entry->type != QLatin1String("Application") || entry->exec.isEmpty())
        return std::nullopt;
    const auto words = splitExec(unescapeValue(entry->exec));
    if (!words || words->isEmpty())
        return std::nullopt;
    QStringList command;
    bool placedItems = false;
    for (const QString& word : *words) {
        // As a word of its own the code becomes one argument per item, and vanishes when there are
        // no items.
        if (word == QLatin1String("%F") || word == QLatin1String("%U")) {
            for (const QUrl& item : items)
                command << asArgument(item, word == QLatin1String("%U"));
            placedItems = true;
            continue;
        }
        QString out;
        // Replacements go into a separate string that is not scanned again, so a percent sign in a
        // file's path is not taken for a code. A lone percent sign at the end of a word stays.
        for (qsizetype i = 0; i < word.size(); ++i) {
            if (word[i] != QLatin1Char('%') || i + 1 == word.size()) {
                out += word[i];
                continue;
            }
            const QChar code = word[++i];
            if (code == QLatin1Char('%'))
                out += QLatin1Char('%');
            else if (code == QLatin1Char('f') || code == QLatin1Char('u')) {
                if (!items.isEmpty())
                    out += asArgument(items.first(), code == QLatin1Char('u'));
                placedItems = true;
            } else if (code == QLatin1Char('c'))
                out += entry->name;
            else if (code == QLatin1Char('k'))
                out += entryFile;
        }
        // A word emptied by its codes, such as %f without items, is dropped, while one written as
        // "" is passed on as an empty argument.
        if (!out.isEmpty() || word.isEmpty())
            command << out;
    }
    if (!placedItems)
        for (const QUrl& item : items)
            command << asArgument(item, false);
    // An Exec line of %f alone, with no items, leaves nothing to run.
    if (command.isEmpty() || command.first().isEmpty())
        return std::nullopt;
    return command;
}

QString DesktopEntryLocate(const QString& identifier)
{
    // With a slash the identifier could lead to a path other than a file directly in an
    // applications folder.
    if (identifier.isEmpty() || identifier.contains(QLatin1Char('/')))
        return {};
    return QStandardPaths::locate(QStandardPaths::ApplicationsLocation, identifier + QLatin1String(".desktop"));
}
