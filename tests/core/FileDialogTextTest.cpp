#include "common/FileFilter.h"
#include "common/RecentFileLabels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

struct FilterCase {
    const char* filter;
    Strings expected;
};

class DialogNameFiltersTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(DialogNameFiltersTest, DescribesThePatternsTheDialogMatches) {
    const FilterCase& c = GetParam();
    EXPECT_EQ(DialogNameFilters(c.filter), c.expected) << "filter \"" << c.filter << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DialogNameFiltersTest,
    ::testing::Values(
        // The database dialogs: a leading space of the second description goes, and "*.*"
        // must match names without a dot too.
        FilterCase{"STB User Database files (*.UDB)|*.UDB| All files (*.*)|*.*||",
                   {"STB User Database files (*.UDB)", "All files (*)"}},
        // Two patterns: ';' in the description and "; " in the patterns become one space.
        FilterCase{"Tagged Image File Format (*.tif;*.tiff)|*.tif; *.tiff|Truevision Targa "
                   "(*.tga)|*.tga||",
                   {"Tagged Image File Format (*.tif *.tiff)", "Truevision Targa (*.tga)"}},
        FilterCase{"Neotion Image Files (*.bin)|*.bin||", {"Neotion Image Files (*.bin)"}},
        // The patterns of the second half win over what the description claims.
        FilterCase{"Text (*.doc)|*.txt||", {"Text (*.txt)"}},
        FilterCase{"Pictures|*.png;*.jpg||", {"Pictures (*.png *.jpg)"}},
        // A description without patterns matches every file.
        FilterCase{"Anything||", {"Anything (*)"}},
        FilterCase{"No terminator (*.a)|*.a", {"No terminator (*.a)"}},
        FilterCase{"Empty patterns (*.a)| |Next (*.b)|*.b||", {"Empty patterns (*)", "Next (*.b)"}},
        FilterCase{"", {}}, FilterCase{"||", {}},
        FilterCase{"First (*.a)|*.a||Never (*.b)|*.b||", {"First (*.a)"}}));

struct LabelCase {
    Strings paths;
    Strings expected;
};

class RecentFileLabelsTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(RecentFileLabelsTest, ShowsEnoughOfThePathToTellEntriesApart) {
    EXPECT_EQ(RecentFileLabels(GetParam().paths), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecentFileLabelsTest,
    ::testing::Values(
        LabelCase{{}, {}}, LabelCase{{"/home/t/a.UDB"}, {"a.UDB"}},
        LabelCase{{"/home/t/a.UDB", "/home/t/b.UDB"}, {"a.UDB", "b.UDB"}},
        LabelCase{{"/srv/box1/UserDatabase.UDB", "/srv/box2/UserDatabase.UDB", "/tmp/c.UDB"},
                  {"box1/UserDatabase.UDB", "box2/UserDatabase.UDB", "c.UDB"}},
        // Only the entries that share a name grow, each as far as it takes.
        LabelCase{{"/a/shop/x.UDB", "/b/shop/x.UDB", "/c/home/x.UDB"},
                  {"a/shop/x.UDB", "b/shop/x.UDB", "home/x.UDB"}},
        // Letter case tells names apart on this system.
        LabelCase{{"/a/X.UDB", "/b/x.UDB"}, {"X.UDB", "x.UDB"}},
        // A path that runs out of folders is shown whole.
        LabelCase{{"/x.UDB", "/d/x.UDB"}, {"/x.UDB", "d/x.UDB"}},
        LabelCase{{"x.UDB", "d/x.UDB"}, {"x.UDB", "d/x.UDB"}},
        LabelCase{{"C:\\box1\\x.UDB", "C:\\box2\\x.UDB"}, {"box1\\x.UDB", "box2\\x.UDB"}}));

} // namespace
