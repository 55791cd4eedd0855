#include "foundation/instancerequest.h"

#include <charconv>
#include <limits>
#include <vector>

namespace {

std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        const size_t blank = line.find(' ', start);
        fields.push_back(line.substr(start, blank - start));
        if (blank == std::string_view::npos)
            return fields;
        start = blank + 1;
    }
}

template <typename Number>
bool ReadNumber(std::string_view text, Number* number)
{
    if (text.empty() || text[0] == '+')
        return false;
    const char* end = text.data() + text.size();
    const std::from_chars_result read = std::from_chars(text.data(), end, *number);
    return read.ec == std::errc() && read.ptr == end;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "N" for none, or "S" and the encoded text.
bool ReadOptionalText(std::string_view field, bool* present, std::string* text)
{
    if (field == "N") {
        *present = false;
        return true;
    }
    *present = true;
    return !field.empty() && field[0] == 'S' && InstancePercentDecode(field.substr(1), text);
}

struct NamedOp {
    std::string_view name;
    InstanceOp op;
    size_t fields;  // in the whole line
};

constexpr NamedOp kQueryOps[] = {
    {"ISWINDOW", InstanceOp::IsWindow, 3}, {"ISVISIBLE", InstanceOp::IsVisible, 3},
    {"ISICONIC", InstanceOp::IsIconic, 3}, {"ISZOOMED", InstanceOp::IsZoomed, 3},
    {"TOTOP", InstanceOp::ToTop, 3},       {"ACTIVATE", InstanceOp::Activate, 3},
    {"GETTEXT", InstanceOp::GetText, 3},   {"SHOW", InstanceOp::Show, 4},
    {"POST", InstanceOp::Post, 6},         {"SEND", InstanceOp::Send, 6},
    {"COPYDATA", InstanceOp::CopyData, 6},
};

bool ReadQuery(const std::vector<std::string_view>& f, InstanceRequest* r)
{
    if (f.size() < 3 || !ReadNumber(f[1], &r->window))
        return false;
    for (const NamedOp& named : kQueryOps) {
        if (f[2] != named.name)
            continue;
        if (f.size() != named.fields)
            return false;
        r->op = named.op;
        switch (named.op) {
        case InstanceOp::Show: return ReadNumber(f[3], &r->show);
        case InstanceOp::Post:
        case InstanceOp::Send:
            return ReadNumber(f[3], &r->message) && ReadNumber(f[4], &r->wParam) &&
                   ReadNumber(f[5], &r->lParam);
        case InstanceOp::CopyData:
            return ReadNumber(f[3], &r->wParam) && r->wParam <= 0xFFFF &&
                   ReadNumber(f[4], &r->dwData) && !f[5].empty() && f[5][0] == 'D' &&
                   InstancePercentDecode(f[5].substr(1), &r->data);
        default: return true;
        }
    }
    return false;
}

}  // namespace

bool InstanceRequestParse(std::string_view line, InstanceRequest* request)
{
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    const size_t first = line.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return false;
    line = line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
    const std::vector<std::string_view> f = Fields(line);
    InstanceRequest r;
    bool ok = false;
    if (f[0] == "FIND") {
        ok = f.size() == 3 && ReadOptionalText(f[1], &r.hasClass, &r.className) &&
             ReadOptionalText(f[2], &r.hasTitle, &r.title);
    } else if (f[0] == "Q") {
        ok = ReadQuery(f, &r);
    }
    if (ok)
        *request = std::move(r);
    return ok;
}

std::string InstancePercentEncode(std::string_view bytes)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                           byte == '_' || byte == '~';
        if (plain) {
            text += c;
        } else {
            text += '%';
            text += kHex[byte >> 4];
            text += kHex[byte & 15];
        }
    }
    return text;
}

bool InstancePercentDecode(std::string_view text, std::string* bytes)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (text.size() - i < 3)
            return false;
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0)
            return false;
        out += char(high * 16 + low);
        i += 2;
    }
    *bytes = std::move(out);
    return true;
}
