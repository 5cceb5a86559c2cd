/*
 * Turns the counters of a demo run into one sentence, with singular or plural chosen for each
 * count and one of three endings.
 */
#include "demo_report.h"

#include <cstdio>

namespace tuffin {

namespace {

std::string Count(long count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Game time to a hundredth of a second, without trailing zeros: "10 seconds", "0.5 seconds".
std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", seconds);
  // The two decimals guarantee a point, which stops the stripping before it reaches the whole
  // part: "10.00" becomes "10." and then "10".
  std::string shown = text;
  while (shown.back() == '0') shown.pop_back();
  if (shown.back() == '.') shown.pop_back();
  // The shown text decides, not the number, so 1.004 reads "1 second".
  return shown + (shown == "1" ? " second" : " seconds");
}

}  // namespace

std::string FormatSummary(const DemoReport& report) {
  std::string line = "tuffin: ran " + Count(report.frames, "frame", "frames") + ", " +
                     Seconds(report.gameSeconds) + " of game time with " +
                     Count(report.fixedSteps, "physics step", "physics steps") + ": the spinners " +
                     "turned " + Count(report.spinnerUpdates, "time", "times") + ", the lamp " +
                     "blinked " + Count(report.blinks, "time", "times");
  // Tested first because whether the keeper survived means nothing without a scene change.
  if (!report.sceneChanged) return line + ", and the run ended before the scene changed";
  return line + (report.keeperSurvivedUnload
                     ? ", and the frame keeper lived on through the change of scene"
                     : ", and the frame keeper was lost in the change of scene");
}

}  // namespace tuffin
