// pos/nfce/folder_zip.h - a folder's contents packed into a zip archive.
#pragma once
#include <cstdint>
#include <string>

namespace pdv {

// Writes every file and subfolder of `pasta` (not the folder itself) into the
// zip archive `arquivoZip`, entry names relative to `pasta` with '/', in name
// order; but for the files that hold nothing and those a write stopped
// half-way left (orv::NomeDeTemporario), which are no one's documents. The archive is built beside its final name and renamed into place,
// so a failure leaves an earlier archive of that name untouched. Returns the
// number of entries; a folder without entries writes nothing and gives 0.
// Raises orv::Exception with the reason when the archive cannot be written.
int32_t CompactarPasta(const std::string& pasta, const std::string& arquivoZip);

}  // namespace pdv
