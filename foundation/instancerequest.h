// The requests a later copy of the program sends the running one over the one-copy socket,
// and their reading. One request is one line of fields separated by single blanks; a text
// travels percent-encoded, every byte outside letters, digits and "-._~" as "%" and two hex
// digits. Reading only splits and checks: it touches no window and runs nothing.
//   FIND <class> <title>                    a top-level window; each "N" (none) or "S<text>"
//   Q <window> ISWINDOW|ISVISIBLE|ISICONIC|ISZOOMED|TOTOP|ACTIVATE|GETTEXT
//   Q <window> SHOW <command>
//   Q <window> POST|SEND <message> <wParam> <lParam>
//   Q <window> COPYDATA <wParam> <dwData> D<bytes>
// Numbers are decimal digits only (lParam may start with "-") and must fit their field.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class InstanceOp {
    Find,
    IsWindow,
    IsVisible,
    IsIconic,
    IsZoomed,
    Show,
    ToTop,
    Activate,
    GetText,
    Post,
    Send,
    CopyData,
};

struct InstanceRequest {
    InstanceOp op = InstanceOp::Find;
    // FIND: a class or title that is absent matches any.
    bool hasClass = false;
    bool hasTitle = false;
    std::string className;
    std::string title;
    // Q: the running copy's window handle and the operation's numbers.
    uint32_t window = 0;
    int32_t show = 0;
    uint32_t message = 0;
    uint32_t wParam = 0;  // POST, SEND and COPYDATA
    int64_t lParam = 0;
    uint32_t dwData = 0;
    std::string data;  // COPYDATA's bytes
};

// Reads one line (without its line feed; blanks around it are ignored). False, with nothing
// to act on, for anything but a whole, well-formed request.
bool InstanceRequestParse(std::string_view line, InstanceRequest* request);

// The percent-encoding of requests and answers, and its strict reading (false for a "%" not
// followed by two hex digits).
std::string InstancePercentEncode(std::string_view bytes);
bool InstancePercentDecode(std::string_view text, std::string* bytes);
