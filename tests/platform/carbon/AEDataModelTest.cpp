/*
 * Puts file items into an Apple event list as URLs and as file specifications, then reads them
 * back coerced to other types. List positions count from 1, and the status codes tell a bad
 * position from a coercion that cannot be made.
 */
#include "platform/carbon/AEDataModel.h"

#include "support/testutils.h"

#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

TEST(AEDataModel, FileItemsCoerceBetweenReferenceSpecificationAndURL)
{
    testsupport::Sandbox box;
    const QString path = box.file(QStringLiteral("a b\u00e9.png"));
    // Creates an empty file; the temporary QFile closes it at the end of the statement.
    QFile(path).open(QIODevice::WriteOnly);
    AEDescList list = AECreateList();
    // Items 1 and 2 name the same file in two forms, so both must yield the same path. The space
    // and the accent are percent-encoded in the URL and have to be decoded again.
    ASSERT_EQ(AEPutDesc(list, 1, AEDesc{typeFileURL, QUrl::fromLocalFile(path).toEncoded(), {}}), noErr);
    ASSERT_EQ(AEPutDesc(list, 2, AEDescFromFSSpec(FSSpec{box.path(), QStringLiteral("a b\u00e9.png")})), noErr);
    ASSERT_EQ(
        AEPutDesc(list, 3, AEDesc{typeFileURL, QUrl::fromLocalFile(box.file(QStringLiteral("gone"))).toEncoded(), {}}),
        noErr);
    // The next free position is 4, so 5 would leave a gap; it is refused and the count stays at 3.
    EXPECT_EQ(AEPutDesc(list, 5, AEDesc{}), errAEBadListItem);
    long count = 0;
    ASSERT_EQ(AECountItems(list, &count), noErr);
    EXPECT_EQ(count, 3);

    for (long i : {1L, 2L}) {
        AEDesc item;
        ASSERT_EQ(AEGetNthDesc(list, i, typeFSRef, &item), noErr);
        FSRef ref;
        ASSERT_EQ(AEDescGetFSRef(item, &ref), noErr);
        EXPECT_EQ(ref.path, path);
    }
    AEDesc item;
    EXPECT_EQ(AEGetNthDesc(list, 3, typeFSRef, &item), errAECoercionFail); // no such item
    ASSERT_EQ(AEGetNthDesc(list, 3, typeFSS, &item), noErr);               // a specification needs none
    FSSpec spec;
    ASSERT_EQ(AEDescGetFSSpec(item, &spec), noErr);
    EXPECT_EQ(spec.name, QStringLiteral("gone"));
    EXPECT_EQ(AEGetNthDesc(list, 4, typeFSRef, &item), errAEBadListItem);
}
