#pragma once
// The book a published executable carries at its end, read without trusting a byte of it:
//
//   program | title | title length | icon | icon length | movie | movie length
//
// (lengths as unsigned 32-bit little-endian numbers); the movie is a standalone SWF: the
// preloader, a ZIP of the book folder and the ZIP's length (32-bit big-endian). The ZIP
// readers check every entry before anything is written: names stay inside the folder they
// are unpacked into, links and unknown kinds of entries are refused.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace llm {

using Bytes = std::span<const std::uint8_t>;

struct Payload {
    std::string title; // UTF-8
    Bytes icon;
    Bytes preloader; // the movie in front of the book's ZIP: the published book.swf
    Bytes zip;
};

// Where the program itself ends in an executable's bytes (headers, sections, symbols and
// signature of its PE image); 0 when the bytes do not start with a PE image.
std::size_t ProgramSize(Bytes file);

// Splits the tail of file (whose program part is programSize bytes long). False with a
// reason when the tail is cut, altered or does not fit the layout.
bool ReadPayload(Bytes file, std::size_t programSize, Payload& payload, std::string& error);

struct ZipEntry {
    std::string name; // checked: a relative path with "/" separators, no "." or ".." parts
    bool directory = false;
    std::uint16_t method = 0; // 0 stored, 8 deflated
    std::uint32_t crc = 0;
    std::uint32_t size = 0; // unpacked size
    Bytes data;             // the packed bytes
};

// Reads and checks the whole central directory of a ZIP archive. False with a reason on the
// first entry that is damaged, encrypted, packed in another way, a link, or whose name would
// leave the folder it is unpacked into.
bool ReadZip(Bytes zip, std::vector<ZipEntry>& entries, std::string& error);

// True for a name that is a plain relative path on every system: parts separated by "/",
// none of them empty, "." or "..", no drive, no "\", no device names, no characters Windows
// refuses, no trailing dots or spaces, valid UTF-8.
bool IsSafeEntryName(std::string_view name);

// Unpacks an entry, handing the bytes to sink in pieces; false when the data is damaged
// (packing, size or checksum) or sink refuses.
bool UnpackEntry(const ZipEntry& entry, const std::function<bool(Bytes)>& sink);

// The published index.html from the runtime's page: the book's page size (pagewidth and
// pageheight of book.xml, digits only) and the movie name filled in.
std::string PrepareIndexHtml(std::string page, std::string_view bookXml);

} // namespace llm
