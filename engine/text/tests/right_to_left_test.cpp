#include "engine/text/right_to_left.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/text/utf8.h"

namespace engine {
namespace {

TEST(RightToLeft, HebrewIsReversedAndNumbersKeepTheirOrder) {
  // "shalom 123" written right to left: the word's letters come out reversed, the number not.
  EXPECT_EQ(FixRightToLeft("שלום 123"), "123 םולש");
  EXPECT_EQ(FixRightToLeft("שלום 123", {0, false}), "321 םולש");
  // Left-to-right words inside keep their own order; the paragraph still runs right to left.
  EXPECT_EQ(FixRightToLeft("אב cd גד"), "דג cd בא");
  // Brackets are mirrored, since they are drawn the other way round.
  EXPECT_EQ(FixRightToLeft("א(ב)"), "(ב)א");
  EXPECT_EQ(FixRightToLeft(""), "");
  EXPECT_EQ(FixRightToLeft("plain"), "plain");
}

TEST(RightToLeft, ArabicLettersTakeTheirJoinedForms) {
  // "salam": seen, lam-alef, meem. Seen opens the word (initial form), the lam-alef ligature
  // follows, meem stands alone after alef (isolated form); then the line is reversed.
  const std::u16string fixed = ToUtf16(FixRightToLeft("سلام"));
  ASSERT_EQ(fixed.size(), 3u);
  EXPECT_EQ(fixed[0], u'\uFEE1');  // meem, isolated
  EXPECT_EQ(fixed[1], u'\uFEFC');  // lam-alef, final form (joined to the seen)
  EXPECT_EQ(fixed[2], u'\uFEB3');  // seen, initial
}

TEST(RightToLeft, LongLinesAreBrokenAtSpacesBeforeReordering) {
  // Each line is reordered on its own, so the first words stay on the first line.
  EXPECT_EQ(FixRightToLeft("אב גד הו", {5, true}), "דג בא\nוה");
  EXPECT_EQ(FixRightToLeft("אבגדהו", {4, true}), "דגבא\nוה");  // a word longer than a line
  EXPECT_EQ(FixRightToLeft("אב\nגד"), "בא\nדג");               // breaks of the text stay
}

}  // namespace
}  // namespace engine
