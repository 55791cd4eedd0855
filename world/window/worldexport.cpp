/*
 * Turns a window's world into a file in two steps that share only a WorldPicture: one captures the
 * client size and view settings, the other encodes that picture by the path's ending. Both
 * encodings start from the same SVG writer, so a PNG is a rendering of the SVG text. Either way
 * the outcome ends as one DocSaveResult, which DocSaveReport turns into the return value and any
 * message.
 */
#include "world/window/worldexport.h"

#include "foundation/docfile.h"
#include "foundation/win/svgpng.h"
#include "shell/children.h"
#include "shell/docmessage.h"
#include "shell/filedlg.h"
#include "shell/filename.h"
#include "world/window/worlddata.h"
#include "world/worldsvg.h"

#include <cctype>
#include <cstdio>

namespace {

int WriteBytes(const void* document, FILE* stream)
{
    const auto* bytes = static_cast<const std::string*>(document);
    // A short write must give a nonzero result even when the stream has no error flag set, hence
    // the fallback to 1.
    if (std::fwrite(bytes->data(), 1, bytes->size(), stream) != bytes->size())
        return std::ferror(stream) ? std::ferror(stream) : 1;
    return 0;
}

bool EndsInPng(const std::string& path)
{
    const std::string_view extension = FileExtension(path);
    // Four characters count the dot, so ".PNG" goes on to the comparison.
    if (extension.size() != 4)
        return false;
    std::string lower;
    for (char c : extension)
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    return lower == ".png";
}

}  // namespace

WorldPicture WorldExportPictureOf(HWND hwnd, const WorldView* view)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    WorldPictureOptions options;
    options.width = int16_t(client.right);
    options.height = int16_t(client.bottom);
    options.view3D = view->view3D != 0;
    options.showLabels = view->showLabels != 0;
    options.textHeight = view->textHeight;
    return WorldPictureMake(WorldWindowWorld(hwnd), options);
}

bool WorldExportWrite(const WorldPicture& picture, const std::string& path)
{
    // Stays in force when SvgToPng fails, so a failed conversion is reported like a failed write
    // and the file is never touched.
    DocSaveResult result = DocSaveResult::WriteFailed;
    if (EndsInPng(path)) {
        std::string png;
        if (SvgToPng(WorldPictureSvg(picture), picture.area.right - picture.area.left,
                     picture.area.bottom - picture.area.top, &png))
            result = DocFileSave(path.c_str(), WriteBytes, &png);
    } else {
        result = WorldPictureSaveSvg(picture, path.c_str());
    }
    return DocSaveReport(result, path.c_str(),
                         {kWorldExportMessages.saveFailed, kWorldExportMessages.writeError});
}

void WorldExportPicture(HWND hwnd, const WorldView* view)
{
    char title[kDocPathSize];
    GetWindowText(hwnd, title, sizeof title);
    std::string path;
    if (!SaveFileDialog(hwnd, "*.svg", "Export Picture", FileReplaceEnding(title, ".svg"), &path))
        return;
    WorldExportWrite(WorldExportPictureOf(hwnd, view), path);
}
