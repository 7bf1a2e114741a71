/*
 * Checks date texts, system information and the application icon lookup against fixed
 * expectations. The date tests replace the process-wide clock behind the "current" functions with
 * one that returns a chosen time, so their results do not depend on the day of the run; the
 * fixture takes the replacement away after each test. The icon tests do the same with Qt's global
 * theme settings: they are saved, pointed at a small theme written to disk, and put back. Tests
 * that change such global state therefore have to go through their fixture.
 */
#include "toolkit/commonprocs.h"

#include "support/testutils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// Noon local time on the day, so that the date is the same in the system time zone.
CFAbsoluteTime localNoon(int year, int month, int day)
{
    return CFAbsoluteTimeFromQDateTime(QDateTime(QDate(year, month, day), QTime(12, 0), Qt::LocalTime));
}

// Installing nullptr in TearDown ends the replacement even when a test stops early, so a fixed day
// cannot leak into later tests of the same process.
class CurrentDate : public ::testing::Test {
protected:
    void TearDown() override { CFAbsoluteTimeInstallClock(nullptr); }
    void setToday(int year, int month, int day)
    {
        const CFAbsoluteTime t = localNoon(year, month, day);
        // The time is captured by value because the clock is called long after setToday has
        // returned and its local is gone.
        CFAbsoluteTimeInstallClock([t] { return t; });
    }
};

} // namespace

TEST(DateNames, MonthsAndWeekdaysWithTheirOutOfRangeTexts)
{
    const char* months[] = {"(say what?)", "January", "February",  "March",   "April",    "May",      "June",
                            "July",        "August",  "September", "October", "November", "December", "(say what?)"};
    // The 14 entries are indexed by the month number itself, so 0 and 13 land on the out-of-range
    // text at either end and 1 to 12 on the names.
    for (SInt16 m = 0; m <= 13; ++m)
        EXPECT_EQ(COMMONPROCS_NUM2MONTH(m).str(), months[m]) << m;
    // A negative number cannot index the table, so it is checked apart.
    EXPECT_EQ(COMMONPROCS_NUM2MONTH(-1).str(), "(say what?)");
    const char* days[] = {"no day of the week", "Monday", "Tuesday",           "Wednesday", "Thursday", "Friday",
                          "Saturday",           "Sunday", "no day of the week"};
    // Weekdays count from Monday as 1 to Sunday as 7; 0 and 8 are the nearest values outside.
    for (SInt16 d = 0; d <= 8; ++d)
        EXPECT_EQ(COMMONPROCS_NUM2WEEKDAY(d).str(), days[d]) << d;
}

TEST_F(CurrentDate, PartsAtFixedDays)
{
    // Members ending in 0 hold the zero-padded text that the functions give for true, the others
    // the plain text for false. Padding is to two digits, but to three for the day of the year.
    struct Case {
        int year, month, day;
        const char *yearText, *shortYear, *monthName, *month0, *monthText, *day0, *dayText, *weekday, *week0, *week,
            *dayOfYear0, *dayOfYear;
    };
    // The short year of 2000 and of 2100 is "100", not "00". The leap years move the day of the
    // year: 8 April 2024 is 31 + 29 + 31 + 8 = 99, padded to "099", while 2100 has no 29 February
    // and ends on day 365.
    const Case cases[] = {
        {2011, 1, 5, "2011", "11", "January", "01", "1", "05", "5", "Wednesday", "01", "1", "005", "5"},
        {2011, 10, 23, "2011", "11", "October", "10", "10", "23", "23", "Sunday", "42", "42", "296", "296"},
        {2100, 12, 31, "2100", "100", "December", "12", "12", "31", "31", "Friday", "52", "52", "365", "365"},
        // The first of January 2010 lies in the last ISO week of 2009.
        {2010, 1, 1, "2010", "10", "January", "01", "1", "01", "1", "Friday", "53", "53", "001", "1"},
        {2024, 4, 8, "2024", "24", "April", "04", "4", "08", "8", "Monday", "15", "15", "099", "99"},
        {2000, 2, 29, "2000", "100", "February", "02", "2", "29", "29", "Tuesday", "09", "9", "060", "60"},
    };
    for (const Case& c : cases) {
        setToday(c.year, c.month, c.day);
        // Adds the date to failure messages, since the expectations below do not name the case
        // they belong to.
        SCOPED_TRACE(QDate(c.year, c.month, c.day).toString(Qt::ISODate).toStdString());
        EXPECT_EQ(COMMONPROCS_CREATECURRENTYEAR(), c.yearText);
        EXPECT_EQ(COMMONPROCS_CREATECURRENTSHORTYEAR(), c.shortYear);
        EXPECT_EQ(COMMONPROCS_CREATECURRENTMONTH(), c.monthName);
        EXPECT_EQ(COMMONPROCS_CREATECURRENTSHORTMONTH(true), c.month0);
        EXPECT_EQ(COMMONPROCS_CREATECURRENTSHORTMONTH(false), c.monthText);
        EXPECT_EQ(COMMONPROCS_CREATECURRENTSHORTDAY(true), c.day0);
        EXPECT_EQ(COMMONPROCS_CREATECURRENTSHORTDAY(false), c.dayText);
        EXPECT_EQ(COMMONPROCS_CREATECURRENTWEEKDAY(), c.weekday);
        EXPECT_EQ(COMMONPROCS_CREATECURRENTWEEKOFYEAR(true), c.week0);
        EXPECT_EQ(COMMONPROCS_CREATECURRENTWEEKOFYEAR(false), c.week);
        EXPECT_EQ(COMMONPROCS_CREATECURRENTDAYOFYEAR(true), c.dayOfYear0);
        EXPECT_EQ(COMMONPROCS_CREATECURRENTDAYOFYEAR(false), c.dayOfYear);
    }
}

