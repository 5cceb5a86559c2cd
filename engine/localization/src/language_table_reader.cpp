/*
 * Turns the text of the two table files into languages and terms, refusing a whole file at the
 * first fault found. The checks throw Refusal from deep in the parsing; the two public functions
 * catch it, log the file name with the reason and return a failure value. The languages must be in
 * the table before the terms are read, because the header's codes are looked up there. All rows
 * are collected and checked before the first is stored, so a refusal leaves the table as it was.
 */
#include "engine/localization/language_table_reader.h"

#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/log/log.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Carries the log message from a failed check up to the public functions. Being a type of its own,
// it can be caught apart from the JSON library's exceptions.
struct Refusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Accepts 1 to 16 bytes of ASCII: "en" and "zh-Hans" pass, "en US" fails on the space. The plain
// range tests do not depend on the locale.
bool IsCode(std::string_view code) {
  if (code.empty() || code.size() > LanguageTableReader::kMaxCodeBytes) return false;
  for (const char c : code) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && !(c >= '0' && c <= '9') && c != '-' && c != '_') return false;
  }
  return true;
}

std::vector<LanguageInfo> ReadLanguages(const Json& json) {
  if (!json.is_object()) throw Refusal("the file is not an object");
  for (const auto& [key, value] : json.items()) {
    if (key != "languages") throw Refusal(key + ": is not a known key");
  }
  const auto list = json.find("languages");
  if (list == json.end() || !list->is_array()) throw Refusal("languages: is missing or not a list");
  if (list->size() > LanguageTableReader::kMaxLanguages) {
    throw Refusal("languages: more than " + std::to_string(LanguageTableReader::kMaxLanguages));
  }
  std::vector<LanguageInfo> languages;
  // The sets only detect repeats. The vector keeps the file's order, which decides each language's
  // index in the table and which one is listed first.
  std::set<std::string> names;
  std::set<std::string> codes;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Json& entry = (*list)[i];
    const std::string path = "languages[" + std::to_string(i) + "]";
    if (!entry.is_object()) throw Refusal(path + ": is not an object");
    for (const auto& [key, value] : entry.items()) {
      if (key != "name" && key != "code") throw Refusal(path + "." + key + ": is not a known key");
    }
    const auto name = entry.find("name");
    const auto code = entry.find("code");
    // The order of the tests matters: get<std::string>() throws on a value that is not a string,
    // so presence and type are tested first. A name may have up to 256 bytes.
    if (name == entry.end() || !name->is_string() || name->get<std::string>().empty() ||
        name->get<std::string>().size() > 256) {
      throw Refusal(path + ".name: is missing, empty or not a string");
    }
    if (code == entry.end() || !code->is_string() || !IsCode(code->get<std::string>())) {
      throw Refusal(path + ".code: is not a language code");
    }
    LanguageInfo language{name->get<std::string>(), code->get<std::string>()};
    if (!names.insert(language.name).second) throw Refusal(path + ".name: repeats a language");
    if (!codes.insert(language.code).second) throw Refusal(path + ".code: repeats a language");
    languages.push_back(std::move(language));
  }
  return languages;
}

// One CSV record at a time, RFC 4180.
class CsvReader {
 public:
  explicit CsvReader(std::string_view text) : _text(text) {
    // With the mark left in, a quoted first cell would not begin with its quote and would be read
    // as plain text.
    if (_text.substr(0, 3) == "\xEF\xBB\xBF") _text.remove_prefix(3);
  }

  bool done() const { return _at >= _text.size(); }
  std::size_t line() const { return _line; }

  // Walks the text byte by byte up to the end of the record. `quoted` means inside quotes;
  // `wasQuoted` means the current cell began with a quote, so once that is closed only a comma or
  // a line end may follow. For example, a,"b,""c""" gives two cells: a and b,"c". Call it only
  // while done() is false, since at the end of the text it would return one empty cell.
  std::vector<std::string> Next() {
    std::vector<std::string> cells(1);
    bool quoted = false;
    bool wasQuoted = false;
    while (_at < _text.size()) {
      const char c = _text[_at++];
      std::string& cell = cells.back();
      if (quoted) {
        if (c == '"') {
          // Two quotes in a row stand for one quote in the text, so the second is consumed here; a
          // single one closes the cell.
          if (_at < _text.size() && _text[_at] == '"') {
            cell.push_back('"');
            ++_at;
          } else {
            quoted = false;
          }
        } else {
          // A line break inside quotes belongs to the cell, but it is still counted so that later
          // messages name the right line.
          if (c == '\n') ++_line;
          cell.push_back(c);
        }
      } else if (c == '"' && cell.empty() && !wasQuoted) {
        quoted = true;
        wasQuoted = true;
      } else if (c == ',') {
        cells.emplace_back();
        wasQuoted = false;
      } else if (c == '\n' || (c == '\r' && _at < _text.size() && _text[_at] == '\n')) {
        if (c == '\r') ++_at;
        ++_line;
        return cells;
      } else if (wasQuoted) {
        throw Refusal("line " + std::to_string(_line) + ": text after a closing quote");
      } else {
        cell.push_back(c);
      }
      // Uses cells.back() again rather than `cell`, which may dangle after the comma branch has
      // grown the vector. Testing after each byte stops a cell as soon as it is one byte over the
      // limit.
      if (cells.back().size() > LanguageTableReader::kMaxCellBytes) {
        throw Refusal("line " + std::to_string(_line) + ": a cell is longer than the limit");
      }
    }
    // Reached when the text ends without a final line break; the last record is still returned
    // unless a quote is open.
    if (quoted) throw Refusal("line " + std::to_string(_line) + ": a quote is never closed");
    ++_line;
    return cells;
  }

