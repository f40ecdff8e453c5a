// The real TarvelloDesk against the loopback catalogue server, on replies that a stranger's records or a hostile
// server can bring: for each case the client's peak memory and the time from the request until its window answers
// again. Each case starts a fresh client on an X server of its own (Xvfb) from a folder of its own, with its
// account in its settings file; a preloaded library (desk_bench_redirect) sends its requests to the loopback
// server. A window answers when it replies to the window manager's ping (_NET_WM_PING), which the program's
// event loop handles, and keeps replying for a whole second.
//
// Usage: desk_bench [TarvelloDesk]   (default: the TarvelloDesk beside desk_bench)
// LIMIT=seconds waits at most that long for a window to answer (default 900); CASES="3 4" runs only those cases.
// Needs Xvfb and xdotool.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include "tests/server/CatalogueServer.h"
#include "tests/server/TestJpeg.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
namespace ts = tarvello::testserver;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

const char* const CatalogueHost = "catalogue.tarvello.example";  // the client's own server address
const char* const Account = "bench@tarvello.example";

pid_t spawn(const std::vector<std::string>& words, const std::vector<std::string>& extraEnvironment = {})
{
    std::vector<char*> argv;
    for (const std::string& word : words)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> variables(extraEnvironment);
    for (char** e = environ; *e; ++e)
        variables.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) {
        std::fprintf(stderr, "Cannot start %s\n", argv[0]);
        std::exit(1);
    }
    return pid;
}

void stop(pid_t pid)
{
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// A JPEG picture of a colour pattern, `progressive` in the library's own scans with colour at full resolution (as
// the heaviest to decode), else in one scan with colour at half resolution (as the analyzer writes its pictures).
std::string writeJpeg(int width, int height, bool progressive)
{
    return ts::WriteJpeg({.width = width, .height = height, .subsampled = !progressive, .scans = progressive ? 0 : 1},
                         [width](int y, unsigned char* samples) {
                             for (int x = 0; x < width; ++x, samples += 3) {
                                 samples[0] = (x / 40 + y / 40) % 2 ? 230 : 40;
                                 samples[1] = static_cast<unsigned char>(x * 255 / width);
                                 samples[2] = static_cast<unsigned char>(y % 256);
                             }
                         });
}

// Record lines as a catalogue holds them, until `bytes` are reached.
std::string realisticRows(std::size_t bytes, std::size_t& rows)
{
    std::string reply = "OK";
    for (rows = 0; reply.size() < bytes; ++rows) {
        const std::string id = std::to_string(100000 + rows);
        reply += "\n" + id + "\tФильм " + id + "\tРежиссёр\tСССР\t1975\t5400\tдрама\tАктёр " + id;
    }
    return reply;
}

// The X server and the pings to the client's window.
class Display {
public:
    Display()
    {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            std::exit(1);
        server_ = spawn(
            {"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", "1600x1000x24", "-nolisten", "tcp"});
        close(pipeFds[1]);
        std::string number;
        char c = 0;
        while (read(pipeFds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(pipeFds[0]);
        name_ = ":" + number;
        connection_ = xcb_connect(name_.c_str(), nullptr);
        if (number.empty() || xcb_connection_has_error(connection_)) {
            std::fprintf(stderr, "Cannot start Xvfb\n");
            std::exit(1);
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        // The client answers a ping to the root window, to those who listen for its structure changes.
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        protocols_ = atom("WM_PROTOCOLS");
        ping_ = atom("_NET_WM_PING");
        pid_ = atom("_NET_WM_PID");
        xcb_flush(connection_);
    }
    ~Display()
    {
        xcb_disconnect(connection_);
        stop(server_);
    }
    const std::string& name() const { return name_; }

    // A mapped top-level window of process `pid`; 0 while there is none.
    xcb_window_t windowOf(pid_t pid)
    {
        xcb_window_t found = 0;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr);
        if (!tree)
            return 0;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
            xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
                connection_, xcb_get_window_attributes(connection_, children[i]), nullptr);
            const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(attributes);
            xcb_get_property_reply_t* property = xcb_get_property_reply(
                connection_, xcb_get_property(connection_, 0, children[i], pid_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
            if (viewable && property && xcb_get_property_value_length(property) == 4 &&
                *static_cast<uint32_t*>(xcb_get_property_value(property)) == static_cast<uint32_t>(pid))
                found = children[i];
            std::free(property);
        }
        std::free(tree);
        return found;
    }

    // Pings `window` and waits up to `patience` for its answer; true when it came.
    bool answers(xcb_window_t window, std::chrono::milliseconds patience)
    {
        const uint32_t stamp = ++stamp_;
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = protocols_;
        message.data.data32[0] = ping_;
        message.data.data32[1] = stamp;
        message.data.data32[2] = window;
        xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(connection_);
        const auto until = Clock::now() + patience;
        while (Clock::now() < until) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const auto* reply = reinterpret_cast<xcb_client_message_event_t*>(event);
                const bool ours = (event->response_type & 0x7F) == XCB_CLIENT_MESSAGE && reply->type == protocols_ &&
                                  reply->data.data32[0] == ping_ && reply->data.data32[1] == stamp;
                std::free(event);
                if (ours)
                    return true;
            }
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }

private:
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, strlen(name), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : 0;
        std::free(reply);
        return atom;
    }

    pid_t server_ = 0;
    std::string name_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t protocols_ = 0, ping_ = 0, pid_ = 0;
    uint32_t stamp_ = 0;
};

// The client's peak memory so far, in MB (VmHWM).
long peakMegabytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6)) / 1024;
    return -1;
}

