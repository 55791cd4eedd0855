// Text as the batch checker prints it: always valid UTF-8, and never a raw control character
// that a terminal would act on. The program's own texts (sentences, messages) are 8-bit
// Latin-1; file names are bytes, normally UTF-8 already.
#pragma once

#include <string>

// Every byte taken as the Latin-1 character of that number.
std::string Latin1ToUtf8(const std::string& latin1);
// Valid UTF-8 sequences kept as they are; any other byte taken as Latin-1.
std::string BytesToUtf8(const std::string& bytes);
// A JSON string literal, quotes included: quotes, backslashes and every control character
// (C0, DEL and C1) escaped. Input that is not valid UTF-8 is first made so by BytesToUtf8.
std::string JsonString(const std::string& utf8);
// For a terminal: line feeds and tabs stay, other control characters (C0, DEL and C1) are
// shown as \xNN. Input that is not valid UTF-8 is first made so by BytesToUtf8.
std::string PlainText(const std::string& utf8);
// A file name as the checker prints it, in plain and JSON output alike (JSON then escapes
// it as any text): the characters of valid UTF-8 as they are, a backslash as "\\", and every
// other byte as "\xNN" (two capital hex digits): the bytes of control characters (line
// feeds and tabs too, so a name never forges a line) and the bytes outside UTF-8. Reading
// "\\" and "\xNN" back gives the name's very bytes.
std::string FileNameText(const std::string& bytes);
// For a web page: the characters that would start markup or end an attribute (& < > " ')
// written as character references. Input that is not valid UTF-8 is first made so.
std::string HtmlText(const std::string& utf8);
// A sentence's stored text (Latin-1) as UTF-8 in the logic signs the window shows: each
// character drawn as a sign's glyph as the Unicode sign other programs write for it ("@x"
// gives "\u2200x"), every other character as itself.
std::string LogicSignsText(const std::string& latin1);
