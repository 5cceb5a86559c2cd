// The run's closing line: what ran, in words, with one and many told apart.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "demo_report.h"

namespace {

using tuffin::DemoReport;
using tuffin::FormatSummary;

// Compares complete sentences, so wording, plurals and rounding are all pinned; a change to the
// text in FormatSummary has to be made here as well.
TEST(DemoReportTest, TheClosingLineSaysWhatRanInWords) {
  struct Case {
    // Filled by position in the order of DemoReport's fields: frames, game seconds, spinner
    // updates, blinks, physics steps, scene changed, keeper survived. Reordering that struct would
    // shift these values.
    DemoReport report;
    std::string line;
  };
  // Besides the plain run, the rows cover every count at one, a lost keeper, a run with no frames,
  // and rounding: 0.0333 shows as 0.03 and 1.004 as "1 second". The row with no frames sets the
  // keeper flag although the scene never changed, to show that the flag is then ignored.
  const std::vector<Case> cases{
      {{600, 10.0, 1800, 19, 500, true, true},
       "tuffin: ran 600 frames, 10 seconds of game time with 500 physics steps: the spinners "
       "turned 1800 times, the lamp blinked 19 times, and the frame keeper lived on through the "
       "change of scene"},
      {{1, 1.0, 1, 1, 1, true, true},
       "tuffin: ran 1 frame, 1 second of game time with 1 physics step: the spinners turned 1 "
       "time, the lamp blinked 1 time, and the frame keeper lived on through the change of scene"},
      {{30, 0.5, 45, 0, 25, true, false},
       "tuffin: ran 30 frames, 0.5 seconds of game time with 25 physics steps: the spinners turned "
       "45 times, the lamp blinked 0 times, and the frame keeper was lost in the change of scene"},
      {{0, 0.0, 0, 0, 0, false, true},
       "tuffin: ran 0 frames, 0 seconds of game time with 0 physics steps: the spinners turned 0 "
       "times, the lamp blinked 0 times, and the run ended before the scene changed"},
      {{2, 0.0333, 6, 0, 2, true, true},
       "tuffin: ran 2 frames, 0.03 seconds of game time with 2 physics steps: the spinners turned "
       "6 times, the lamp blinked 0 times, and the frame keeper lived on through the change of "
       "scene"},
      {{61, 1.004, 183, 2, 50, true, true},
       "tuffin: ran 61 frames, 1 second of game time with 50 physics steps: the spinners turned "
       "183 times, the lamp blinked 2 times, and the frame keeper lived on through the change of "
       "scene"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatSummary(c.report), c.line);
  }
}

}  // namespace
