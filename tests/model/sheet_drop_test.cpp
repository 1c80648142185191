/*
 * Checks drop handling: which file names count as sheets, and, for a set of dropped paths plus
 * other items, which path opens and what message is shown.
 */
#include "model/sheet_drop.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

// The extension is compared without regard to case and must be the last suffix after a non-empty
// stem. "/a/.png", "/a/png" and "sheet.png.zip" are refused, as is webp, which is not among the
// accepted types.
TEST(SheetDrop, SheetFileNamesByExtensionInAnyCase) {
    for (const char* name :
         {"/a/walk.png", "C:\\x\\Run.JPG", "b.jpeg", "c.Gif", "d.bmp", "e.json"}) {
        EXPECT_TRUE(isSheetFileName(QString::fromLatin1(name))) << name;
    }
    for (const char* name : {"/a/notes.txt", "/a/png", "/a/.png", "sheet.png.zip", "x.webp"}) {
        EXPECT_FALSE(isSheetFileName(QString::fromLatin1(name))) << name;
    }
}

// others counts dropped items that are not paths and adds to the item count, so one path plus one
// other reads "2 items". The first sheet-like path opens even if a non-sheet comes before it. A
// single item gives an empty message, and no sheet-like path gives nullopt with the fixed refusal
// text.
TEST(SheetDrop, DecidesWhatOpensAndWhatIsSaid) {
    struct Case {
        QStringList paths;
        int others;
        std::optional<QString> opened;
        QString message;
    };
    const Case cases[] = {
        {{"/s/walk.png"}, 0, "/s/walk.png", ""},
        {{"/s/walk.png", "/s/run.png", "/s/jump.png"},
         0,
         "/s/walk.png",
         "3 items dropped: opened walk.png only"},
        {{"/s/notes.txt", "/s/run.jpg"}, 0, "/s/run.jpg", "2 items dropped: opened run.jpg only"},
        {{"/s/walk.png"}, 1, "/s/walk.png", "2 items dropped: opened walk.png only"},
        {{"/s/notes.txt"},
         0,
         std::nullopt,
         "Only PNG, JPEG, GIF or BMP images or atlas JSON files can be opened here"},
        {{},
         1,
         std::nullopt,
         "Only PNG, JPEG, GIF or BMP images or atlas JSON files can be opened here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paths.join(',').toStdString());
        const SheetDrop drop = decideSheetDrop(c.paths, c.others);
        EXPECT_EQ(drop.path, c.opened);
        EXPECT_EQ(drop.message, c.message);
    }
}

} // namespace
} // namespace tavrel
