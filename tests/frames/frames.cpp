// Records every GL call of every frame each program draws for a set of key scripts, in process
// over the recording layer: the program's own main (start-up), the first paint, then one frame
// per key. Each script runs in a child process of its own, so it starts from the program's
// initial state. A frame is kept as its number of calls and a 64-bit digest of the calls and
// their exact arguments, so two builds that draw alike give the same file.
//   frames_<program> --check FILE   compares with FILE; status 1, the first frame that differs in
//                                   words, and the commands that show its calls and renew FILE
//   frames_<program> --write FILE   writes the digests
//   frames_<program> --dump SCRIPT FRAME OUT.txt   writes one frame's calls in words
#include "glrec.h"
#include "program.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Script {
    const char* program;
    const char* name;
    const char* keys; // key names separated by blanks: a letter, "space", "enter"; "n*20" repeats
};

// Every key of every program, the walks into the walls and out through the open side, the
// lighting switch, the draw-mode switch, keys that do nothing, and "q" in the middle of a script.
const Script kScripts[] = {
    {"kendo_scene", "start", ""},
    {"kendo_scene", "camera", "z*5 x*8 a*12 s*80 a*3 x"},
    {"kendo_scene", "walk", "n*30 space*5 b*3 n*20 m*6 n*10"},
    {"kendo_scene", "wall", "n*200"},
    {"kendo_scene", "garden", "b*21 n*420 m*10 h*60 b*20 h*80"},
    {"kendo_scene", "side", "b*10 h*60 m*20 h*60 j*30"},
    {"kendo_scene", "run-strike", "h*40 j*27 h*3 j*5 n*2 space"},
    {"kendo_scene", "light", "l n l n l z*4 l"},
    {"kendo_scene", "idle-keys", "N X 1 w y u enter"},
    {"kendo_scene", "quit", "n n q n"},
    {"kendo_plain", "start", ""},
    {"kendo_plain", "outline", "w w w n*30"},
    {"kendo_plain", "motion", "h*37 j*27 space*3 w h*5 j*3"},
    {"kendo_plain", "camera", "z*5 a*15 s*10 x*9 b*3 m"},
    {"kendo_plain", "through-wall", "b*21 n*200 w n*5"},
    {"kendo_plain", "idle-keys", "y u l N 1 enter"},
    {"kendo_plain", "quit", "w n q n"},
    {"kendo_poser", "start", ""},
    {"kendo_poser", "pose", "h*3 j n*2 m y*10 u*4 w h"},
    {"kendo_poser", "walk", "space*90 w space*3"},
    {"kendo_poser", "camera", "w z*5 x*2 a*20 s*5 b l"},
    {"kendo_poser", "quit", "h h space q space"},
};

std::vector<unsigned char> parseKeys(const std::string& script) {
    std::vector<unsigned char> keys;
    std::istringstream in(script);
    std::string word;
    while (in >> word) {
        int times = 1;
        const auto star = word.find('*');
        if (star != std::string::npos) {
            times = std::atoi(word.c_str() + star + 1);
            word.resize(star);
        }
        unsigned char key = 0;
        if (word == "space")
            key = ' ';
        else if (word == "enter")
            key = '\r';
        else if (word.size() == 1)
            key = static_cast<unsigned char>(word[0]);
        else
            throw std::invalid_argument("unknown key name " + word);
        keys.insert(keys.end(), times, key);
    }
    return keys;
}

struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void add(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    }
};

std::uint64_t digest(const std::vector<glrec::Call>& calls) {
    Fnv f;
    for (const glrec::Call& c : calls) {
        const int op = static_cast<int>(c.op);
        f.add(&op, sizeof op);
        f.add(c.e, sizeof c.e);
        f.add(c.f, sizeof c.f);
        const std::size_t n = c.bytes.size();
        f.add(&n, sizeof n);
        f.add(c.bytes.data(), n);
    }
    return f.h;
}

// A frame's calls a line each, in words; an image's pixels by their count and digest.
std::string text(const std::vector<glrec::Call>& calls) {
    std::string s;
    char buf[64];
    for (const glrec::Call& c : calls) {
        s += glrec::describe(c);
        if (!c.bytes.empty() && c.op == glrec::Op::TexImage2D) {
            std::snprintf(buf, sizeof buf, ", digest %016" PRIx64,
                          digest({glrec::Call{glrec::Op::Other, {}, {}, c.bytes}}));
            s += buf;
        }
        s += '\n';
    }
    return s;
}

void say(int fd, const std::string& line) {
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = write(fd, line.data() + done, line.size() - done);
        if (n <= 0) _exit(3);
        done += static_cast<std::size_t>(n);
    }
}

// The child's whole life: the program's start-up, the first paint, then the keys. Each frame is
// reported on `out` the moment it is drawn, since "q" ends the process inside a key. With
// `dumpFrame` >= 0 that frame's calls are written to `dumpPath` instead.
void play(const Script& s, int out, long dumpFrame, const std::string& dumpPath) {
    if (chdir(KENDO_BIN_DIR) != 0) _exit(4);
    if (!std::freopen("/dev/null", "w", stdout)) _exit(4);
    long frame = 0;
    auto kept = [&](const char* what) {
        const auto& calls = glrec::calls();
        if (frame == dumpFrame) {
            std::ofstream(dumpPath) << text(calls);
            _exit(0);
        }
        char line[160];
        std::snprintf(line, sizeof line, "%s %ld %s %zu %016" PRIx64 "\n", s.name, frame, what,
                      calls.size(), digest(calls));
        say(out, line);
        ++frame;
        glrec::reset();
    };
    glrec::reset();
    char name[64];
    std::snprintf(name, sizeof name, "%s", s.program);
    char* argv[] = {name, nullptr};
    int argc = 1;
    runProgram(argc, argv);
    kept("start-up");
    glrec::paint();
    kept("paint");
    for (unsigned char key : parseKeys(s.keys)) {
        glrec::press(key);
        char what[16];
        std::snprintf(what, sizeof what, "key-%d", key);
        kept(what);
    }
}

