/*
 * Turns the plain-text drive description into a Description and holds the small text helpers that
 * go with it. Parser::Run walks the text line by line: a bracketed line opens a new drive, and a
 * "key = value" line fills in the drive opened last. Each bad line adds one error and parsing goes
 * on with the next line, so one pass reports every problem. Addresses left unset are handed out
 * only after the whole text is read, so they step around every address given anywhere in it. The
 * rest splits ';'-separated failure and name lists, looks up drives and failures, and copies text
 * into caller buffers.
 */
#include "SimDescription.h"

#include <charconv>

namespace cvsim {

namespace {

// A name's position is its DISC_TYPE value, because DiscKindFromName returns the index and Setting
// casts it straight to DISC_TYPE. The names must stay in enum order; the static_assert below
// checks only the count.
constexpr std::string_view kDiscKinds[] = {
    "unknown", "cdrom",     "cdr",    "cdrw",     "dvdrom",  "dvdr",      "dvdram",  "dvdrwro",
    "dvdrwsr", "dvdplusrw", "ddcdrom", "ddcdr",   "ddcdrw",  "dvdplusr",  "none",    "dvdplusr_dl",
    "bdrom",   "dvdr_dl",   "bdr",    "bdre",     "hddvdrom", "hddvdr",   "hddvdrw",
};
static_assert(std::size(kDiscKinds) == DISC_TYPE_HDDVDRW + 1);

// Only ASCII capitals change, so bytes from 0x80 up compare as they are.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameAscii(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

// Only spaces and tabs are taken from the front. A trailing '\r' goes too, so lines ending in CR
// LF parse like lines ending in LF.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The next blank-separated word of s, removed from it.
std::string_view NextWord(std::string_view& s)
{
    // Trimming before and after leaves s at the next word or empty: "  cdr  dvdr" yields "cdr" and
    // leaves "dvdr".
    s = Trim(s);
    std::size_t n = 0;
    while (n < s.size() && s[n] != ' ' && s[n] != '\t')
        ++n;
    std::string_view word = s.substr(0, n);
    s.remove_prefix(n);
    s = Trim(s);
    return word;
}

// Reads decimal, or hexadecimal after "0x" ("0x1F" gives 31). The whole text must be used, so
// "12x" fails. "0x" alone is too short to switch base, so it fails as decimal at the 'x'. A '-' is
// accepted only when T is signed.
template <class T>
bool ParseNumber(std::string_view s, T& out)
{
    if (s.empty())
        return false;
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        base = 16;
    }
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out, base);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool IsDeviceName(std::string_view s)
{
    // Accepts "CdRom" in any case followed by one to three digits, such as "cdrom7". "CdRom1234"
    // is too long and "CdRom" alone is too short.
    if (s.size() < 6 || s.size() > 8 || !SameAscii(s.substr(0, 5), "CdRom"))
        return false;
    for (char c : s.substr(5))
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool Printable(std::string_view s)
{
    // Bytes from 0x80 up pass. A tab inside a line fails here, since only the ends of the line
    // were trimmed before this check.
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f)
            return false;
    return true;
}

// Media words of a read or write line; an unknown word is an error.
bool ParseMedia(std::string_view value, bool allowTest, MediaSet& set, std::string& error)
{
    // The set is reset first, so a repeated read or write line replaces the earlier one instead of
    // adding to it.
    set = MediaSet{};
    while (!value.empty()) {
        const std::string_view w = NextWord(value);
        if (w == "cdr") set.cdr = true;
        else if (w == "cde") set.cde = true;
        else if (w == "dvdrom" && !allowTest) set.dvdrom = true;
        else if (w == "dvdr") set.dvdr = true;
        else if (w == "dvdram") set.dvdram = true;
        else if (w == "dvdplusrw") set.dvdplusrw = true;
        else if (w == "dvdplusr") set.dvdplusr = true;
        else if (w == "dvdplusr_dl") set.dvdplusrdl = true;
        else if (w == "test" && allowTest) set.test = true;
        else {
            error = "unknown medium '" + std::string(w) + "'";
            return false;
        }
    }
    return true;
}

// "audio 300, audio 450, data": a kind and a sector count per track; only the last may leave its count out.
bool ParseTracks(std::string_view value, std::vector<TrackSpec>& tracks, std::string& error)
{
    tracks.clear();
    while (!value.empty()) {
        const auto comma = value.find(',');
        // Entries are split on commas. An empty entry between two commas has no kind and fails
        // below, while a single trailing comma ends the loop harmlessly.
        std::string_view entry = value.substr(0, comma);
        value.remove_prefix(comma == std::string_view::npos ? value.size() : comma + 1);
        const std::string_view kind = NextWord(entry);
        TrackSpec t;
        if (kind == "audio") {
            t.audio = true;
        } else if (kind != "data") {
            error = "track kind must be audio or data, not '" + std::string(kind) + "'";
            return false;
        }
        // The count, then marks for a damaged table of contents: "badentry" (its entry is marked invalid) and
        // "badinfo" (its track information is).
        bool counted = false;
        while (!entry.empty()) {
            const std::string_view word = NextWord(entry);
            if (word == "badentry") {
                t.badEntry = true;
            } else if (word == "badinfo") {
                t.badInfo = true;
            } else if (counted || t.badEntry || t.badInfo || !ParseNumber(word, t.sectors) || t.sectors == 0 ||
                       t.sectors > 4000000) {
                error = "a track's sector count must be a number from 1 to 4000000, then badentry or badinfo";
                return false;
            } else {
                counted = true;
            }
        }
        // The previous track is checked only when a next one arrives, so a track without a count
        // is accepted only while nothing follows it; "data, audio 300" fails here.
        if (!tracks.empty() && tracks.back().sectors == 0) {
            error = "only the last track may leave its sector count out";
            return false;
        }
        // 99 tracks fit; the hundredth fails before it is added.
        if (tracks.size() >= kMaxTracks) {
            error = "more than 99 tracks";
            return false;
        }
        tracks.push_back(t);
    }
    if (tracks.empty())
        error = "tracks needs at least one track";
    return error.empty();
}

class Parser {
public:
    Description Run(std::string_view text)
    {
        if (text.size() > kMaxDescriptionBytes) {
            Error(0, "description larger than 1 MB");
            return std::move(d_);
        }
        int lineNo = 0;
        // One flag per drive, pushed by Section in step with d_.drives; it tells AssignAddresses
        // which drives already hold an address of their own.
        std::vector<bool> addressGiven;
        while (!text.empty()) {
            const auto nl = text.find('\n');
            std::string_view line = text.substr(0, nl);
            // The last line needs no newline; without one the whole rest is taken and the loop
            // ends.
            text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
            ++lineNo;
            line = Trim(line);
            // Comment and blank lines still count toward the line numbers used in errors.
            if (line.empty() || line[0] == '#' || line[0] == ';')
                continue;
            if (!Printable(line)) {
                Error(lineNo, "control character in line");
                continue;
            }
            if (line.front() == '[') {
                Section(lineNo, line, addressGiven);
                continue;
            }
            const auto eq = line.find('=');
            if (eq == std::string_view::npos) {
                Error(lineNo, "expected 'key = value' or '[CdRom<n>]'");
                continue;
            }
            // current_ is false before the first section and after a rejected section line.
            // Settings there each add an error instead of landing in the previous drive.
            if (!current_) {
                Error(lineNo, "setting outside a drive section");
                continue;
            }
            Setting(lineNo, Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)), addressGiven);
        }
        AssignAddresses(addressGiven);
        return std::move(d_);
    }

