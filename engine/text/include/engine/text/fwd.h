/*
 * Forward declarations that let headers name text types by pointer or reference.
 */
#pragma once

namespace engine {

class FormatArg;
class FormatError;
class ITextTarget;
class RichText;
struct RichTextRun;
struct RichTextStyle;
struct RightToLeftOptions;
struct Utf8Decoded;

}  // namespace engine
