/*
 * Runs external archive tools through the shell and turns their printed listings into one common
 * form that tests can compare with the readers' results. The JSON answer goes through a small
 * recursive parser, and the two plain-text answers are split line by line. A missing tool or a
 * failed command gives no listing at all, which a caller can tell from a listing without members.
 */
#include "archive_listing.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>
#include <utility>

namespace tv::test {
namespace {

// Collects everything the command prints until its end. A nonzero exit status discards the text,
// so a partial listing from a failing tool is not taken for a full one.
std::optional<std::string> run(const std::string& command) {
    FILE* p = popen(command.c_str(), "r");
    if (!p) return std::nullopt;
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    if (pclose(p) != 0) return std::nullopt;
    return out;
}

// For paths without an apostrophe: the shell then takes spaces and characters such as $ literally,
// as one word.
std::string quoted(const std::string& path) {
    return "'" + path + "'";
}

// Enough JSON for lsar's answers: objects, arrays, strings, numbers, literals.
struct Json {
    enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
    // Also holds 1 for true and 0 for false or null, but number_of reads it for kind Number only.
    double number = 0;
    bool ascii = true;  // a string without characters beyond U+007F
    std::string text;
    std::vector<Json> items;
    std::vector<std::pair<std::string, Json>> fields;

    // The first of several equal keys wins. A value that is not an object has no fields, so it
    // gives null too. The pointer leads into this value and lasts no longer than it does.
    const Json* get(std::string_view key) const {
        for (const auto& [k, v] : fields)
            if (k == key) return &v;
        return nullptr;
    }
    // A missing key and a value of another kind, a literal true included, both give 0.
    double number_of(std::string_view key) const {
        const Json* v = get(key);
        return v && v->kind == Number ? v->number : 0;
    }
};

// Recursive descent over one shared position: each method moves i_ past what it accepted, and a
// false result abandons the whole parse without stepping back. The parser only views the text,
// which must outlive it, while the values it returns own their strings.
class JsonParser {
  public:
    explicit JsonParser(std::string_view s) : s_(s) {}
    // Stops after the first complete value; text following it is not examined.
    std::optional<Json> parse() {
        Json v;
        if (!value(v)) return std::nullopt;
        return v;
    }

