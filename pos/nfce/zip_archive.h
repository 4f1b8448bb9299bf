// pos/nfce/zip_archive.h - a zip archive written from entries held in memory.
#pragma once
#include <map>
#include <string>

namespace pdv {

// An archive's entries by name ('/' between folders): a name ending in '/'
// is a folder and its bytes are ignored.
using TEntradasZip = std::map<std::string, std::string>;

// Writes `entradas` in name order into the zip archive `arquivoZip`. The
// archive is built beside its final name and renamed into place, so a
// failure leaves an earlier archive of that name untouched. Raises
// orv::Exception with the reason when the archive cannot be written.
void GravarZip(const std::string& arquivoZip, const TEntradasZip& entradas);

}  // namespace pdv
