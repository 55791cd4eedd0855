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
// For a terminal, a file name as the bytes it is (UTF-8 or not): only control characters
// are shown as \xNN, C0 and DEL, C1 in UTF-8 and the bytes 0x80 to 0x9F outside it, which
// a terminal that is not in UTF-8 would take for C1 controls.
std::string PlainBytes(const std::string& bytes);
// For a web page: the characters that would start markup or end an attribute (& < > " ')
// written as character references. Input that is not valid UTF-8 is first made so.
std::string HtmlText(const std::string& utf8);
// A sentence's stored text (Latin-1) as UTF-8 in the logic signs the window shows: each
// character drawn as a sign's glyph as the Unicode sign other programs write for it ("@x"
// gives "\u2200x"), every other character as itself.
std::string LogicSignsText(const std::string& latin1);
