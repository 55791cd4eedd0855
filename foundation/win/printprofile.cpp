// The profile: entries kept in memory, and the default printer asked of Qt's print support.
#include "foundation/win/printprofile.h"

#include "foundation/win/memory.h"

#include <QPrinterInfo>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

namespace {

// Answers profile reads from a process-wide map of sections, each a map of keys to values, both
// ordered by this comparison. A read takes the program's own entry first and asks the printer
// lookup only for the default printer's entry, then falls back to the caller's default. The map
// and the lookup pointer are function-local statics, so they exist from first use and every caller
// shares them.
struct NoCase {
    bool operator()(const std::string& a, const std::string& b) const
    {
        return lstrcmpi(a.c_str(), b.c_str()) < 0;
    }
};

using Section = std::map<std::string, std::string, NoCase>;

std::map<std::string, Section, NoCase>& Profile()
{
    static std::map<std::string, Section, NoCase> profile;
    return profile;
}

SystemPrinterLookup& Lookup()
{
    static SystemPrinterLookup lookup = nullptr;
    return lookup;
}

bool IsPrinterEntry(const char* section, const char* key)
{
    return lstrcmpi(section, "windows") == 0 && lstrcmpi(key, "device") == 0;
}

std::optional<std::string> Entry(const char* section, const char* key)
{
    auto& profile = Profile();
    if (auto s = profile.find(section); s != profile.end())
        if (auto k = s->second.find(key); k != s->second.end())
            return k->second;
    if (IsPrinterEntry(section, key)) {
        // An installed lookup replaces the real one. An empty answer is no entry, so the caller's
        // default is used instead of "".
        std::string system = Lookup() ? Lookup()() : ProfileSystemPrinterEntry();
        if (!system.empty())
            return system;
    }
    return std::nullopt;
}

}  // namespace

std::string ProfileSystemPrinterEntry()
{
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull() || printer.printerName().isEmpty())
        return std::string();
    const QByteArray name = printer.printerName().toLatin1();
    return name.toStdString() + ",CUPS," + name.toStdString();
}

void ProfileSetSystemPrinterLookup(SystemPrinterLookup lookup) { Lookup() = lookup; }

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR out, int size)
{
    if (!out || size <= 0)
        return 0;
    std::string value = defaultValue ? defaultValue : "";
    if (section && key)
        value = Entry(section, key).value_or(value);
    // With "grey" and size 3 this is min(4, 2) = 2: "gr" is copied, out[2] takes the zero and 2 is
    // returned. The test above keeps size - 1 from going below 0.
    const size_t count = std::min(value.size(), size_t(size - 1));
    std::memcpy(out, value.data(), count);
    out[count] = 0;
    return int(count);
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value)
{
    if (!section)
        return FALSE;
    auto& profile = Profile();
    if (!key) {
        profile.erase(section);
        return TRUE;
    }
    if (!value) {
        // Looked up with find, as profile[section] would create an empty section just to remove a
        // key from it.
        if (auto s = profile.find(section); s != profile.end())
            s->second.erase(key);
        return TRUE;
    }
    profile[section][key] = value;
    return TRUE;
}
