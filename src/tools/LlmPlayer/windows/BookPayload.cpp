/*
 * Takes apart a program file with a book appended to it and checks each part before handing it on.
 * Control runs from the size of the program itself to the blocks behind it, then to the entries of
 * the ZIP archive among them, and last to the unpacked bytes of one entry. The results are mostly
 * views into the caller's buffer, not copies, so the file's bytes must stay in memory as long as a
 * Payload or ZipEntry is used. Nothing here touches the disk; unpacked data leaves through the
 * caller's sink.
 */
#include "BookPayload.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <zlib.h>

namespace llm {
namespace {

// These readers check no range: the caller must know that all the bytes they read lie inside b.
std::uint32_t le16(Bytes b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
std::uint32_t le32(Bytes b, std::size_t at)
{
    // The top byte is widened to unsigned first; as an int, a value of 0x80 or more would be
    // shifted into the sign bit.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint32_t be32(Bytes b, std::size_t at)
{
    return (static_cast<std::uint32_t>(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

// True when [at, at + length) lies inside b.
bool fits(Bytes b, std::size_t at, std::size_t length) { return at <= b.size() && length <= b.size() - at; }

// Takes the last block (its length in the last four bytes) off data.
bool takeBlock(Bytes& data, bool bigEndian, Bytes& block)
{
    if (data.size() < 4)
        return false;
    const std::size_t end = data.size() - 4;
    const std::size_t length = bigEndian ? be32(data, end) : le32(data, end);
    if (length > end)
        return false;
    // Example: of 10 bytes the last four say 4, so end is 6, block is bytes 2 to 5 and data keeps
    // the first 2. On failure neither argument is changed.
    block = data.subspan(end - length, length);
    data = data.first(end - length);
    return true;
}

bool isSwf(Bytes b)
{
    // The three signatures of the SWF format (plain, zlib and LZMA), with room for the 8-byte
    // header.
    return b.size() >= 8 && (b[0] == 'F' || b[0] == 'C' || b[0] == 'Z') && b[1] == 'W' && b[2] == 'S';
}

// An ICO header: a zero word, type 1 and at least one picture.
bool isIcon(Bytes b) { return b.size() >= 6 && le16(b, 0) == 0 && le16(b, 2) == 1 && le16(b, 4) > 0; }

bool isUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t more = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0) {
            more = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // i + more is the index of the sequence's last byte; at or past the end, the text stops in
        // the middle of a character.
        if (i + more >= text.size())
            return false;
        for (std::size_t k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // The smallest code that needs this many following bytes. It rejects overlong forms: C0 AF
        // decodes to 0x2F, a "/" that a search for slashes in the raw bytes would miss. Surrogates
        // and codes above 0x10FFFF are refused too.
        static constexpr std::array<std::uint32_t, 4> smallest = {0, 0x80, 0x800, 0x10000};
        if (code < smallest[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

bool isDeviceName(std::string_view part)
{
    // Windows reserves device names with an extension as well, so only the part before the first
    // dot counts: "nul.txt" gives "NUL".
    std::string stem(part.substr(0, part.find('.')));
    std::transform(stem.begin(), stem.end(), stem.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    static constexpr std::array<std::string_view, 4> plain = {"CON", "PRN", "AUX", "NUL"};
    if (std::find(plain.begin(), plain.end(), stem) != plain.end())
        return true;
    const bool numbered = stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT"));
    return numbered && ((stem[3] >= '0' && stem[3] <= '9') || static_cast<unsigned char>(stem[3]) >= 0x80);
}

bool isSafePart(std::string_view part)
{
    if (part.empty() || part.size() > 255 || part.back() == '.' || part.back() == ' ')
        return false; // also "." and ".."; Windows drops trailing dots and spaces
    for (const char ch : part) {
        const auto c = static_cast<unsigned char>(ch);
        // The backslash is refused so that "/" is the only separator, and the colon because it
        // marks drives and streams on Windows. The test for control characters must come first,
        // since strchr would also find a zero byte.
        if (c < 0x20 || c == 0x7F || std::strchr("<>:\"|?*\\", ch))
            return false;
    }
    return !isDeviceName(part);
}

bool refuse(std::string& error, std::string reason)
{
    error = std::move(reason);
    return false;
}

} // namespace

// Finds where the executable ends by taking the furthest end of its headers, sections, symbols and
// signature. A section at 0x400 with 0x200 bytes, for example, moves the end to 0x600. Returns 0
// when the file is not a well-formed PE program.
std::size_t ProgramSize(Bytes file)
{
    if (file.size() < 0x40 || file[0] != 'M' || file[1] != 'Z')
        return 0;
    const std::size_t pe = le32(file, 0x3C);
    if (!fits(file, pe, 24) || std::memcmp(file.data() + pe, "PE\0\0", 4) != 0)
        return 0;
    const std::size_t coff = pe + 4;
    const std::size_t sections = le16(file, coff + 2);
    // The COFF header is 20 bytes long; the optional header follows, then the section table with
    // 40 bytes per section.
    const std::size_t optional = coff + 20;
    const std::size_t optionalSize = le16(file, coff + 16);
    const std::size_t table = optional + optionalSize;
    if (!fits(file, table, sections * 40) || optionalSize < 2)
        return 0;
    std::size_t end = table + sections * 40;
    for (std::size_t i = 0; i < sections; ++i) {
        const std::size_t header = table + i * 40;
        const std::size_t size = le32(file, header + 16);
        // Sections without data in the file, such as zeroed memory, have no size or position here
        // and must not move the end.
        const std::size_t at = le32(file, header + 20);
        if (size && at)
            end = std::max(end, at + size);
    }
    // A symbol table (programs that were not stripped) and its string table.
    const std::size_t symbols = le32(file, coff + 8);
    if (symbols) {
        // A symbol takes 18 bytes. The string table follows directly and starts with its own
        // length, which includes those four length bytes.
        const std::size_t strings = symbols + std::size_t(le32(file, coff + 12)) * 18;
        if (!fits(file, strings, 4))
            return 0;
        end = std::max(end, strings + le32(file, strings));
    }
    // An Authenticode signature lies after everything else (data directory 4).
    const bool pe32plus = le16(file, optional) == 0x20B;
    const std::size_t directories = optional + (pe32plus ? 112 : 96);
    constexpr std::size_t kSignatureDirectoryEnd = 40; // five directories of eight bytes
    // The directories must lie within the optional header; in a shorter one, section headers would
    // be read as directory entries.
    if (fits(file, directories, kSignatureDirectoryEnd) && directories + kSignatureDirectoryEnd <= table) {
        // Entry 4 starts at 4 * 8 = 32. Unlike the other directories, it gives a file offset and
        // not a memory address.
        const std::size_t at = le32(file, directories + 32);
        const std::size_t size = le32(file, directories + 36);
        if (at && size)
            end = std::max(end, at + size);
    }
    // An end beyond the file means that the program itself was cut short.
    return end <= file.size() ? end : 0;
}

// On false, payload may already be partly filled, so use it only after true.
bool ReadPayload(Bytes file, std::size_t programSize, Payload& payload, std::string& error)
{
    const std::string damaged = "The book attached to this program is incomplete or damaged.";
    if (programSize == 0 || programSize > file.size()) {
        error = damaged;
        return false;
    }
    Bytes rest = file.subspan(programSize);
    Bytes movie;
    Bytes title;
    if (rest.empty()) {
        error = "No book is attached to this program.";
        return false;
    }
    // Blocks come off from the end, so the file holds title, icon and movie in that order, each
    // followed by its length. Bytes left over mean that the lengths do not fit the file.
    if (!takeBlock(rest, false, movie) || !takeBlock(rest, false, payload.icon) || !takeBlock(rest, false, title) ||
        !rest.empty()) {
        error = damaged;
        return false;
    }
    payload.title.assign(title.begin(), title.end());
    // A zero byte is valid UTF-8, but would end the title early wherever it is used as a C string.
    if (!isIcon(payload.icon) || !isUtf8(payload.title) || payload.title.find('\0') != std::string::npos) {
        error = damaged;
        return false;
    }
    // The movie block is nested: the SWF comes first, then the archive and its length, here in
    // big-endian order. What takeBlock leaves in movie is the SWF alone.
    if (!takeBlock(movie, true, payload.zip) || !isSwf(movie)) {
        error = damaged;
        return false;
    }
    payload.preloader = movie;
    return true;
}

bool IsSafeEntryName(std::string_view name)
{
    if (name.empty() || name.size() > 1024 || !isUtf8(name) || name.front() == '/')
        return false;
    // One closing slash marks a folder. Only one is taken off, so "a//" still leaves an empty part
    // and is refused.
    if (name.back() == '/')
        name.remove_suffix(1);
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = name.find('/', start);
        // Each part is tested by itself: "pages/../x" fails at "..", which ends in a dot.
        if (!isSafePart(name.substr(start, slash == std::string_view::npos ? slash : slash - start)))
            return false;
        if (slash == std::string_view::npos)
            return true;
        start = slash + 1;
    }
}

// Lists the entries from the central directory without unpacking them. On false, entries may still
// hold those read before the bad one.
bool ReadZip(Bytes zip, std::vector<ZipEntry>& entries, std::string& error)
{
    entries.clear();
    // The end record: its comment (if any) reaches exactly to the end of the archive.
    std::size_t record = std::string::npos;
    // The record has 22 bytes and its comment at most 0xFFFF, so the search runs backwards over
    // that range. The comment length must equal the distance to the end, which rules out most
    // chance matches of the signature.
    for (std::size_t back = 0; back <= 0xFFFF && back + 22 <= zip.size(); ++back) {
        const std::size_t at = zip.size() - 22 - back;
        if (le32(zip, at) == 0x06054b50 && le16(zip, at + 20) == back) {
            record = at;
            break;
        }
    }
    if (record == std::string::npos)
        return refuse(error, "The book archive is damaged (no directory).");
    const std::size_t count = le16(zip, record + 10);
    const std::size_t directorySize = le32(zip, record + 12);
    const std::size_t directory = le32(zip, record + 16);
    // Archives split over several disks are refused, and the directory must end before the end
    // record.
    if (le16(zip, record + 4) != 0 || le16(zip, record + 6) != 0 || le16(zip, record + 8) != count ||
        directory + directorySize > record)
        return refuse(error, "The book archive is damaged (directory).");

    std::size_t at = directory;
    for (std::size_t i = 0; i < count; ++i) {
        if (!fits(zip, at, 46) || at + 46 > directory + directorySize || le32(zip, at) != 0x02014b50)
            return refuse(error, "The book archive is damaged (directory entry).");
        const std::uint32_t madeBy = le16(zip, at + 4);
        const std::uint32_t flags = le16(zip, at + 8);
        ZipEntry entry;
        entry.method = static_cast<std::uint16_t>(le16(zip, at + 10));
        entry.crc = le32(zip, at + 16);
        const std::uint32_t packed = le32(zip, at + 20);
        entry.size = le32(zip, at + 24);
        const std::size_t nameLength = le16(zip, at + 28);
        const std::size_t extraLength = le16(zip, at + 30);
        const std::size_t commentLength = le16(zip, at + 32);
        const std::uint32_t attributes = le32(zip, at + 38);
        const std::size_t local = le32(zip, at + 42);
        const std::size_t next = at + 46 + nameLength + extraLength + commentLength;
        // Checked before the name is read, so that name, extra field and comment all lie inside
        // the directory.
        if (next > directory + directorySize)
            return refuse(error, "The book archive is damaged (directory entry).");
        entry.name.assign(reinterpret_cast<const char*>(zip.data() + at + 46), nameLength);
        const std::string quoted = "\"" + entry.name + "\"";
        if (!IsSafeEntryName(entry.name))
            return refuse(error, "The book archive holds an entry that would be written outside its folder: " + quoted);
        // On a Unix host (3) the upper 16 bits hold the file mode. Only regular files (0100000)
        // and folders (0040000) pass, so a symbolic link (0120000) is refused; 0x400 marks a
        // Windows reparse point.
        const std::uint32_t unixType = (attributes >> 16) & 0170000;
        const bool unixHost = (madeBy >> 8) == 3;
        if ((unixHost && unixType != 0 && unixType != 0100000 && unixType != 0040000) || (attributes & 0x400))
            return refuse(error, "The book archive holds a link or special file: " + quoted);
        // Bits 0 and 6 are the ZIP flags for encryption and strong encryption.
        if (flags & 0x41)
            return refuse(error, "The book archive holds an encrypted entry: " + quoted);
        // Method 0 is stored and 8 is deflated. A size of 0xFFFFFFFF points to a ZIP64 field,
        // which is not read here.
        if ((entry.method != 0 && entry.method != 8) || packed == 0xFFFFFFFF || entry.size == 0xFFFFFFFF ||
            (entry.method == 0 && packed != entry.size))
            return refuse(error, "The book archive holds an entry packed in an unknown way: " + quoted);
        entry.directory = entry.name.back() == '/';
        if (entry.directory && entry.size != 0)
            return refuse(error, "The book archive is damaged: " + quoted);
        // The local header repeats the name; the data follows it and ends before the directory.
        if (!fits(zip, local, 30) || le32(zip, local) != 0x04034b50 || le16(zip, local + 26) != nameLength ||
            !fits(zip, local + 30, nameLength) ||
            std::memcmp(zip.data() + local + 30, entry.name.data(), nameLength) != 0)
            return refuse(error, "The book archive is damaged: " + quoted);
        // The extra field's length comes from the local header, because it may differ from the one
        // in the directory.
        const std::size_t data = local + 30 + nameLength + le16(zip, local + 28);
        // Subtracting after the first test keeps a huge packed size from wrapping around in a sum.
        if (data > directory || packed > directory - data)
            return refuse(error, "The book archive is damaged: " + quoted);
        entry.data = zip.subspan(data, packed);
        entries.push_back(std::move(entry));
        at = next;
    }
    return true;
}

// Passes the unpacked bytes to sink piece by piece. Size and checksum are known only at the end,
// so on false the caller must discard what sink has already received.
bool UnpackEntry(const ZipEntry& entry, const std::function<bool(Bytes)>& sink)
{
    std::uint32_t crc = crc32(0, nullptr, 0);
    std::size_t total = 0;
    auto deliver = [&](Bytes piece) {
        total += piece.size();
        // Stops as soon as the data exceeds the declared size, so a small entry cannot expand
        // without limit.
        if (total > entry.size)
            return false;
        crc = crc32(crc, piece.data(), static_cast<uInt>(piece.size()));
        return sink(piece);
    };
    if (entry.method == 0) {
        // Stored data goes out in pieces of 1 MiB: 2.5 MiB makes three calls, an empty entry none.
        for (std::size_t at = 0; at < entry.data.size(); at += 1 << 20)
            if (!deliver(entry.data.subspan(at, std::min<std::size_t>(1 << 20, entry.data.size() - at))))
                return false;
    } else {
        z_stream stream{};
        // Negative window bits select raw deflate data, since ZIP entries carry no zlib header.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            return false;
        std::vector<std::uint8_t> buffer(1 << 16);
        stream.next_in = const_cast<Bytef*>(entry.data.data());
        stream.avail_in = static_cast<uInt>(entry.data.size());
        int status = Z_OK;
        bool ok = true;
        while (ok && status != Z_STREAM_END) {
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            status = inflate(&stream, Z_NO_FLUSH);
            const std::size_t produced = buffer.size() - stream.avail_out;
            // Damaged data, or packed data that ends early.
            const bool stuck = status == Z_OK && produced == 0 && stream.avail_in == 0;
            if ((status != Z_OK && status != Z_STREAM_END) || stuck)
                ok = false;
            else if (produced > 0)
                ok = deliver(Bytes(buffer.data(), produced));
        }
        // Failures inside the loop only clear ok, so zlib's state is released here in every case
        // before returning.
        inflateEnd(&stream);
        if (!ok)
            return false;
    }
    return total == entry.size && crc == entry.crc;
}

std::string PrepareIndexHtml(std::string page, std::string_view bookXml)
{
    // The first element's attribute, digits only (it goes into the page's markup).
    auto attribute = [&](std::string_view name) {
        std::size_t start = 0;
        // Skips the XML declaration, comments and a DOCTYPE, so that start ends at the first real
        // element.
        while ((start = bookXml.find('<', start)) != std::string_view::npos &&
               (bookXml.substr(start + 1, 1) == "?" || bookXml.substr(start + 1, 1) == "!"))
            ++start;
        if (start == std::string_view::npos)
            return std::string();
        const std::string_view tag = bookXml.substr(start, bookXml.find('>', start) - start);
        for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
            // tag begins with "<", so a match is never at index 0. The blank before it keeps a
            // longer attribute name that merely ends in the same letters from matching.
            const char before = tag[at - 1];
            std::size_t value = at + name.size();
            if ((before != ' ' && before != '\t' && before != '\n' && before != '\r') || tag.substr(value, 2) != "=\"")
                continue;
            value += 2;
            std::string digits;
            // Stops at the first other character: "800.5" gives 800 and "abc" an empty text. At
            // most nine digits are taken.
            while (value < tag.size() && tag[value] >= '0' && tag[value] <= '9' && digits.size() < 9)
                digits += tag[value++];
            return digits;
        }
        return std::string();
    };
    const std::pair<std::string_view, std::string> fields[] = {
        {"###width###", attribute("pagewidth")}, {"###height###", attribute("pageheight")}, {"###name###", "book.swf"}};
    // The search goes on behind the inserted value, so replaced text is not searched again.
    for (const auto& [placeholder, value] : fields)
        for (std::size_t at = page.find(placeholder); at != std::string::npos;
             at = page.find(placeholder, at + value.size()))
            page.replace(at, placeholder.size(), value);
    return page;
}

} // namespace llm
