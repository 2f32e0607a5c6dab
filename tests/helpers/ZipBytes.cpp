#include "ZipBytes.h"

#include <zip.h>

namespace vt::test {

std::string zipBytes(const std::vector<ZipEntry>& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_error_fini(&error);
    if (!memory)
        return {};
    zip_t* archive = zip_open_from_source(memory, ZIP_TRUNCATE, nullptr);
    if (!archive) {
        zip_source_free(memory);
        return {};
    }
    zip_source_keep(memory); // the archive's close would free it with the bytes
    bool added = true;
    for (const ZipEntry& entry : entries) {
        zip_source_t* body = zip_source_buffer(archive, entry.body.data(), entry.body.size(), 0);
        const zip_int64_t index = body ? zip_file_add(archive, entry.name.c_str(), body, ZIP_FL_ENC_UTF_8) : -1;
        if (body && index < 0)
            zip_source_free(body);
        added = added && index >= 0
            && zip_set_file_compression(archive, zip_uint64_t(index), entry.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) == 0;
    }
    std::string bytes;
    zip_stat_t stat;
    if (!added || zip_close(archive) != 0)
        zip_discard(archive);
    else if (zip_source_stat(memory, &stat) == 0 && zip_source_open(memory) == 0) {
        bytes.resize(stat.size);
        if (zip_source_read(memory, bytes.data(), bytes.size()) != zip_int64_t(bytes.size()))
            bytes.clear();
        zip_source_close(memory);
    }
    zip_source_free(memory);
    return bytes;
}

void claimSizes(std::string& zip, std::uint32_t packed, std::uint32_t unpacked)
{
    const auto put32 = [&zip](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            zip[at + std::size_t(i)] = char(v >> (8 * i));
    };
    // The sizes follow the CRC: at 18 in a local header, at 20 in a directory record.
    const std::size_t local = zip.find("PK\x03\x04");
    const std::size_t directory = zip.find("PK\x01\x02");
    for (const std::size_t sizes : {local + 18, directory + 20}) {
        put32(sizes, packed);
        put32(sizes + 4, unpacked);
    }
}

} // namespace vt::test
