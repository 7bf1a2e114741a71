/*
 * Writes a small desktop entry to a sandbox, expands its Exec line for two files and compares the
 * resulting argument list. Entries that give no usable command must yield no value instead of a
 * partial list.
 */
#include "platform/services/DesktopEntry.h"

#include "support/testutils.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Truncates and rewrites the same file, so each call replaces the entry before. The action group
// at the end has an Exec of its own, which must not win over the main one.
QString entryWith(const testsupport::Sandbox& box, const QString& exec,
                  const QString& type = QStringLiteral("Application"))
{
    const QString path = box.file(QStringLiteral("viewer.desktop"));
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write("[Desktop Entry]\nType=" + type.toUtf8() + "\nName=Viewer\nExec=" + exec.toUtf8()
            + "\n[Desktop Action new]\nExec=wrong %f\n");
    return path;
}

} // namespace

TEST(DesktopEntry, ExpandsTheExecLine)
{
    testsupport::Sandbox box;
    const QList<QUrl> files{QUrl::fromLocalFile(QStringLiteral("/p/a b.png")),
                            QUrl::fromLocalFile(QStringLiteral("/p/c.png"))};
    // %f takes the first file, %F and %U all of them, and a line without a file code gets the
    // files appended. In the quoted case the file holds four backslashes: string unescaping leaves
    // two, unquoting one.
    struct Case {
        const char* exec;
        QStringList expected;
    } cases[] = {
        {"viewer %f", {"viewer", "/p/a b.png"}},
        {"viewer %F", {"viewer", "/p/a b.png", "/p/c.png"}},
        {"viewer --x %U", {"viewer", "--x", "file:///p/a%20b.png", "file:///p/c.png"}},
        {"viewer", {"viewer", "/p/a b.png", "/p/c.png"}},
        {"viewer %i --title=%c 100%% %f", {"viewer", "--title=Viewer", "100%", "/p/a b.png"}},
        {"\"/opt/my viewer/bin\" \"quoted \\\\\\\\ \\\"arg\\\"\" %f",
         {"/opt/my viewer/bin", "quoted \\ \"arg\"", "/p/a b.png"}},
        {"sh -c \"rm -rf $HOME\" %f", {"sh", "-c", "rm -rf $HOME", "/p/a b.png"}}, // no shell ever sees it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exec);
        const auto command = DesktopEntryCommand(entryWith(box, QString::fromUtf8(c.exec)), files);
        ASSERT_TRUE(command.has_value());
        EXPECT_EQ(*command, c.expected);
    }
    // An unclosed quote, an empty Exec, a type other than Application and a missing file each give
    // no command.
    EXPECT_FALSE(DesktopEntryCommand(entryWith(box, QStringLiteral("viewer \"open")), files).has_value());
    EXPECT_FALSE(DesktopEntryCommand(entryWith(box, QString()), files).has_value());
    EXPECT_FALSE(
        DesktopEntryCommand(entryWith(box, QStringLiteral("viewer"), QStringLiteral("Link")), files).has_value());
    EXPECT_FALSE(DesktopEntryCommand(box.file(QStringLiteral("missing.desktop")), files).has_value());
}
