/*
 * Walks the arguments once from left to right into a CommandLine and stops at the first one that
 * does not fit, handing back a reason instead of a result. An option with a value takes the next
 * element whatever it looks like, so a value may itself begin with dashes. Apart from the frame
 * count no value is checked here: folders, files and scene names are passed on as typed.
 */
#include "command_line.h"

#include <charconv>
#include <string_view>

namespace tuffin {

namespace {

std::optional<int> ParseFrameCount(std::string_view text) {
  int value = 0;
  // from_chars accepts no leading space or plus sign and flags a number too large for int. It
  // stops at the first character that is no digit, so the end check is what rejects "12x", of
  // which 12 was read.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<CommandLine> ParseCommandLine(std::span<const char* const> args, std::string& error) {
  CommandLine result;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // An option in last place without its value fails its own branch and ends up in the final
    // else, which is why that message also says "incomplete".
    const bool hasValue = i + 1 < args.size();
    if (arg == "--help" || arg == "-h") {
      result.help = true;
    } else if (arg == "--frames" && hasValue) {
      // Stepping `i` here skips the value, so the loop goes on with the next option.
      const auto frames = ParseFrameCount(args[++i]);
      if (!frames) {
        error = "--frames needs a whole number of frames, 0 or more";
        return std::nullopt;
      }
      result.frames = *frames;
    } else if (arg == "--data-root" && hasValue) {
      result.dataRoot = args[++i];
    } else if (arg == "--screenshot" && hasValue) {
      result.screenshot = args[++i];
    } else if (arg == "--content" && hasValue) {
      result.content = args[++i];
    } else if (arg == "--start-scene" && hasValue) {
      result.startScene = args[++i];
    } else if (arg == "--sound") {
      result.sound = true;
    } else if (arg == "--window") {
      result.window = true;
    } else {
      error = "unknown or incomplete argument '" + std::string(arg) + "'";
      return std::nullopt;
    }
  }
  return result;
}

std::string Usage() {
  return "usage: tuffin [--frames N] [--data-root DIR] [--screenshot FILE] [--sound] [--window]\n"
         "              [--content DIR] [--start-scene SCENE] [--help]\n"
         "  --frames N        run N frames, then stop (default 600; with --window, until closed)\n"
         "  --data-root DIR   where saves and preferences are kept\n"
         "  --screenshot FILE write the last frame to FILE as PNG\n"
         "  --sound           play sound on the sound device, in real time\n"
         "  --window          show the game in a window, with sound, in real time; closing it\n"
         "                    ends the run\n"
         "  --content DIR     play the content in DIR (default: the game's own content)\n"
         "  --start-scene SCENE\n"
         "                    play from SCENE (a scene file's path in the content folder), as a\n"
         "                    development start\n"
         "  --help            show this text\n";
}

}  // namespace tuffin