private:
    void Error(int line, std::string text) { d_.errors.push_back({line, std::move(text)}); }

    void Section(int lineNo, std::string_view line, std::vector<bool>& addressGiven)
    {
        // Clearing current_ first means any failure below leaves the following settings without a
        // drive.
        current_ = false;
        if (line.back() != ']') {
            Error(lineNo, "section name without ']'");
            return;
        }
        // Blanks inside the brackets are ignored. The duplicate check goes through FindByName, so
        // "[cdrom0]" after "[CdRom0]" counts as the same drive described twice.
        const std::string_view name = Trim(line.substr(1, line.size() - 2));
        if (!IsDeviceName(name)) {
            Error(lineNo, "device name must be CdRom followed by a number");
            return;
        }
        if (FindByName(d_, name)) {
            Error(lineNo, "drive " + std::string(name) + " described twice");
            return;
        }
        if (d_.drives.size() >= kMaxDrives) {
            Error(lineNo, "more than 64 drives");
            return;
        }
        Drive drive;
        drive.name = std::string(name);
        drive.line = lineNo;
        d_.drives.push_back(std::move(drive));
        addressGiven.push_back(false);
        current_ = true;
    }

    void Setting(int lineNo, std::string_view key, std::string_view value, std::vector<bool>& addressGiven)
    {
        // Run calls Setting only while current_ is true, and Section sets it just after pushing a
        // drive, so back() is the current section's drive. A repeated key overrides the earlier
        // one.
        Drive& drive = d_.drives.back();
        std::string error;
        if (key == "vendor" || key == "product" || key == "revision") {
            // The lengths of a drive's inquiry data.
            const std::size_t limit = key == "vendor" ? 8 : key == "product" ? 16 : 4;
            // A value that is too long is rejected and leaves the field as it was.
            if (value.size() > limit)
                error = std::string(key) + " longer than " + std::to_string(limit) + " characters";
            else
                (key == "vendor" ? drive.vendor : key == "product" ? drive.product : drive.revision) = value;
        } else if (key == "address") {
            unsigned v[4];
            std::string_view rest = value;
            bool ok = true;
            for (unsigned& x : v)
                ok = ok && ParseNumber(NextWord(rest), x) && x <= 255;
            if (!ok || !rest.empty()) {
                error = "address must be four numbers 0 to 255: port bus target lun";
            } else {
                // A drive may repeat its own address; only another drive's claim is an error. On a
                // clash the address is cleared and the flag stays false, so AssignAddresses gives
                // the drive one of its own later.
                const Drive* other = FindByAddress(d_, v[0], v[1], v[2], v[3]);
                if (other && other != &drive)
                    error = "address already used by " + other->name;
                // The leading 1 marks the address valid, which FindByAddress requires before it
                // compares anything.
                drive.address = {1, static_cast<UCHAR_>(v[0]), static_cast<UCHAR_>(v[1]), static_cast<UCHAR_>(v[2]),
                                 static_cast<UCHAR_>(v[3])};
                addressGiven.back() = error.empty();
                if (!error.empty())
                    drive.address = {};
            }
        } else if (key == "letter") {
            // Clearing bit 0x20 turns a lowercase ASCII letter into its capital, so "e" and "e:"
            // both give 'E'. "none" passes without an error and leaves the letter as it is.
            const char c = value.size() >= 1 ? static_cast<char>(value[0] & ~0x20) : 0;
            const bool colon = value.size() == 2 && value[1] == ':';
            if ((value.size() == 1 || colon) && c >= 'A' && c <= 'Z')
                drive.letter = c;
            else if (value != "none")
                error = "letter must be A to Z or none";
        } else if (key == "buffer") {
            if (!ParseNumber(value, drive.bufferKB) || drive.bufferKB > 1048576)
                error = "buffer must be a size in KB, at most 1048576";
        } else if (key == "opendelay") {
            if (!ParseNumber(value, drive.openDelayMs) || drive.openDelayMs > 30000)
                error = "opendelay must be milliseconds, at most 30000";
        } else if (key == "readrate") {
            if (!ParseNumber(value, drive.readRateKB) || drive.readRateKB == 0 || drive.readRateKB > 1048576)
                error = "readrate must be KB a second, 1 to 1048576";
        } else if (key == "read") {
            // Read lines may name dvdrom but not test; write lines are the other way round.
            ParseMedia(value, false, drive.read, error);
        } else if (key == "write") {
            ParseMedia(value, true, drive.write, error);
        } else if (key == "disc") {
            std::string_view rest = value;
            // The first word is the kind, matched exactly in lower case. Everything after it,
            // blanks included, is the image path, so "dvdrom C:\discs\my disc.iso" keeps the
            // space. DISC_TYPE_NO_MEDIA must stand alone; every other kind needs a path.
            const std::string_view kind = NextWord(rest);
            const int t = DiscKindFromName(kind);
            if (t < 0)
                error = "unknown disc kind '" + std::string(kind) + "'";
            else if (t == DISC_TYPE_NO_MEDIA && !rest.empty())
                error = "disc none takes no image";
            else if (t != DISC_TYPE_NO_MEDIA && rest.empty())
                error = "disc needs an image file after its kind";
            else {
                drive.disc = static_cast<DISC_TYPE>(t);
                drive.image = std::string(rest);
            }
        } else if (key == "tracks") {
            // A failed tracks line drops the tracks parsed before the error instead of keeping a
            // partial list.
            if (!ParseTracks(value, drive.tracks, error))
                drive.tracks.clear();
        } else {
            error = "unknown setting '" + std::string(key) + "'";
        }
        if (!error.empty())
            Error(lineNo, error);
    }

    // Drives without an address of their own get port 1, bus 0, the first free target, LUN 0.
    void AssignAddresses(const std::vector<bool>& addressGiven)
    {
        // target only grows, and any address already taken is stepped over. Automatic targets are
        // therefore unique among themselves and never equal a given port 1, bus 0, LUN 0 address.
        // With one drive given "1 0 0 0" and two without, the two get targets 1 and 2.
        unsigned target = 0;
        for (std::size_t i = 0; i < d_.drives.size(); ++i) {
            if (addressGiven[i])
                continue;
            while (FindByAddress(d_, 1, 0, static_cast<std::uint8_t>(target), 0))
                ++target;
            // Fields are valid flag, port 1, bus 0, target, LUN 0.
            d_.drives[i].address = {1, 1, 0, static_cast<UCHAR_>(target), 0};
            ++target;
        }
    }

    Description d_;
    bool current_ = false;
};

}  // namespace