struct Case {
    std::string what;
    // The account's records and scripted replies; gives the size of what it made.
    std::function<std::string(ts::CatalogueServer&)> prepare;
    bool opensRecord;         // the user opens the first record of the list (Ctrl+E in the main window)
    std::string timedScript;  // the clock starts when this script's request arrives
    // Where the user then clicks in the record form, once it answers: the clock starts again with the click.
    std::optional<std::pair<int, int>> formClick = {};
};

class Bench {
public:
    Bench(std::string client, std::string redirect, std::chrono::seconds limit)
        : client_(std::move(client)),
          redirect_(std::move(redirect)),
          limit_(limit)
    {
    }

    void run(const Case& c)
    {
        ts::CatalogueServer server(std::string("DNS:") + CatalogueHost);
        server.start();
        server.addAccount(Account, "secret");
        const std::string what = c.what + " (" + c.prepare(server) + ")";

        const fs::path folder = fs::temp_directory_path() / ("desk_bench." + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "temp");
        fs::copy_file(client_, folder / "TarvelloDesk");
        std::ofstream(folder / "TarvelloDesk.ini") << "[Account]\nUserName=" << Account << "\nPassword=secret\n";
        const pid_t pid = spawn(
            {(folder / "TarvelloDesk").string()},
            {"DISPLAY=" + display_.name(), "QT_QPA_PLATFORM=xcb", "LD_PRELOAD=" + redirect_,
             "DESK_BENCH_CONNECT_TO=" + std::string(CatalogueHost) + ":443:127.0.0.1:" + std::to_string(server.port()),
             "DESK_BENCH_CA=" + server.caFile()});

        const auto deadline = Clock::now() + limit_;
        std::optional<double> seconds;
        xcb_window_t window = 0;
        const auto requested = [&server](const std::string& script) {
            for (const ts::HttpRequest& request : server.requests())
                if (request.script() == script)
                    return true;
            return false;
        };
        if (c.opensRecord) {
            // The list loads a second after start; once the main window answers, the user opens the record.
            while (Clock::now() < deadline && !(requested("list.php") && (window = display_.windowOf(pid)) != 0))
                std::this_thread::sleep_for(20ms);
            answersForASecond(window, deadline);
            waitpid(spawn({"xdotool", "windowfocus", "--sync", std::to_string(window), "key", "ctrl+e"},
                          {"DISPLAY=" + display_.name()}),
                    nullptr, 0);
        }
        while (Clock::now() < deadline && !requested(c.timedScript))
            std::this_thread::sleep_for(5ms);
        auto start = Clock::now();
        while (Clock::now() < deadline && (window = display_.windowOf(pid)) == 0)
            std::this_thread::sleep_for(20ms);
        std::optional<Clock::time_point> answered = answersForASecond(window, deadline);
        if (answered && c.formClick) {
            waitpid(spawn({"xdotool", "search", "--sync", "--limit", "1", "--pid", std::to_string(pid), "--name",
                           "Просмотр", "mousemove", "--window", "%1", std::to_string(c.formClick->first),
                           std::to_string(c.formClick->second), "click", "1"},
                          {"DISPLAY=" + display_.name()}),
                    nullptr, 0);
            start = Clock::now();
            answered = answersForASecond(window, deadline);
        }
        if (answered)
            seconds = std::chrono::duration<double>(*answered - start).count();
        const long peak = peakMegabytes(pid);
        stop(pid);
        fs::remove_all(folder);
        if (seconds)
            std::printf("%-75s peak %6ld MB   answers after %7.2f s\n", what.c_str(), peak, *seconds);
        else
            std::printf("%-75s peak %6ld MB   no answer within %lld s\n", what.c_str(), peak,
                        static_cast<long long>(limit_.count()));
        std::fflush(stdout);
    }

private:
    // The moment from which `window` answered every ping for a second; nullopt when it did not by `deadline`.
    std::optional<Clock::time_point> answersForASecond(xcb_window_t window, Clock::time_point deadline)
    {
        std::optional<Clock::time_point> since;
        while (Clock::now() < deadline) {
            const auto sent = Clock::now();
            if (!display_.answers(window, 200ms)) {
                since.reset();
                while (Clock::now() < deadline && !display_.answers(window, 1000ms)) {}
                continue;
            }
            if (!since)
                since = sent;
            if (Clock::now() - *since >= 1s)
                return since;
            std::this_thread::sleep_for(50ms);
        }
        return std::nullopt;
    }