 private:
  std::string_view _text;
  std::size_t _at = 0;
  std::size_t _line = 1;
};

struct TermRows {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
};

// Every row, checked against the table's languages, before anything reaches the table.
TermRows ReadTermRows(std::string_view csv, const LanguageTable& table) {
  TermRows read;
  CsvReader reader(csv);
  if (reader.done()) throw Refusal("there is no header row");
  read.header = reader.Next();
  const std::vector<std::string>& header = read.header;
  // Starts at 1 because column 0 holds the terms and its heading is not checked. Messages count
  // columns from 1, hence the + 1.
  for (std::size_t column = 1; column < header.size(); ++column) {
    if (table.FindLanguageByCode(header[column]) == nullptr) {
      throw Refusal("column " + std::to_string(column + 1) + " is for '" + header[column] +
                    "', which is not one of the languages");
    }
    for (std::size_t earlier = 1; earlier < column; ++earlier) {
      if (header[earlier] == header[column]) {
        throw Refusal("column " + std::to_string(column + 1) + " repeats '" + header[column] + "'");
      }
    }
  }
  std::set<std::string> terms;
  while (!reader.done()) {
    // Taken before Next(), which moves over several lines when a quoted cell holds line breaks, so
    // messages name the line where the row starts.
    const std::size_t line = reader.line();
    const std::vector<std::string> row = reader.Next();
    if (row.size() == 1 && row[0].empty()) continue;  // a blank line
    const std::string where = "line " + std::to_string(line);
    if (row.size() > header.size()) throw Refusal(where + ": more cells than the header has");
    if (row[0].empty()) throw Refusal(where + ": the term is empty");
    if (!terms.insert(row[0]).second) throw Refusal(where + ": '" + row[0] + "' repeats a term");
    // Tested after the insert, so exactly kMaxTerms terms pass and the next one is refused.
    if (terms.size() > LanguageTableReader::kMaxTerms) {
      throw Refusal("more than " + std::to_string(LanguageTableReader::kMaxTerms) + " terms");
    }
    read.rows.push_back(row);
  }
  return read;
}

}  // namespace

std::optional<std::vector<LanguageInfo>> LanguageTableReader::ParseLanguages(
    std::string_view json, std::string_view fileName) {
  const std::string file(fileName);
  // Tested here as well, so that the limit also holds for text that did not come through
  // LanguageTable::Load.
  if (json.size() > kMaxLanguagesBytes) {
    Log::Error("Languages file " + file + " is larger than the limit; it is not loaded");
    return std::nullopt;
  }
  try {
    return ReadLanguages(Json::parse(json));
  } catch (const Json::parse_error& error) {
    Log::Error("Languages file " + file + " is not JSON (at byte " + std::to_string(error.byte) +
               ")");
  } catch (const Refusal& refusal) {
    Log::Error("Languages file " + file + ": " + refusal.what());
  } catch (const Json::exception& error) {
    Log::Error("Languages file " + file + ": " + error.what());
  }
  return std::nullopt;
}

bool LanguageTableReader::ReadTerms(std::string_view csv, std::string_view fileName,
                                    LanguageTable& table) {
  const std::string file(fileName);
  if (csv.size() > kMaxTermsBytes) {
    Log::Error("Terms file " + file + " is larger than the limit; it is not loaded");
    return false;
  }
  TermRows read;
  try {
    read = ReadTermRows(csv, table);
  } catch (const Refusal& refusal) {
    Log::Error("Terms file " + file + ": " + refusal.what());
    return false;
  }
  for (const std::vector<std::string>& row : read.rows) {
    // Bounded by the row, which is never longer than the header, so header[column] exists. Under
    // the header term,en,ru the row hello,Hi sets only the en text. A row with nothing but a term
    // sets nothing, so the table does not hold that term.
    for (std::size_t column = 1; column < row.size(); ++column) {
      table.SetTerm(row[0], read.header[column], row[column]);
    }
  }
  return true;
}

}  // namespace engine
