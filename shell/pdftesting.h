// For the printing tests: a printed PDF page rendered to pixels without antialiasing, its
// text and its page count, through the poppler command-line tools.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/win/printprofile.h"
#include "foundation/win/win.h"

// A page rendered by pdftoppm, without antialiasing, so every fill keeps its exact grey.
struct PageImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    COLORREF At(int x, int y) const
    {
        const unsigned char* p = &rgb[3 * (size_t(y) * width + x)];
        return RGB(p[0], p[1], p[2]);
    }
    bool White(int x, int y) const { return At(x, y) == RGB(255, 255, 255); }
    // A black pixel within one pixel of (x, y): a line drawn through it, however rounded.
    bool BlackNear(int x, int y) const
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (At(x + dx, y + dy) == 0)
                    return true;
        return false;
    }
};

// The PDF device, printing to pdf, as the default printer, and no printer of the system's.
inline void PdfPrinterUse(const std::string& pdf)
{
    ProfileSetSystemPrinterLookup([] { return std::string(); });
    WriteProfileString("windows", "device", ("Vornix PDF,PDF," + pdf).c_str());
}

// No default printer, and the system's printers as they were.
inline void PdfPrinterRelease()
{
    WriteProfileString("windows", "device", nullptr);
    ProfileSetSystemPrinterLookup(nullptr);
}

constexpr int kRenderDpi = 75;

// Page `page` (from 1) of the PDF as pixels at kRenderDpi.
inline bool RenderPage(const std::string& pdf, const std::string& stem, PageImage* out,
                       int page = 1)
{
    const std::string command = "pdftoppm -r " + std::to_string(kRenderDpi) + " -f " +
                                std::to_string(page) + " -l " + std::to_string(page) +
                                " -aa no -aaVector no -singlefile '" + pdf + "' '" + stem + "'";
    if (std::system(command.c_str()) != 0)
        return false;
    std::ifstream in(stem + ".ppm", std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> out->width >> out->height >> maxValue;
    in.get();
    if (magic != "P6" || maxValue != 255)
        return false;
    out->rgb.resize(size_t(out->width) * out->height * 3);
    in.read(reinterpret_cast<char*>(out->rgb.data()), std::streamsize(out->rgb.size()));
    return bool(in);
}

inline std::string PdfText(const std::string& pdf)
{
    const std::string out = pdf + ".txt";
    if (std::system(("pdftotext '" + pdf + "' '" + out + "'").c_str()) != 0)
        return "";
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline int PdfPages(const std::string& pdf)
{
    FILE* info = popen(("pdfinfo '" + pdf + "'").c_str(), "r");
    if (info == nullptr)
        return -1;
    char line[256];
    int pages = -1;
    while (std::fgets(line, sizeof line, info))
        std::sscanf(line, "Pages: %d", &pages);
    pclose(info);
    return pages;
}
