// The one-copy socket's request reader fed any line: a request it takes reads the same once
// its texts are encoded again, and every text decodes back to the bytes it came from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/instancerequest.h"

namespace {

std::string FindLine(const InstanceRequest& r)
{
    auto field = [](bool present, const std::string& text) {
        return present ? "S" + InstancePercentEncode(text) : std::string("N");
    };
    return "FIND " + field(r.hasClass, r.className) + " " + field(r.hasTitle, r.title);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    InstanceRequest request;
    if (InstanceRequestParse(line, &request)) {
        if (request.op == InstanceOp::Find) {
            InstanceRequest again;
            if (!InstanceRequestParse(FindLine(request), &again) ||
                again.hasClass != request.hasClass || again.hasTitle != request.hasTitle ||
                again.className != request.className || again.title != request.title)
                std::abort();
        }
        if (request.op == InstanceOp::CopyData) {
            const std::string copy = "Q " + std::to_string(request.window) + " COPYDATA " +
                                     std::to_string(request.wParam) + " " +
                                     std::to_string(request.dwData) + " D" +
                                     InstancePercentEncode(request.data);
            InstanceRequest again;
            if (!InstanceRequestParse(copy, &again) || again.data != request.data ||
                again.window != request.window || again.dwData != request.dwData)
                std::abort();
        }
    }
    std::string decoded;
    if (InstancePercentDecode(line, &decoded) && decoded.size() > line.size())
        std::abort();  // decoding never grows a text
    std::string back;
    if (!InstancePercentDecode(InstancePercentEncode(line), &back) || back != line)
        std::abort();
    return 0;
}
