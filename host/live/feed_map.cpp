/*
 * Parses feed-map text into a FeedMap. parse_feed_map strips a byte-order mark and passes each
 * numbered line to a MapReader. The reader drops the comment and a trailing carriage return,
 * splits the line into words, and sends vmo and mmo lines to read_limit and all other lines to
 * read_feed. take then refuses a map with no feed line. Every error goes through fail, which adds
 * the file name and line_, so read_line sets line_ before any check. FeedMap's methods find a
 * quantity's line and derive the maximum speed.
 */
#include "feed_map.h"

#include <algorithm>
#include <sstream>

#include "answer.h"
#include "feed_error.h"
#include "file_reader.h"
#include "property_path.h"

namespace live {

namespace {

// Splits on spaces and tabs only, so blanks at either end or in a row give no empty words; other
// whitespace, such as a form feed, stays inside a word.
std::vector<std::string> words_of(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i == line.size()) return words;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        words.emplace_back(line.substr(start, i - start));
    }
}

class MapReader {
public:
    MapReader(const std::string& file, const FeedableQuantities& feedable) : file_(file), feedable_(feedable) {}

    void read_line(std::string_view text, int number) {
        line_ = number;
        // A NUL byte is no character of a word and no blank: a text file
        // holds none, and one here means the file is something else.
        if (text.find('\0') != std::string_view::npos) fail("a NUL byte");
        // Cutting the comment first also drops a '\r' that came after the '#'.
        if (const std::size_t hash = text.find('#'); hash != std::string_view::npos) text = text.substr(0, hash);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        const std::vector<std::string> words = words_of(text);
        if (words.empty()) return;
        if (words[0] == "vmo" || words[0] == "mmo") {
            read_limit(words);
        } else {
            read_feed(words);
        }
    }

    // The map read; a map that feeds no quantity is refused, since a live
    // feed on it would give the panel nothing.
    FeedMap take() {
        if (map_.lines.empty())
            throw FeedError(file_ + ": the feed map feeds nothing: it has no line QUANTITY PROPERTY (such as "
                                    "'airspeed /velocities/airspeed-kt')");
        return std::move(map_);
    }

private:
    [[noreturn]] void fail(const std::string& reason) const {
        throw FeedError(file_ + ":" + std::to_string(line_) + ": " + reason);
    }

    double positive_number(const std::string& word, const std::string& what) const {
        const Answer number = read_answer(word);
        if (number.kind != AnswerKind::number || number.value <= 0.0)
            fail(what + ": '" + word + "' is not a number above 0");
        return number.value;
    }

    void read_limit(const std::vector<std::string>& words) {
        const std::string& name = words[0];
        if (words.size() < 2) fail(name + ": the value is missing");
        if (words.size() > 2) fail(name + ": unexpected '" + words[2] + "' after the value");
        // limit and seen refer to the field and line tracker of whichever word was given, so one
        // body serves both vmo and mmo; seen stays 0 until set, and line numbers start at 1.
        double& limit = name == "vmo" ? map_.vmo_knots : map_.mmo;
        int& seen = name == "vmo" ? vmo_line_ : mmo_line_;
        if (seen != 0) fail(name + " is set twice (first on line " + std::to_string(seen) + ")");
        seen = line_;
        limit = positive_number(words[1], name);
    }

    void read_feed(const std::vector<std::string>& words) {
        const std::string& quantity = words[0];
        // Checked before the feedable list, so max_speed gets its own reason even if a caller
        // lists it.
        if (quantity == "max_speed") fail("max_speed is not fed: it is the lower of vmo and mmo x airspeed / mach");
        if (std::none_of(feedable_.begin(), feedable_.end(),
                         [&](const FeedableQuantity& known) { return known.name == quantity; }))
            fail("'" + quantity + "' is not a quantity the feed sets (" + quantity_list() + ", vmo, mmo)");
        // The duplicate check comes before the path checks, so a second line for a quantity is
        // reported as a duplicate whatever its path.
        if (const FeedLine* earlier = map_.find(quantity))
            fail(quantity + " is fed twice (first on line " + std::to_string(earlier->line) + ")");
        if (words.size() < 2) fail(quantity + ": the property path is missing");
        const std::string& path = words[1];
        if (std::string fault = property_path_fault(path); !fault.empty())
            fail(quantity + ": '" + path + "' is not a property path: " + fault);
        double factor = 1.0;
        if (words.size() >= 3) {
            const Answer number = read_answer(words[2]);
            // A negative factor is accepted; read_answer gives "nan", "inf" and "1e400" a kind
            // other than number, so they are refused with 0.
            if (number.kind != AnswerKind::number || number.value == 0.0)
                fail(quantity + ": factor '" + words[2] + "' is not a number other than 0");
            factor = number.value;
        }
        if (words.size() > 3) fail(quantity + ": unexpected '" + words[3] + "' after the factor");
        map_.lines.push_back({quantity, path, factor, line_});
    }

    std::string quantity_list() const {
        std::string list;
        for (const FeedableQuantity& known : feedable_) list += (list.empty() ? "" : ", ") + known.name;
        return list;
    }

    std::string file_;
    const FeedableQuantities& feedable_;
    int line_ = 0;
    int vmo_line_ = 0;
    int mmo_line_ = 0;
    FeedMap map_;
};

}  // namespace

const FeedLine* FeedMap::find(std::string_view quantity) const {
    for (const FeedLine& line : lines)
        if (line.quantity == quantity) return &line;
    return nullptr;
}

double FeedMap::max_speed(double airspeed_knots, double mach) const {
    // The negated comparisons also catch NaN. Example: VMO 340, MMO 0.82, 300 knots at Mach 0.8
    // gives min(340, 307.5) = 307.5.
    if (!(mach > 0.0) || !(airspeed_knots > 0.0)) return vmo_knots;
    return std::min(vmo_knots, mmo * airspeed_knots / mach);
}

FeedMap parse_feed_map(std::string_view text, const std::string& file, const FeedableQuantities& feedable) {
    MapReader reader(file, feedable);
    // Editors on Windows may start a UTF-8 file with a byte-order mark.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // The mark is stripped only at the very start of the text.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        reader.read_line(text.substr(0, end), ++number);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return reader.take();
}

FeedMap read_feed_map(const std::string& path, const FeedableQuantities& feedable) {
    const auto text = host::read_file_bytes(path);
    if (!text) throw FeedError(path + ": cannot open the feed map");
    return parse_feed_map(text->bytes, path, feedable);
}

FeedMap usual_feed_map(const FeedableQuantities& feedable) {
    FeedMap map;
    for (const FeedableQuantity& quantity : feedable) map.lines.push_back({quantity.name, quantity.usual_path, 1.0, 0});
    return map;
}

}  // namespace live
