// LlmPlayer.exe: the projector of books published as a Windows program or screen saver. The
// published file is this program with the book's title, icon and standalone SWF appended;
// it unpacks the book and the HTML5 runtime it carries into a per-user temporary folder and
// opens the book's index.html in the default browser.
//
//   Book.exe                      open the book
//   Book.exe --extract-to DIR     write the book folder into DIR and end (text output)
//   Book.scr /s                   show the book full screen (Edge's kiosk mode where present)
//   Book.scr /c                   nothing to configure
//   Book.scr /p HWND              no preview
#include "BookPayload.h"

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Turns the running executable into a book on disk and a browser window. wWinMain picks a Mode
// from the file's extension and first argument, then readBook splits the bytes mapped by OwnFile
// and fills a Book. The Book's spans borrow from that mapping and from the program's resources, so
// the OwnFile object has to outlive it. writeBook passes the checked entries to BookWriter, and
// openInBrowser starts on the written index.html. Lower steps return false with a message, and
// wWinMain alone shows it through Reporter and sets the exit code.
constexpr int kRuntimeResource = 100;
constexpr int kIconResource = 1;

// Converts in two passes: the first call measures, the second fills the string. Empty text returns
// early because the API treats a length of zero as an error.
std::wstring widen(std::string_view text)
{
    if (text.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

std::string narrow(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// Text for the caller: the console or pipe this program was started from, else a message box.
class Reporter {
public:
    explicit Reporter(bool text) : m_text(text) { }
    // Starts as the program's name and becomes the book's title once that is known; the message
    // after an extraction quotes it too.
    std::wstring caption = L"LlmPlayer";

    void error(const std::wstring& message) const { say(message, true); }
    void info(const std::wstring& message) const { say(message, false); }

private:
    void say(const std::wstring& message, bool isError) const
    {
        // Text that cannot be written falls through to the message box, so a message is not lost
        // when there is no console or pipe.
        if (m_text && write(isError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE, message + L"\n"))
            return;
        MSGBOXPARAMSW box{};
        box.cbSize = sizeof box;
        box.hInstance = GetModuleHandleW(nullptr);
        box.lpszText = message.c_str();
        box.lpszCaption = caption.c_str();
        box.dwStyle = MB_OK | MB_USERICON;
        box.lpszIcon = MAKEINTRESOURCEW(kIconResource);
        // Replaces the whole style, which drops MB_USERICON; the system's error icon then shows
        // instead of lpszIcon.
        if (isError)
            box.dwStyle = MB_OK | MB_ICONERROR;
        MessageBoxIndirectW(&box);
    }

    static bool write(DWORD which, const std::wstring& text)
    {
        HANDLE out = GetStdHandle(which);
        if (out == nullptr || out == INVALID_HANDLE_VALUE) {
            // A windowed program started from a console window has no handles of its own.
            if (!AttachConsole(ATTACH_PARENT_PROCESS))
                return false;
            // Attaching to the parent's console can supply the standard handles, so the handle is
            // asked for again.
            out = GetStdHandle(which);
            if (out == nullptr || out == INVALID_HANDLE_VALUE)
                return false;
        }
        DWORD mode = 0;
        DWORD written = 0;
        // GetConsoleMode succeeds just for a real console, which takes UTF-16 directly. A pipe or
        // a redirected file gets UTF-8 bytes instead.
        if (GetConsoleMode(out, &mode))
            return WriteConsoleW(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        const std::string bytes = narrow(text);
        return WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }

    bool m_text;
};

// This program's own file, mapped read-only.
class OwnFile {
public:
    // A failure at any step leaves m_bytes empty, and readBook takes an empty span as "cannot
    // read". The path is kept even then, for the message and for the .scr test.
    OwnFile()
    {
        std::wstring path(32768, L'\0');
        // The call returns the length without the terminator, so the resize trims the buffer to
        // the real path.
        path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
        m_path = path;
        m_file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        LARGE_INTEGER size{};
        // An empty file is turned away here because Windows cannot map a file of zero length.
        if (m_file == INVALID_HANDLE_VALUE || !GetFileSizeEx(m_file, &size) || size.QuadPart == 0)
            return;
        m_mapping = CreateFileMappingW(m_file, nullptr, PAGE_READONLY, 0, 0, nullptr);
        if (m_mapping)
            m_view = MapViewOfFile(m_mapping, FILE_MAP_READ, 0, 0, 0);
        if (m_view)
            m_bytes = llm::Bytes(static_cast<const std::uint8_t*>(m_view), static_cast<std::size_t>(size.QuadPart));
    }
    ~OwnFile()
    {
        // Released in the reverse order of acquiring. After this, spans taken from bytes() point
        // to unmapped memory.
        if (m_view)
            UnmapViewOfFile(m_view);
        if (m_mapping)
            CloseHandle(m_mapping);
        if (m_file != INVALID_HANDLE_VALUE)
            CloseHandle(m_file);
    }
    // A copy would close the same handles and unmap the same view a second time.
    OwnFile(const OwnFile&) = delete;
    OwnFile& operator=(const OwnFile&) = delete;

    llm::Bytes bytes() const { return m_bytes; }
    const std::wstring& path() const { return m_path; }

private:
    std::wstring m_path;
    HANDLE m_file = INVALID_HANDLE_VALUE;
    HANDLE m_mapping = nullptr;
    void* m_view = nullptr;
    llm::Bytes m_bytes;
};

// Returns a view into the loaded module, so nothing is freed and the bytes stay valid while the
// program runs. A missing resource gives an empty span.
llm::Bytes runtimeArchive()
{
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(self, MAKEINTRESOURCEW(kRuntimeResource), MAKEINTRESOURCEW(10)); // RT_RCDATA
    HGLOBAL loaded = found ? LoadResource(self, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    return data ? llm::Bytes(static_cast<const std::uint8_t*>(data), SizeofResource(self, found)) : llm::Bytes();
}

std::wstring fullPath(const std::wstring& path)
{
    std::wstring full(32768, L'\0');
    const DWORD n = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    // On success n excludes the terminator and is smaller than the buffer. A buffer that is too
    // small gives the needed size, and failure gives 0; both end as an empty string, which
    // wWinMain tests for.
    full.resize(n < full.size() ? n : 0);
    // Stops at three characters so that "C:\" keeps its separator, while "C:\Books\" becomes
    // "C:\Books".
    while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/'))
        full.pop_back();
    return full;
}

// Long paths below the folder the book is written into.
std::wstring longPath(const std::wstring& path)
{
    // The prefix lifts the MAX_PATH limit but also switches off path normalization, so callers
    // must pass an absolute path with backslashes. "\\srv\share\x" becomes "\\?\UNC\srv\share\x",
    // and a path that already has the prefix is returned as it is.
    if (path.rfind(L"\\\\", 0) == 0)
        return path.rfind(L"\\\\?\\", 0) == 0 ? path : L"\\\\?\\UNC\\" + path.substr(2);
    return L"\\\\?\\" + path;
}

// Writes the book into one folder. Nothing is written outside it: names were checked when the
// archives were read, and no folder or file on the way may be a link placed there beforehand.
class BookWriter {
public:
    // The root must be absolute and without a closing separator; wWinMain gets it from fullPath in
    // both modes.
    explicit BookWriter(std::wstring root) : m_root(std::move(root)) { }
    // Set by the step that failed and meaningful after a method has returned false.
    std::wstring failure;

    bool makeRoot()
    {
        std::wstring path;
        // Grows the path by one part per round. "C:\Temp\Book" gives "C:", which is skipped, then
        // "C:\Temp", then the whole path; the last search yields npos, which ends the loop.
        for (std::size_t at = 0; at != std::wstring::npos;) {
            const std::size_t next = m_root.find(L'\\', at + 1);
            path = m_root.substr(0, next);
            at = next;
            // "\\srv\share" has three backslashes and is skipped; "\\srv\share\dir" has four and
            // is the first that can be created.
            if (path.size() <= 3 || (path.rfind(L"\\\\", 0) == 0 && std::count(path.begin(), path.end(), L'\\') < 4))
                continue; // the drive or the share
            if (!CreateDirectoryW(longPath(path).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
                return cannotWrite(path);
        }
        // ERROR_ALREADY_EXISTS is also reported for a file or a link of that name, so the root
        // itself has to prove to be a real folder.
        return isPlainFolder(m_root) || cannotWrite(m_root);
    }

    // Creates each level in turn: "js/lib" makes "js", then "js\lib". An existing level is
    // accepted if it is a plain folder, which lets a second start write into the same place.
    bool folder(const std::string& name)
    {
        std::wstring path = m_root;
        std::size_t start = 0;
        while (start < name.size()) {
            std::size_t slash = name.find('/', start);
            if (slash == std::string::npos)
                slash = name.size();
            path += L'\\' + widen(name.substr(start, slash - start));
            start = slash + 1;
            if (!CreateDirectoryW(longPath(path).c_str(), nullptr) &&
                (GetLastError() != ERROR_ALREADY_EXISTS || !isPlainFolder(path)))
                return cannotWrite(path);
        }
        return true;
    }

    // Creates the parent folders, then lets produce push its data through a sink, so a large entry
    // goes to disk in pieces instead of being held in memory. An existing ordinary file is
    // overwritten.
    bool file(const std::string& name, const std::function<bool(const std::function<bool(llm::Bytes)>&)>& produce)
    {
        const std::size_t slash = name.rfind('/');
        if (slash != std::string::npos && !folder(name.substr(0, slash)))
            return false;
        std::wstring path = m_root + L'\\' + widen(name);
        // Windows does not turn "/" into "\" behind the "\\?\" prefix, so it is done here.
        for (auto& c : path)
            if (c == L'/')
                c = L'\\';
        const DWORD existing = GetFileAttributesW(longPath(path).c_str());
        if (existing != INVALID_FILE_ATTRIBUTES &&
            (existing & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)))
            return cannotWrite(path);
        // The reparse flag opens a link itself rather than its target, should one appear after the
        // attribute check. Share mode 0 keeps other programs out while the file is being written.
        HANDLE out = CreateFileW(longPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (out == INVALID_HANDLE_VALUE)
            return cannotWrite(path);
        bool written = true;
        const bool produced = produce([&](llm::Bytes piece) {
            DWORD n = 0;
            written = WriteFile(out, piece.data(), static_cast<DWORD>(piece.size()), &n, nullptr) && n == piece.size();
            return written;
        });
        // The handle must be closed before DeleteFileW below, since it was opened without sharing.
        CloseHandle(out);
        // Tested before produced: a failed write makes the sink return false, which can make
        // produce fail as well, and the disk error is the true cause to report.
        if (!written)
            return cannotWrite(path);
        if (!produced) {
            DeleteFileW(longPath(path).c_str());
            failure = L"The book is damaged: \"" + widen(name) + L"\" cannot be unpacked.";
            return false;
        }
        return true;
    }

    bool bytes(const std::string& name, llm::Bytes data)
    {
        return file(name, [&](const auto& sink) { return sink(data); });
    }

    // Writes the entries whose names start with below; the empty default matches them all. Names
    // keep that prefix, so "js/" entries land in a "js" folder under the root.
    bool entries(const std::vector<llm::ZipEntry>& list, const std::string& below = {})
    {
        for (const auto& entry : list) {
            if (entry.name.rfind(below, 0) != 0)
                continue;
            // A folder entry's name ends in "/", which is cut off: "js/" becomes "js".
            const bool ok = entry.directory
                                ? folder(entry.name.substr(0, entry.name.size() - 1))
                                : file(entry.name, [&](const auto& sink) { return llm::UnpackEntry(entry, sink); });
            if (!ok)
                return false;
        }
        return true;
    }

    const std::wstring& root() const { return m_root; }

private:
    // Looks at the attributes of the path itself without following it, so junctions and symbolic
    // links are recognized by their reparse flag.
    static bool isPlainFolder(const std::wstring& path)
    {
        const DWORD attributes = GetFileAttributesW(longPath(path).c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
               !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    }
    bool cannotWrite(const std::wstring& path)
    {
        failure = L"Cannot write into \"" + path + L"\".";
        return false;
    }

    std::wstring m_root;
};

// Compares names exactly, including case, and the first match wins. The pointer leads into list
// and becomes invalid when the vector changes.
const llm::ZipEntry* findEntry(const std::vector<llm::ZipEntry>& list, std::string_view name)
{
    for (const auto& entry : list)
        if (entry.name == name && !entry.directory)
            return &entry;
    return nullptr;
}

// A null entry gives an empty string, so the result of findEntry can be passed in unchecked.
std::string unpackToMemory(const llm::ZipEntry* entry)
{
    std::string text;
    if (entry)
        llm::UnpackEntry(*entry, [&](llm::Bytes piece) {
            text.append(reinterpret_cast<const char*>(piece.data()), piece.size());
            return true;
        });
    return text;
}

// The book of this program, checked whole before anything is written.
struct Book {
    // icon, preloader and zip are views into the executable's mapping, not copies.
    llm::Payload payload;
    std::vector<llm::ZipEntry> files;
    std::vector<llm::ZipEntry> runtime;
    std::string indexHtml;
};

bool readBook(const OwnFile& self, Book& book, std::wstring& error)
{
    std::string reason;
    if (self.bytes().empty()) {
        error = L"Cannot read \"" + self.path() + L"\".";
        return false;
    }
    // The order matters: ProgramSize finds where the tail begins, ReadPayload sets payload.zip
    // from it, and ReadZip then reads that. The first failure leaves its text in reason.
    if (!llm::ReadPayload(self.bytes(), llm::ProgramSize(self.bytes()), book.payload, reason) ||
        !llm::ReadZip(book.payload.zip, book.files, reason)) {
        error = widen(reason);
        return false;
    }
    const std::string runtimeDamaged = "The book runtime inside this program is missing or damaged.";
    const llm::ZipEntry* page = nullptr;
    if (!llm::ReadZip(runtimeArchive(), book.runtime, reason) ||
        !(page = findEntry(book.runtime, "other/index.html"))) {
        error = widen(runtimeDamaged);
        return false;
    }
    // The start page the publisher filled (title, settings, page texts) when the book carries
    // one; it is written as index.html, not as a file of the book.
    const std::string carriedName = "files/data/startpage.html";
    const llm::ZipEntry* carried = findEntry(book.files, carriedName);
    // The carried start page takes precedence over the runtime's own page. Both pointers are used
    // up here, before the erase below shifts the entries they lead to.
    book.indexHtml = llm::PrepareIndexHtml(unpackToMemory(carried ? carried : page),
                                           unpackToMemory(findEntry(book.files, "book.xml")));
    if (carried)
        book.files.erase(std::remove_if(book.files.begin(), book.files.end(),
                                        [&](const llm::ZipEntry& e) { return e.name == carriedName; }),
                         book.files.end());
    return true;
}

bool writeBook(const Book& book, BookWriter& writer)
{
    // Stops at the first failure. book.swf and index.html come after the book's own entries and so
    // replace entries of the same name. Since index.html is last, it is written after everything
    // else has succeeded.
    return writer.makeRoot() && writer.entries(book.files) && writer.bytes("book.swf", book.payload.preloader) &&
           writer.entries(book.runtime, "js/") &&
           writer.bytes("index.html", llm::Bytes(reinterpret_cast<const std::uint8_t*>(book.indexHtml.data()),
                                                 book.indexHtml.size()));
}

// The per-user folder of this book below the temporary folder: one per book content, so that
// a second start reuses it.
std::wstring temporaryFolder(const Book& book)
{
    std::wstring temp(MAX_PATH + 1, L'\0');
    temp.resize(GetTempPathW(static_cast<DWORD>(temp.size()), temp.data()));
    // A 32-bit FNV-1a hash over the preloader and the ZIP; overflow wraps by design. The title and
    // icon are left out, so changing just those keeps the same folder.
    std::uint32_t hash = 2166136261u;
    auto mix = [&](llm::Bytes bytes) {
        for (const std::uint8_t b : bytes)
            hash = (hash ^ b) * 16777619u;
    };
    mix(book.payload.preloader);
    mix(book.payload.zip);
    wchar_t name[32];
    // Pads to eight hex digits: a hash of 0xab12 gives "LeaflineBook-0000ab12", which fits the 32
    // characters.
    wsprintfW(name, L"LeaflineBook-%08x", hash);
    return fullPath(temp + L"Leafline Books\\" + name);
}

std::wstring findEdge()
{
    const wchar_t* key = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\msedge.exe";
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        std::wstring value(MAX_PATH * 4, L'\0');
        // RegGetValueW counts in bytes, not characters, and always terminates the string it
        // returns; wcslen then finds its real end.
        DWORD size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
        if (RegGetValueW(root, key, nullptr, RRF_RT_REG_SZ, nullptr, value.data(), &size) == ERROR_SUCCESS) {
            value.resize(wcslen(value.c_str()));
            // The registration can outlast the browser, so the file has to exist as well.
            if (GetFileAttributesW(value.c_str()) != INVALID_FILE_ATTRIBUTES)
                return value;
        }
    }
    return {};
}

// Full screen tries Edge's kiosk mode first. If Edge is not found, the URL cannot be made or the
// process does not start, control falls through to the default browser, maximized.
bool openInBrowser(const std::wstring& page, bool fullScreen)
{
    if (fullScreen) {
        if (const std::wstring edge = findEdge(); !edge.empty()) {
            std::wstring url(4 * MAX_PATH + 64, L'\0');
            DWORD length = static_cast<DWORD>(url.size());
            if (UrlCreateFromPathW(page.c_str(), url.data(), &length, 0) == S_OK) {
                url.resize(length);
                // Kept in a non-const string because CreateProcessW may write into the command
                // line it is given.
                std::wstring command =
                    L"\"" + edge + L"\" --kiosk \"" + url + L"\" --edge-kiosk-type=fullscreen --no-first-run";
                STARTUPINFOW startup{};
                startup.cb = sizeof startup;
                PROCESS_INFORMATION process{};
                if (CreateProcessW(edge.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                   &process)) {
                    // Closing these handles does not end the browser; it just gives up this
                    // program's hold on it.
                    CloseHandle(process.hThread);
                    CloseHandle(process.hProcess);
                    return true;
                }
            }
        }
    }
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", page.c_str(), nullptr, nullptr, fullScreen ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL));
    // ShellExecuteW reports success with values above 32; lower ones are error codes.
    return result > 32;
}

enum class Mode {
    Open,
    ExtractTo,
    ScreenSaver,
    Configure,
    Preview,
    Usage
};

bool hasSuffix(const std::wstring& text, const std::wstring& suffix)
{
    // The length test comes first, since the subtraction after it would otherwise wrap. Case is
    // ignored, so "BOOK.SCR" matches ".scr".
    return text.size() >= suffix.size() &&
           CompareStringOrdinal(text.c_str() + text.size() - suffix.size(), static_cast<int>(suffix.size()),
                                suffix.c_str(), static_cast<int>(suffix.size()), TRUE) == CSTR_EQUAL;
}

// Screen saver switches come as "/s", "-S", "/c:1234" or "/p 1234".
wchar_t saverSwitch(const std::wstring& argument)
{
    if (argument.size() < 2 || (argument[0] != L'/' && argument[0] != L'-'))
        return 0;
    const wchar_t letter = static_cast<wchar_t>(towlower(argument[1]));
    // A third character must be a colon: "/c:1234" gives c, while "/silent" gives 0 and leads to
    // the usage text.
    if (argument.size() > 2 && argument[2] != L':')
        return 0;
    return (letter == L's' || letter == L'c' || letter == L'p') ? letter : 0;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    // The strings are copied without the program's name, so the single LocalFree below can release
    // the whole block.
    std::vector<std::wstring> args(argv + 1, argv + argc);
    LocalFree(argv);

    OwnFile self;
    // Windows may start a screen saver without a switch to configure it, so a .scr without
    // arguments does not open the book.
    Mode mode = hasSuffix(self.path(), L".scr") ? Mode::Configure : Mode::Open;
    std::wstring target;
    if (!args.empty()) {
        // Without exactly one folder after it, "--extract-to" falls through to Usage, because
        // saverSwitch rejects it too.
        if (args[0] == L"--extract-to" && args.size() == 2) {
            mode = Mode::ExtractTo;
            target = fullPath(args[1]);
        } else if (const wchar_t letter = saverSwitch(args[0])) {
            mode = letter == L's' ? Mode::ScreenSaver : letter == L'c' ? Mode::Configure : Mode::Preview;
        } else {
            mode = Mode::Usage;
        }
    }
    if (mode == Mode::Preview)
        return 0; // no preview in the screen saver settings' little window

    Reporter report(mode == Mode::ExtractTo || mode == Mode::Usage);
    if (mode == Mode::Usage) {
        report.error(L"Usage: LlmPlayer [--extract-to FOLDER]\n"
                     L"Opens the book attached to this program in the browser, or writes its folder into FOLDER.\n"
                     L"As a screen saver: /s shows the book, /c configures, /p previews.");
        return 2;
    }

    Book book;
    std::wstring error;
    // Read before the Configure branch so that its message can carry the book's title; that branch
    // works even if the book is unreadable.
    const bool readable = readBook(self, book, error);
    if (readable && !book.payload.title.empty())
        report.caption = widen(book.payload.title);
    if (mode == Mode::Configure) {
        report.info(L"There is nothing to configure for this screen saver.");
        return 0;
    }
    if (!readable) {
        report.error(error);
        return 1;
    }
    // fullPath gave an empty string, so the folder is named as typed. args[1] exists because
    // ExtractTo requires two arguments.
    if (mode == Mode::ExtractTo && target.empty()) {
        report.error(L"Cannot write into \"" + args[1] + L"\".");
        return 1;
    }

    BookWriter writer(mode == Mode::ExtractTo ? target : temporaryFolder(book));
    if (!writeBook(book, writer)) {
        report.error(writer.failure);
        return 1;
    }
    if (mode == Mode::ExtractTo) {
        report.info(L"The book \"" + report.caption + L"\" was written into \"" + writer.root() + L"\".");
        return 0;
    }
    // ShellExecuteW may hand the request to shell extensions that need COM on this thread.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const std::wstring page = writer.root() + L"\\index.html";
    const bool opened = openInBrowser(page, mode == Mode::ScreenSaver);
    CoUninitialize();
    if (!opened) {
        report.error(L"No browser could be started to show \"" + page + L"\".");
        return 1;
    }
    return 0;
}