Description ParseDescription(std::string_view text) { return Parser().Run(text); }

const Drive* FindByName(const Description& d, std::string_view name)
{
    for (const Drive& drive : d.drives)
        if (SameAscii(drive.name, name))
            return &drive;
    return nullptr;
}

const Drive* FindByAddress(const Description& d, std::uint8_t port, std::uint8_t bus, std::uint8_t target,
                           std::uint8_t lun)
{
    for (const Drive& drive : d.drives) {
        const auto& a = drive.address;
        if (a.m__BOOLEAN__IsValid && a.m__UCHAR__PortID == port && a.m__UCHAR__BusID == bus &&
            a.m__UCHAR__TargetID == target && a.m__UCHAR__LUN == lun)
            return &drive;
    }
    return nullptr;
}

std::string_view DiscKindName(DISC_TYPE t)
{
    // Values outside the table read as "unknown" rather than indexing past it.
    return (t >= 0 && t <= DISC_TYPE_HDDVDRW) ? kDiscKinds[t] : std::string_view("unknown");
}

int DiscKindFromName(std::string_view name)
{
    for (std::size_t i = 0; i < std::size(kDiscKinds); ++i)
        if (kDiscKinds[i] == name)
            return static_cast<int>(i);
    return -1;
}

std::vector<Failure> ParseFailures(std::string_view entries)
{
    std::vector<Failure> failures;
    while (!entries.empty()) {
        // Each entry is trimmed. An entry without '=', with an empty function, or with an
        // unreadable result is dropped silently. "Open=-3,5,no access" gives result -3, system
        // error 5 and text "no access"; "Close=-1" gives only the result.
        const auto semi = entries.find(';');
        std::string_view entry = Trim(entries.substr(0, semi));
        entries.remove_prefix(semi == std::string_view::npos ? entries.size() : semi + 1);
        const auto eq = entry.find('=');
        if (eq == std::string_view::npos)
            continue;
        Failure f;
        f.function = std::string(Trim(entry.substr(0, eq)));
        std::string_view rest = entry.substr(eq + 1);
        auto field = [&rest]() {
            const auto comma = rest.find(',');
            std::string_view v = Trim(rest.substr(0, comma));
            rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
            return v;
        };
        // Checked before any field is taken: a comma after the result means a system error must
        // follow and parse, or the whole entry is dropped.
        const bool hasError = rest.find(',') != std::string_view::npos;
        if (f.function.empty() || !ParseNumber(field(), f.result))
            continue;
        if (hasError) {
            const std::string_view err = field();
            if (!err.empty() && err[0] == '-') {
                // Parsing as unsigned would reject the '-', so the value goes through int32; "-1"
                // becomes 0xFFFFFFFF.
                std::int32_t v = 0;  // a negative system error stands for its 32-bit pattern
                if (!ParseNumber(err, v))
                    continue;
                f.systemError = static_cast<std::uint32_t>(v);
            } else if (!ParseNumber(err, f.systemError)) {
                continue;
            }
            // The text is the rest of the entry, untrimmed, so it may itself contain commas.
            f.text = std::string(rest);
        }
        failures.push_back(std::move(f));
    }
    return failures;
}

const Failure* FindFailure(const std::vector<Failure>& failures, std::string_view function)
{
    // The first match wins, so a "*" entry placed before a named one takes precedence over it.
    for (const Failure& f : failures)
        if (f.function == function || f.function == "*")
            return &f;
    return nullptr;
}

bool NamesFunction(std::string_view list, std::string_view function)
{
    while (!list.empty()) {
        const auto semi = list.find(';');
        const std::string_view name = Trim(list.substr(0, semi));
        list.remove_prefix(semi == std::string_view::npos ? list.size() : semi + 1);
        // Empty names, as between ";;", never match.
        if (!name.empty() && (name == function || name == "*"))
            return true;
    }
    return false;
}

void CopyText(char* buffer, std::uint32_t size, std::string_view text)
{
    if (!buffer || size == 0)
        return;
    // At most size - 1 characters are copied, then a zero; with size 4, "hello" gives "hel".
    const std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
    text.copy(buffer, n);
    buffer[n] = 0;
}

}  // namespace cvsim