  private:
    void blanks() {
        while (i_ < s_.size() &&
               (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t'))
            ++i_;
    }
    // Blanks are skipped even when the character does not match, so a failed call can still move
    // i_, though never past anything that matters.
    bool eat(char c) {
        blanks();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    // Appends the decoded text to out. ascii is only ever cleared here, so the caller must pass it
    // in as true. An unterminated string fails at the closing quote.
    bool string(std::string& out, bool& ascii) {
        if (!eat('"')) return false;
        while (i_ < s_.size() && s_[i_] != '"') {
            char c = s_[i_++];
            if (c != '\\') {
                if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
                out += c;
                continue;
            }
            if (i_ >= s_.size()) return false;
            char e = s_[i_++];
            switch (e) {
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'u': {
                    if (i_ + 4 > s_.size()) return false;
                    unsigned code = static_cast<unsigned>(
                        std::strtoul(std::string(s_.substr(i_, 4)).c_str(), nullptr, 16));
                    i_ += 4;
                    if (code >= 0x80) ascii = false;
                    out += static_cast<char>(code & 0xFF);
                    break;
                }
                // An escaped quote, backslash or slash stands for itself.
                default:
                    out += e;
            }
        }
        return eat('"');
    }
    bool value(Json& v) {
        blanks();
        if (i_ >= s_.size()) return false;
        char c = s_[i_];
        if (c == '{') {
            ++i_;
            v.kind = Json::Object;
            // The empty object is settled first because the loop below insists on a key; for the
            // same reason a comma before the closing brace fails.
            if (eat('}')) return true;
            do {
                std::string key;
                bool ascii = true;
                Json item;
                if (!string(key, ascii) || !eat(':') || !value(item)) return false;
                v.fields.emplace_back(std::move(key), std::move(item));
            } while (eat(','));
            return eat('}');
        }
        if (c == '[') {
            ++i_;
            v.kind = Json::Array;
            if (eat(']')) return true;
            do {
                Json item;
                if (!value(item)) return false;
                v.items.push_back(std::move(item));
            } while (eat(','));
            return eat(']');
        }
        if (c == '"') {
            v.kind = Json::String;
            return string(v.text, v.ascii);
        }
        for (std::string_view word : {"true", "false", "null"}) {
            if (s_.substr(i_, word.size()) == word) {
                i_ += word.size();
                v.kind = word == "null" ? Json::Null : Json::Bool;
                v.number = word == "true";
                return true;
            }
        }
        char* end = nullptr;
        // strtod needs a terminated string, which a view does not promise, so up to 64 characters
        // are copied. The distance it read is then added to i_: "42,", for example, moves it by 2.
        std::string rest(s_.substr(i_, 64));
        v.number = std::strtod(rest.c_str(), &end);
        // Nothing converted means that no value starts here, as with the bracket after a trailing
        // comma in an array.
        if (end == rest.c_str()) return false;
        v.kind = Json::Number;
        i_ += static_cast<size_t>(end - rest.c_str());
        return true;
    }

    std::string_view s_;
    size_t i_ = 0;
};

// Text with other characters is refused, since the parser may have cut them to one byte and a
// comparison would mislead.
std::optional<std::string> ascii_comment(const Json& entry) {
    const Json* c = entry.get("XADComment");
    if (!c || c->kind != Json::String || !c->ascii) return std::nullopt;
    return c->text;
}

}  // namespace

bool have_tool(const char* name) {
    return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

std::optional<Listing> lsar_listing(const std::string& path) {
    if (!have_tool("lsar")) return std::nullopt;
    auto out = run("TZ=UTC lsar -j " + quoted(path) + " 2>/dev/null");
    if (!out) return std::nullopt;
    auto json = JsonParser(*out).parse();
    if (!json) return std::nullopt;
    const Json* contents = json->get("lsarContents");
    if (!contents || contents->kind != Json::Array) return std::nullopt;
    Listing listing;
    for (const Json& e : contents->items) {
        ListedMember m;
        if (const Json* name = e.get("XADFileName")) m.path = name->text;
        m.size = static_cast<uint32_t>(e.number_of("XADFileSize"));
        // Reading ends with the seconds, so a zone after them is ignored. Fields that cannot be
        // read stay 0.
        if (const Json* date = e.get("XADLastModificationDate"))
            std::sscanf(date->text.c_str(), "%d-%d-%d %d:%d:%d", &m.year, &m.month, &m.day, &m.hour,
                        &m.minute, &m.second);
        m.directory = e.number_of("XADIsDirectory") != 0;
        m.deleted = e.number_of("ZooIsDeleted") != 0;
        // The flags arrive as a double and need an integer for the bit test.
        m.continued = (static_cast<int>(e.number_of("ARJFlags")) & 0x04) != 0;
        m.comment = ascii_comment(e);
        listing.members.push_back(std::move(m));
    }
    if (const Json* props = json->get("lsarProperties")) listing.comment = ascii_comment(*props);
    return listing;
}

std::optional<Listing> zipinfo_listing(const std::string& path) {
    if (!have_tool("unzip")) return std::nullopt;
    auto out = run("TZ=UTC unzip -Z -T " + quoted(path) + " 2>/dev/null");
    if (!out) return std::nullopt;
    // -rw-r--r--  3.0 unx        3 t- stor 20990615.123456 A.TXT
    Listing listing;
    std::istringstream lines(*out);
    for (std::string line; std::getline(lines, line);) {
        // Entry lines start with their mode, so this drops the heading and totals, along with
        // entries of other types such as links.
        if (line.size() < 10 || (line[0] != '-' && line[0] != 'd')) continue;
        std::istringstream fields(line);
        std::string mode, version, os, type, method, stamp;
        ListedMember m;
        if (!(fields >> mode >> version >> os >> m.size >> type >> method >> stamp)) continue;
        // The rest of the line is taken whole, so blanks inside a path survive.
        fields >> std::ws;
        std::getline(fields, m.path);
        // The widths split the unbroken digits: 20990615.123456 becomes 2099, 6, 15 and 12, 34,
        // 56.
        std::sscanf(stamp.c_str(), "%4d%2d%2d.%2d%2d%2d", &m.year, &m.month, &m.day, &m.hour,
                    &m.minute, &m.second);
        m.directory = mode[0] == 'd';
        listing.members.push_back(std::move(m));
    }
    return listing;
}

std::optional<Listing> arj_listing(const std::string& path) {
    if (!have_tool("arj")) return std::nullopt;
    auto out = run("TZ=UTC arj l " + quoted(path) + " 2>/dev/null");
    if (!out) return std::nullopt;
    // Between two rulers:  A.TXT  3  3 1.000 99-06-15 12:34:56 -rw-r--r-- ---   0 >
    Listing listing;
    std::istringstream lines(*out);
    int rulers = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("------------", 0) == 0) {
            ++rulers;
            continue;
        }
        // Members stand after the first ruler and before the second; the heading comes at count 0
        // and the totals at count 2.
        if (rulers != 1) continue;
        std::istringstream fields(line);
        std::string packed, ratio, date, time, word;
        ListedMember m;
        // The path is read as a single word, and a line whose following words do not fit is
        // skipped.
        if (!(fields >> m.path >> m.size >> packed >> ratio >> date >> time)) continue;
        std::sscanf(date.c_str(), "%d-%d-%d", &m.year, &m.month, &m.day);
        std::sscanf(time.c_str(), "%d:%d:%d", &m.hour, &m.minute, &m.second);
        m.two_digit_year = true;
        // The number of trailing columns does not matter: a lone ">" among them marks the
        // continuation.
        while (fields >> word)
            if (word == ">") m.continued = true;
        listing.members.push_back(std::move(m));
    }
    return listing;
}

}  // namespace tv::test
