// The view and its pictures: the special folders ('GSPF'), the zoom
// ('ZOOM', 'RZOM'), the rebuild ('RBLD') and the view saved as a JPEG
// picture ('SAVE').
#include "simhost/api/Requests.hpp"
#include "simhost/core/ShortestNumber.hpp"
#include "simhost/view/PlanPicture.hpp"
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace SimHost {

// The folder is filled only on success; an empty temporary-folder path answers APIERR_GENERAL.
GSErrCode RequestHandlers::GSPF(const API_SpecFolderID* kind, IO::Location* folder)
{
    if (kind == nullptr || folder == nullptr)
        return APIERR_BADPARS;
    // Only the temporary folder is modelled; the host has no other kind.
    if (*kind != API_TempFolderID)
        return APIERR_BADPARS;
    const std::string path = host.view.temporaryFolder.Get();
    if (path.empty())
        return APIERR_GENERAL;
    *folder = IO::Location(path);
    return NoError;
}

GSErrCode RequestHandlers::ZOOM(const API_Box* box)
{
    if (box == nullptr)
        return APIERR_BADPARS;
    // A box the view cannot show: a value that is not a number, or the
    // maximum below the minimum.
    if (!std::isfinite(box->xMin) || !std::isfinite(box->yMin) || !std::isfinite(box->xMax) ||
        !std::isfinite(box->yMax) || box->xMax < box->xMin || box->yMax < box->yMin)
        return APIERR_BADPARS;
    // The current zoom is replaced, while the list and the counter keep every accepted zoom for
    // later checks.
    host.view.zoom = *box;
    host.view.zooms.push_back(*box);
    ++host.view.zoomCount;
    host.recorder.events.push_back("zoom to (" + ShortestNumber(box->xMin) + ", " + ShortestNumber(box->yMin) + ") - (" +
                                   ShortestNumber(box->xMax) + ", " + ShortestNumber(box->yMax) + ")");
    return NoError;
}

GSErrCode RequestHandlers::RZOM(const Int32* value)
{
    (void)value;
    // With no zoom set, a later SAVE that asks for the zoomed area draws the whole drawing extent.
    host.view.zoom.reset();
    ++host.view.resetCount;
    return NoError;
}

GSErrCode RequestHandlers::RBLD(const bool* regenerate)
{
    (void)regenerate;
    // The flag is not read; each call counts one rebuild of the view and one of the databases.
    ++host.view.rebuildCount;
    ++host.model.databases.rebuilds;
    return NoError;
}

GSErrCode RequestHandlers::SAVE(const API_FileSavePars* file, const API_SavePars_Picture* options)
{
    if (file == nullptr || file->file == nullptr || file->file->IsEmpty())
        return APIERR_BADPARS;
    // The view is saved only as a JPEG picture in true colour here.
    if (file->fileTypeID != APIFType_JpegFile || options == nullptr || options->colorDepth != APIColorDepth_TC24)
        return APIERR_BADPARS;
    const std::string path = file->file->ToPath();
    TemporaryFolder& temp = host.view.temporaryFolder;
    // Writability is checked before the plan is drawn, so a read-only folder costs no drawing or
    // encoding.
    if (!temp.MayWrite(path)) {
        host.recorder.events.push_back("view not saved: " + temp.Shown(path) + " (the folder is read-only)");
        return APIERR_GENERAL;
    }
    const std::vector<PlanShape> shapes = PlanOutlines(host.model);
    // The zoom is used only when the options ask for the zoomed area and a zoom is set; otherwise
    // the box is the extent of all plan shapes.
    const API_Box box = options->zoomedArea && host.view.zoom ? *host.view.zoom : DrawingExtent(shapes);
    const GX::Jpeg::Pixels pixels =
        DrawPlan(shapes, box, View::PixelWidth, View::PixelHeight, options->blackAndWhite);
    std::vector<std::uint8_t> bytes;
    // The picture is encoded at quality 85; a failed encode writes no file.
    if (!GX::Jpeg::Encode(pixels, false, 85, bytes))
        return APIERR_GENERAL;
    if (host.view.cutPicturesShort) {
        // A shortened picture keeps the first half of its bytes and ends with the JPEG
        // end-of-image marker: 10000 encoded bytes become 5000 plus 2.
        bytes.resize(bytes.size() / 2);
        bytes.insert(bytes.end(), {0xFF, 0xD9});
    }
    {
        // The file is truncated, so an existing picture at the path is replaced. On any open,
        // write or flush failure, the partial file is removed and the removal's own error is
        // ignored.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size())) ||
            !out.flush()) {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
            host.recorder.events.push_back("view not saved: " + temp.Shown(path) + " (cannot write the file)");
            return APIERR_GENERAL;
        }
    }
    SavedPicture saved;
    saved.path = path;
    saved.width = pixels.width;
    saved.height = pixels.height;
    for (const PlanShape& s : shapes)
        saved.section = saved.section || s.kind == PlanShape::Kind::Section;
    host.view.pictures.push_back(saved);
    host.recorder.events.push_back("view saved as a picture: " + temp.Shown(path) + " (" +
                                   std::to_string(saved.width) + " x " + std::to_string(saved.height) +
                                   (saved.section ? ", a section shown" : "") + ")");
    return NoError;
}

}  // namespace SimHost