TEST_F(CurrentDate, FormattedDatesFollowTheClock)
{
    const CFAbsoluteTime t = CFAbsoluteTimeFromQDateTime(QDateTime(QDate(2011, 1, 5), QTime(14, 7, 9), Qt::LocalTime));
    CFAbsoluteTimeInstallClock([t] { return t; });
    const std::string longText = COMMONPROCS_GETDATEASSTRING(t).str();
    const std::string shortText = COMMONPROCS_GETSHORTDATEASSTRING(t).str();
    // rfind with position 0 can match only at the start, so this is a prefix test. The prefix is
    // 24 characters long with its last space, hence the size check that follows; the zone text
    // itself depends on the machine and is not compared.
    EXPECT_EQ(longText.rfind("2011 January 5 14:07:09 ", 0), 0u) << longText;
    EXPECT_GT(longText.size(), 24u) << "the time zone follows";
    EXPECT_EQ(shortText, "2011-01-05 14:07");
    // With the clock fixed at t, the "current" variants must give the same text as formatting t
    // directly.
    EXPECT_EQ(COMMONPROCS_GETCURRENTDATEASSTRING().str(), longText);
    EXPECT_EQ(COMMONPROCS_GETCURRENTSHORTDATEASSTRING().str(), shortText);
    EXPECT_EQ(COMMONPROCS_GETCURRENTTIMEASSTRING().str(), "14:07");
}

TEST(SystemInformation, UserAndMachineNames)
{
    EXPECT_FALSE(COMMONPROCS_GETUSERNAME().str().empty());
    EXPECT_FALSE(COMMONPROCS_GETMACHINENAME().str().empty());
}

TEST(SystemInformation, TheBuildTreeIsNoBundle)
{
    EXPECT_FALSE(COMMONPROCS_AMIBUNDLED());
    FSRef location;
    // Outside a bundle, the location of the current process is the executable file itself.
    ASSERT_EQ(GetProcessBundleLocation({0, kCurrentProcess}, &location), noErr);
    EXPECT_EQ(location.path, QCoreApplication::applicationFilePath());
}

namespace {

// An icon theme in a temporary folder, the previous theme restored afterwards.
class IconTheme : public ::testing::Test {
protected:
    // The old settings are read before anything can fail: a failed ASSERT leaves SetUp early, but
    // TearDown still runs and writes these values back.
    void SetUp() override
    {
        searchPaths_ = QIcon::themeSearchPaths();
        themeName_ = QIcon::themeName();
        QDir(sandbox_.path()).mkpath(QStringLiteral("testtheme/16x16/apps"));
        QFile index(sandbox_.path() + QStringLiteral("/testtheme/index.theme"));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        // The index declares a single folder for icons of exactly 16 pixels, which is why addIcon
        // draws 16 by 16 images and saves them there.
        index.write("[Icon Theme]\nName=testtheme\nDirectories=16x16/apps\n\n[16x16/apps]\nSize=16\nType=Fixed\n");
        // Closing flushes the index to disk before Qt is told to use the theme.
        index.close();
        QIcon::setThemeSearchPaths({sandbox_.path()});
        QIcon::setThemeName(QStringLiteral("testtheme"));
    }
    void TearDown() override
    {
        QIcon::setThemeSearchPaths(searchPaths_);
        QIcon::setThemeName(themeName_);
    }
    // The ASSERT in here ends only this helper, not the calling test, which goes on with the
    // failure recorded.
    void addIcon(const QString& name)
    {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(
            image.save(sandbox_.path() + QStringLiteral("/testtheme/16x16/apps/") + name + QStringLiteral(".png")));
        // The theme is read again when its name is set.
        QIcon::setThemeName(QStringLiteral("testtheme"));
    }
    testsupport::Sandbox sandbox_;

private:
    QStringList searchPaths_;
    QString themeName_;
};

} // namespace

TEST_F(IconTheme, TheApplicationIconComesFromTheThemeOrIsNone)
{
    // The icon starts out filled, so that finding it null after the failed call proves that the
    // function cleared it.
    IconRef icon{QPixmap(4, 4)};
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(COMMONPROCS_GETAPPLICATIONICONREF({0, kCurrentProcess}, icon), noSuchIconErr);
    EXPECT_TRUE(icon.isNull());

    addIcon(QStringLiteral("com.qor.lumavista"));
    EXPECT_EQ(COMMONPROCS_GETAPPLICATIONICONREF({0, kCurrentProcess}, icon), noErr);
    EXPECT_FALSE(icon.isNull());

    // The theme now has the icon, so this failure can come only from the unknown process number.
    // It has its own error code, and the icon from the call before is cleared again.
    EXPECT_EQ(COMMONPROCS_GETAPPLICATIONICONREF({0, 77}, icon), procNotFound);
    EXPECT_TRUE(icon.isNull());
}