// Runs one script in a child; gives its frame lines and a last line saying how it ended.
std::string run(const Script& s, long dumpFrame = -1, const std::string& dumpPath = "") {
    int pipefd[2];
    if (pipe(pipefd) != 0) throw std::runtime_error("pipe");
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        close(pipefd[0]);
        play(s, pipefd[1], dumpFrame, dumpPath);
        std::exit(0);
    }
    close(pipefd[1]);
    std::string got;
    char buf[4096];
    ssize_t n;
    while ((n = read(pipefd[0], buf, sizeof buf)) > 0)
        got.append(buf, static_cast<std::size_t>(n));
    close(pipefd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    char end[96];
    if (WIFEXITED(status))
        std::snprintf(end, sizeof end, "%s end exit %d\n", s.name, WEXITSTATUS(status));
    else
        std::snprintf(end, sizeof end, "%s end signal %d\n", s.name, WTERMSIG(status));
    return got + end;
}

std::string all() {
    std::string out = std::string("# ") + KENDO_PROGRAM +
                      ": script, frame, what drew it, calls, digest of the calls\n";
    for (const Script& s : kScripts)
        if (std::strcmp(s.program, KENDO_PROGRAM) == 0) out += run(s);
    return out;
}

std::vector<std::string> lines(const std::string& s) {
    std::vector<std::string> v;
    std::istringstream in(s);
    std::string l;
    while (std::getline(in, l))
        v.push_back(l);
    return v;
}

// A frame line in words: "script run-strike, frame 42 (drawn after key 41, "j"), 5073 calls,
// digest ...".
std::string words(const std::string& line) {
    std::istringstream in(line);
    std::string script, frame, what, calls, sum;
    if (!(in >> script >> frame >> what)) return "nothing (the file ends here)";
    if (frame == "end") return "script " + script + ", its end: " + line.substr(script.size() + 5);
    in >> calls >> sum;
    std::string drawn = what;
    if (what.rfind("key-", 0) == 0) {
        const int key = std::atoi(what.c_str() + 4);
        const std::string name = key == ' '    ? "space"
                                 : key == '\r' ? "enter"
                                               : std::string(1, static_cast<char>(key));
        drawn = "drawn after key " + std::to_string(std::atol(frame.c_str()) - 1) + ", \"" + name +
                "\"";
    }
    return "script " + script + ", frame " + frame + " (" + drawn + "), " + calls +
           " calls, digest " + sum;
}

int check(const std::string& path, const std::string& self) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "no file " << path << "\n";
        return 2;
    }
    std::stringstream want;
    want << in.rdbuf();
    const std::vector<std::string> a = lines(want.str()), b = lines(all());
    std::size_t differ = 0, first = 0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string x = i < a.size() ? a[i] : "", y = i < b.size() ? b[i] : "";
        if (x == y) continue;
        if (differ++ == 0) first = i;
    }
    std::cout << KENDO_PROGRAM << ": " << b.size() << " lines, " << differ << " differ\n";
    if (differ == 0) return 0;
    const std::string x = first < a.size() ? a[first] : "", y = first < b.size() ? b[first] : "";
    std::cout << "The first frame that differs:\n  kept:  " << words(x) << "\n  drawn: " << words(y)
              << "\n";
    std::istringstream at(y.empty() ? x : y);
    std::string script, frame;
    at >> script >> frame;
    if (frame != "end")
        std::cout << "Its calls, a line each in words (write them before and after the change and "
                     "compare them):\n  "
                  << self << " --dump " << script << " " << frame << " calls.txt\n";
    std::cout << "If the change is meant to alter what is drawn, renew the digests with:\n  "
              << self << " --write " << path << "\n";
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const char* const usage =
        " --check FILE | --write FILE | --dump SCRIPT FRAME OUT\n"
        "  --check  compares every frame of the key scripts with the digests in FILE\n"
        "  --write  writes those digests to FILE\n"
        "  --dump   writes every call of frame FRAME of the key script SCRIPT to OUT\n";
    if (mode == "--help" && argc == 2) {
        std::cout << "usage: " << argv[0] << usage;
        return 0;
    }
    if (mode == "--check" && argc == 3) return check(argv[2], argv[0]);
    if (mode == "--write" && argc == 3) {
        std::ofstream(argv[2]) << all();
        return 0;
    }
    if (mode == "--dump" && argc == 5) {
        for (const Script& s : kScripts)
            if (std::strcmp(s.program, KENDO_PROGRAM) == 0 && s.name == std::string(argv[2])) {
                // The child works in the folder of the stage images; OUT is the caller's.
                std::string out = argv[4];
                if (out.empty() || out[0] != '/') {
                    char here[4096];
                    if (!getcwd(here, sizeof here)) return 2;
                    out = std::string(here) + "/" + out;
                }
                run(s, std::atol(argv[3]), out);
                return 0;
            }
        std::cerr << "no script " << argv[2] << "\n";
        return 2;
    }
    std::cerr << "usage: " << argv[0] << usage;
    return 2;
}