    Display display_;
    std::string client_, redirect_;
    std::chrono::seconds limit_;
};

int addFilm(ts::CatalogueServer& server, const std::string& description, std::string picture)
{
    ts::Record record;
    record.owner = Account;
    record.fields = {{"title", "Фильм"},        {"country", "СССР"}, {"genre", "драма"}, {"description", description},
                     {"creation_year", "1975"}, {"width", "1920"},   {"height", "1080"}, {"size", "1000000"},
                     {"frames", "250"},         {"fps", "25"},       {"duration", "10"}, {"md5", "abc"}};
    record.files["table"] = {"table.jpg", std::move(picture)};
    return server.addRecord(record);
}

}  // namespace

int main(int argc, char** argv)
{
    const fs::path here = fs::absolute(argv[0]).lexically_normal().parent_path();
    const std::string client = argc > 1 ? fs::absolute(argv[1]).string() : (here / "TarvelloDesk").string();
    const std::string redirect = (here / "libdesk_bench_redirect.so").string();
    const char* limit = std::getenv("LIMIT");
    Bench bench(client, redirect, std::chrono::seconds(limit ? std::atol(limit) : 900));

    std::printf("client: %s\n", client.c_str());
    std::fflush(stdout);
    const auto megabytes = [](std::size_t bytes) { return std::to_string(bytes / 1'000'000) + " MB"; };
    const auto picture = [&](int width, int height, bool progressive) {
        return [=](ts::CatalogueServer& s) {
            const std::string bytes = writeJpeg(width, height, progressive);
            addFilm(s, "О фильме", bytes);
            return std::to_string(bytes.size() / 1000) + " KB";
        };
    };
    const std::vector<Case> cases = {
        {"list.php: 4 000 000 empty lines",
         [&](ts::CatalogueServer& s) {
             s.script("list.php", ts::HttpReply::Text("OK" + std::string(4'000'000, '\n')));
             return megabytes(4'000'002);
         },
         false, "list.php"},
        {"list.php: realistic rows",
         [&](ts::CatalogueServer& s) {
             std::size_t rows = 0;
             const std::string reply = realisticRows(60'000'000, rows);
             s.script("list.php", ts::HttpReply::Text(reply));
             return std::to_string(rows) + " rows, " + megabytes(reply.size());
         },
         false, "list.php"},
        {"record form: 128-megapixel progressive colour JPEG", picture(16000, 8000, true), true, "get_image.php"},
        {"record form: tallest table view picture, 1920 x 65500", picture(1920, 65500, false), true, "get_image.php"},
        {"record form: picture reply without a length",
         [&](ts::CatalogueServer& s) {
             const std::string small = writeJpeg(320, 200, false);
             addFilm(s, "О фильме", small);
             ts::HttpReply reply = ts::HttpReply::Text(small);
             reply.contentType = "image/jpeg";
             reply.fillBytes = 590'000'000 - small.size();
             reply.chunked = true;
             s.script("get_image.php", reply);
             return megabytes(590'000'000);
         },
         true, "get_image.php"},
        {"record form: a description in one word, its row chosen",
         [&](ts::CatalogueServer& s) {
             std::string description;
             while (description.size() < 4'000'000)  // one word: no blank where a line could break
                 description += "Описание";
             addFilm(s, description, writeJpeg(320, 200, false));
             return megabytes(description.size());
         },
         true, "view.php", std::pair(80, 152)},  // the caption of the description's row
    };
    // CASES="3 4" runs only those cases, counted from 1.
    const char* only = std::getenv("CASES");
    for (std::size_t i = 0; i < cases.size(); ++i)
        if (!only || (" " + std::string(only) + " ").find(" " + std::to_string(i + 1) + " ") != std::string::npos)
            bench.run(cases[i]);
    return 0;
}
