/*
 * Holds accounts and records in memory and answers the catalogue scripts from them. handle turns a
 * request into text fields and uploaded files, then dispatches by script name; every handler calls
 * refusal first, finds records through recordNamed and tests for duplicates with duplicateOf.
 * Records sit in a map keyed by id, so list and find emit lines in ascending id order.
 */
#include "tests/server/Catalogue.h"

#include <charconv>
#include <climits>

#include <unicode/unistr.h>

#include "tests/server/FormData.h"

namespace tarvello::testserver {

// view.php prints these values in exactly this order, and update.php replaces only keys listed
// here.
const std::vector<std::string> kDescriptiveFields = {
    "title",    "producer",    "country",    "genre",    "actors",       "description",
    "title_en", "producer_en", "country_en", "genre_en", "actors_en",    "description_en",
    "trailer",  "video",       "kinopoisk",  "imdb",     "creation_year"};

namespace {

// Turns CR, LF and tab into two-character backslash sequences so a value never breaks a
// tab-separated or line-per-field reply; every other byte passes unchanged.
std::string escaped(const std::string& value)
{
    std::string out;
    for (char c : value) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out;
}

// Accepts only text that from_chars reads to its end: "1999" gives 1999, while "", "+5", "1999 "
// or a value beyond long long give nullopt.
std::optional<long long> wholeNumber(const std::string& text)
{
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// A missing key reads as the empty string, so callers cannot tell an absent field from an empty
// one.
std::string valueOf(const std::map<std::string, std::string>& fields, const std::string& key)
{
    const auto it = fields.find(key);
    return it == fields.end() ? "" : it->second;
}

// Both sides are decoded from UTF-8 and case-folded with ICU before the substring search, so
// matching works beyond ASCII.
bool containsIgnoringCase(const std::string& haystack, const std::string& needle)
{
    icu::UnicodeString h = icu::UnicodeString::fromUTF8(haystack);
    icu::UnicodeString n = icu::UnicodeString::fromUTF8(needle);
    return h.foldCase().indexOf(n.foldCase()) >= 0;
}

HttpReply notFound()
{
    return HttpReply::Text("Not found", 404);
}

}  // namespace

// Always eight tab-separated columns, since a missing field leaves an empty one: id 3 with only
// title "A" gives "3\tA" followed by six more tabs.
std::string RecordLine(const Record& record)
{
    std::string line = std::to_string(record.id);
    for (const char* key : {"title", "producer", "country", "creation_year", "duration", "genre", "actors"})
        line.append(1, '\t').append(escaped(valueOf(record.fields, key)));
    return line;
}

void Catalogue::addAccount(Account account)
{
    // The key is copied out before account is moved into the map; a second account with the same
    // email replaces the first.
    const std::string email = account.email;
    accounts_[email] = std::move(account);
}

int Catalogue::addRecord(Record record)
{
    // Id 0 asks for the next free id; any other id is kept and nextId_ jumps past it, so after ids
    // 1 and 2 a record given id 10 makes the next automatic id 11.
    if (record.id == 0)
        record.id = nextId_;
    nextId_ = std::max(nextId_, record.id + 1);
    const int id = record.id;
    records_[id] = std::move(record);
    return id;
}

std::optional<Record> Catalogue::record(int id) const
{
    const auto it = records_.find(id);
    if (it == records_.end())
        return std::nullopt;
    return it->second;
}

std::vector<Record> Catalogue::records() const
{
    std::vector<Record> all;
    for (const auto& [id, record] : records_)
        all.push_back(record);
    return all;
}

HttpReply Catalogue::handle(const HttpRequest& request)
{
    // GET carries its fields in the query; any other method must send a multipart body whose
    // boundary comes from Content-Type, and a parse error becomes a 400 with the parser's message.
    Fields fields;
    std::map<std::string, StoredFile> files;
    if (request.method == "GET") {
        fields = ParseQuery(request.query);
    } else {
        try {
            for (const FormPart& part : ParseMultipart(request.body, BoundaryOf(request.header("Content-Type")))) {
                // Parts with a filename go to files, the rest to text fields as UTF-8; a later
                // part with the same name overwrites an earlier one.
                if (part.hasFileName)
                    files[part.name] = {part.fileName, part.data};
                else
                    fields[part.name] = part.text();
            }
        } catch (const std::exception& error) {
            return HttpReply::Text(error.what(), 400);
        }
    }

    const std::string script = request.script();
    if (script == "list.php")
        return list(fields);
    if (script == "delete.php")
        return remove(fields);
    if (script == "add.php")
        return add(fields, files);
    if (script == "check.php")
        return check(fields);
    if (script == "find.php")
        return find(fields);
    if (script == "view.php")
        return view(fields);
    if (script == "get_image.php")
        return image(fields);
    if (script == "update.php")
        return update(fields);
    return notFound();
}

std::optional<std::string> Catalogue::refusal(const Fields& fields) const
{
    // The tests run in this order, so a wrong password on a blocked account answers "Wrong
    // password".
    const auto account = accounts_.find(valueOf(fields, "user"));
    if (account == accounts_.end())
        return "User not found";
    if (account->second.password != valueOf(fields, "password"))
        return "Wrong password";
    if (account->second.blocked)
        return "User blocked";
    return std::nullopt;
}

const Record* Catalogue::recordNamed(const Fields& fields) const
{
    const auto id = wholeNumber(valueOf(fields, "id"));
    // An id beyond int names no record; cutting it to int would name another one.
    const bool inRange = id && *id >= INT_MIN && *id <= INT_MAX;
    const auto it = inRange ? records_.find(static_cast<int>(*id)) : records_.end();
    return it == records_.end() ? nullptr : &it->second;
}

std::optional<int> Catalogue::duplicateOf(const std::string& size, const std::string& md5) const
{
    // Scans in id order, so the lowest matching id is reported; size and md5 must both equal as
    // strings.
    for (const auto& [id, record] : records_)
        if (valueOf(record.fields, "size") == size && valueOf(record.fields, "md5") == md5)
            return id;
    return std::nullopt;
}

HttpReply Catalogue::list(const Fields& fields) const
{
    if (auto refused = refusal(fields))
        return HttpReply::Text(*refused);
    std::string reply = "OK";
    // Only the caller's own records are listed; with none the reply is just "OK", and there is no
    // trailing newline.
    for (const auto& [id, record] : records_)
        if (record.owner == valueOf(fields, "user"))
            reply.append(1, '\n').append(RecordLine(record));
    return HttpReply::Text(reply);
}

HttpReply Catalogue::remove(const Fields& fields)
{
    if (auto refused = refusal(fields))
        return HttpReply::Text(*refused);
    const Record* record = recordNamed(fields);
    if (!record || record->owner != valueOf(fields, "user"))
        return HttpReply::Text("Record not found");
    const int id = record->id;  // the key must outlive the node that erase destroys
    records_.erase(id);
    return HttpReply::Text("OK");
}

HttpReply Catalogue::add(const Fields& fields, const std::map<std::string, StoredFile>& files)
{
    if (auto refused = refusal(fields))
        return HttpReply::Text(*refused);
    if (auto id = duplicateOf(valueOf(fields, "size"), valueOf(fields, "md5")))
        return HttpReply::Text("Duplicate " + std::to_string(*id));
    // The new record keeps id 0 so addRecord assigns the next free one; every text field but the
    // credentials is stored, measurements included.
    Record record;
    record.owner = valueOf(fields, "user");
    record.fields = fields;
    record.fields.erase("user");
    record.fields.erase("password");
    record.files = files;
    addRecord(std::move(record));
    return HttpReply::Text("OK");
}

HttpReply Catalogue::check(const Fields& fields) const
{
    if (auto refused = refusal(fields))
        return HttpReply::Text(*refused);
    if (auto id = duplicateOf(valueOf(fields, "size"), valueOf(fields, "md5")))
        return HttpReply::Text("Duplicate " + std::to_string(*id));
    return HttpReply::Text("OK");
}

HttpReply Catalogue::find(const Fields& fields) const
{
    if (auto refused = refusal(fields))
        return HttpReply::Text(*refused);
    // A bound that is missing or not a whole number is ignored; a given bound is inclusive, so
    // years 2000 to 2010 keep "2010" but drop "2011" and "unknown".
    const auto from = wholeNumber(valueOf(fields, "creation_year1"));
    const auto to = wholeNumber(valueOf(fields, "creation_year2"));
    std::string reply = "OK";
    // Searches every account's records, not only the caller's, and all non-empty criteria must
    // match at once.
    for (const auto& [id, record] : records_) {
        bool match = true;
        for (const char* key : {"title", "producer", "country", "genre", "actors"}) {
            const std::string wanted = valueOf(fields, key);
            if (!wanted.empty() && !containsIgnoringCase(valueOf(record.fields, key), wanted))
                match = false;
        }
        const auto year = wholeNumber(valueOf(record.fields, "creation_year"));
        if (from && (!year || *year < *from))
            match = false;
        if (to && (!year || *year > *to))
            match = false;
        if (match)
            reply.append(1, '\n').append(RecordLine(record));
    }
    return HttpReply::Text(reply);
}

HttpReply Catalogue::view(const Fields& fields) const
{
    if (auto refused = refusal(fields))
        return HttpReply::Text(*refused);
    const Record* found = recordNamed(fields);
    if (!found)
        return HttpReply::Text("Record not found");
    const Record& record = *found;
    // Lines 0 and 1, the 17 fields (escaped, so that each stays on its line), then the measurements.
    std::string reply = "OK\n";
    reply += std::to_string(record.id);
    for (const auto& key : kDescriptiveFields)
        reply.append(1, '\n').append(escaped(valueOf(record.fields, key)));
    for (const char* key : {"width", "height", "size", "frames", "fps", "duration", "md5"})
        reply.append(1, '\n').append(valueOf(record.fields, key));
    return HttpReply::Text(reply);
}

HttpReply Catalogue::image(const Fields& fields) const
{
    if (auto refused = refusal(fields))
        return HttpReply::Text(*refused);
    const Record* record = recordNamed(fields);
    if (!record || !record->files.count("table"))
        return HttpReply::Text("Record not found");
    // The bytes go out as uploaded; only the content type is overridden after Text sets its own.
    HttpReply reply = HttpReply::Text(record->files.at("table").bytes);
    reply.contentType = "image/jpeg";
    return reply;
}

HttpReply Catalogue::update(const Fields& fields)
{
    if (auto refused = refusal(fields))
        return HttpReply::Text(*refused);
    const Record* record = recordNamed(fields);
    if (!record || record->owner != valueOf(fields, "user"))
        return HttpReply::Text("Record not found");
    // recordNamed gives a const pointer, so the same record is fetched again through records_ to
    // change it.
    Record& stored = records_.at(record->id);
    // Only descriptive fields present in the request change; a sent empty value clears its field,
    // while measurements and files stay untouched.
    for (const auto& key : kDescriptiveFields)
        if (fields.count(key))
            stored.fields[key] = fields.at(key);
    return HttpReply::Text("OK");
}

}  // namespace tarvello::testserver
