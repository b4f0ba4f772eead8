// Records every GL call of every frame each program draws for a set of key scripts, in process
// over the recording layer: the program's own main (start-up), the first paint, then one frame
// per key. Each script runs in a child process of its own, so it starts from the program's
// initial state. A frame is kept as its number of calls, a 64-bit digest of the calls and their
// exact arguments but its colours, and the colours it sets (its materials, its lamps' colours):
// each distinct run of colours is written once, a call a line in words, so that a change of
// colour rewrites the lines of that colour and no frame's. Two builds that draw alike give the
// same file.
//   frames_<program> --check FILE   compares with FILE; status 1, the colours and the first frame
//                                   that differ in words, and the commands that show a frame's
//                                   calls and renew FILE
//   frames_<program> --write FILE   writes the digests
//   frames_<program> --dump SCRIPT FRAME OUT.txt   writes one frame's calls in words
#include "glrec.h"
#include "program.h"

#include <GL/gl.h>
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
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

// A call whose numbers are a colour: a material, a lamp's ambient, diffuse or specular colour,
// the light model's ambient colour, a vertex colour, the clear colour.
bool colour(const glrec::Call& c) {
    using glrec::Op;
    switch (c.op) {
    case Op::Material:
    case Op::Color:
    case Op::ClearColor:
        return true;
    case Op::Light:
        return c.e[1] == GL_AMBIENT || c.e[1] == GL_DIFFUSE || c.e[1] == GL_SPECULAR;
    case Op::LightModel:
        return c.e[0] == GL_LIGHT_MODEL_AMBIENT;
    default:
        return false;
    }
}

// The calls and their exact arguments; a colour call's numbers are left to its words.
std::uint64_t digest(const std::vector<glrec::Call>& calls) {
    Fnv f;
    for (const glrec::Call& c : calls) {
        const int op = static_cast<int>(c.op);
        f.add(&op, sizeof op);
        f.add(c.e, sizeof c.e);
        if (!colour(c)) f.add(c.f, sizeof c.f);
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
        std::snprintf(line, sizeof line, "%s %ld %s %zu %016" PRIx64, s.name, frame, what,
                      calls.size(), digest(calls));
        std::string colours; // the frame's colour calls after a tab each: never in their words
        for (const glrec::Call& c : calls)
            if (colour(c)) colours += "\t" + glrec::describe(c);
        say(out, line + colours + "\n");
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

std::vector<std::string> lines(const std::string& s) {
    std::vector<std::string> v;
    std::istringstream in(s);
    std::string l;
    while (std::getline(in, l))
        v.push_back(l);
    return v;
}

// Every script's frames: first each distinct run of colours, numbered as the frames first set
// them, a call a line; then the frames, each naming its run ("colours 0": it sets none).
std::string all() {
    std::map<std::vector<std::string>, std::size_t> runs;
    std::vector<const std::vector<std::string>*> order;
    std::string frames, colours;
    for (const Script& s : kScripts) {
        if (std::strcmp(s.program, KENDO_PROGRAM) != 0) continue;
        for (const std::string& got : lines(run(s))) {
            std::vector<std::string> set;
            std::istringstream in(got);
            std::string frame, call;
            std::getline(in, frame, '\t');
            while (std::getline(in, call, '\t'))
                set.push_back(call);
            std::size_t n = 0;
            if (!set.empty()) {
                const auto at = runs.emplace(set, runs.size() + 1);
                if (at.second) order.push_back(&at.first->first);
                n = at.first->second;
            }
            frames += frame +
                      (frame.find(" end ") == std::string::npos ? " colours " + std::to_string(n)
                                                                : std::string()) +
                      "\n";
        }
    }
    for (std::size_t n = 0; n < order.size(); ++n)
        for (std::size_t i = 0; i < order[n]->size(); ++i)
            colours += "colours " + std::to_string(n + 1) + " " + std::to_string(i + 1) + " " +
                       (*order[n])[i] + "\n";
    return std::string("# ") + KENDO_PROGRAM +
           ": the colours the frames set, each run once (colours, run, call, the call in words);"
           "\n# then script, frame, what drew it, calls, digest of the calls but their colours, "
           "its colours\n" +
           colours + frames;
}

// A frame line in words: "script run-strike, frame 42 (drawn after key 41, "j"), 5073 calls,
// digest ..., colours 1".
std::string words(const std::string& line) {
    std::istringstream in(line);
    std::string script, frame, what, calls, sum, colours;
    std::size_t run = 0;
    if (!(in >> script >> frame >> what)) return "nothing (the file ends here)";
    if (frame == "end") return "script " + script + ", its end: " + line.substr(script.size() + 5);
    in >> calls >> sum >> colours >> run;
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
           " calls, digest " + sum + (run ? ", colours " + std::to_string(run) : ", no colours");
}

// A file's lines apart: its colours by their run and call ("1 40"), its frames in order.
struct Kept {
    std::map<std::string, std::string> colours;
    std::vector<std::string> frames;
};

Kept split(const std::vector<std::string>& all) {
    Kept k;
    for (const std::string& l : all) {
        if (l.empty() || l[0] == '#') continue;
        if (l.rfind("colours ", 0) != 0) {
            k.frames.push_back(l);
            continue;
        }
        const std::size_t call = l.find(' ', 8), text = l.find(' ', call + 1);
        k.colours[l.substr(8, text - 8)] = text == std::string::npos ? "" : l.substr(text + 1);
    }
    return k;
}

// How many frames set a run of colours, and the first of them.
std::string setBy(const std::vector<std::string>& frames, const std::string& run) {
    std::size_t n = 0;
    std::string first;
    const std::string tail = " colours " + run;
    for (const std::string& f : frames)
        if (f.size() > tail.size() && f.compare(f.size() - tail.size(), tail.size(), tail) == 0 &&
            n++ == 0) {
            std::istringstream in(f);
            std::string script, frame;
            in >> script >> frame;
            first = "script " + script + ", frame " + frame;
        }
    return std::to_string(n) + " frames set it, the first " + first;
}

int check(const std::string& path, const std::string& self) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "no file " << path << "\n";
        return 2;
    }
    std::stringstream want;
    want << in.rdbuf();
    const Kept a = split(lines(want.str())), b = split(lines(all()));
    std::vector<std::string> colours; // the colours that differ: "run call"
    for (const auto& [at, text] : b.colours) {
        const auto kept = a.colours.find(at);
        if (kept == a.colours.end() || kept->second != text) colours.push_back(at);
    }
    for (const auto& [at, text] : a.colours)
        if (!b.colours.count(at)) colours.push_back(at);
    std::size_t differ = 0, first = 0;
    for (std::size_t i = 0; i < std::max(a.frames.size(), b.frames.size()); ++i) {
        const std::string x = i < a.frames.size() ? a.frames[i] : "";
        const std::string y = i < b.frames.size() ? b.frames[i] : "";
        if (x == y) continue;
        if (differ++ == 0) first = i;
    }
    std::cout << KENDO_PROGRAM << ": " << b.colours.size() << " colour calls and "
              << b.frames.size() << " frames; differ: " << colours.size() << " colour calls and "
              << differ << " frames\n";
    if (colours.empty() && differ == 0) return 0;
    auto text = [](const Kept& k, const std::string& at) {
        const auto c = k.colours.find(at);
        return c == k.colours.end() ? std::string("nothing") : c->second;
    };
    for (std::size_t i = 0; i < colours.size() && i < 5; ++i) {
        const std::string& at = colours[i];
        const std::string run = at.substr(0, at.find(' '));
        std::cout << "Colours " << run << ", call " << at.substr(at.find(' ') + 1) << " ("
                  << setBy(b.frames, run) << "):\n  kept:  " << text(a, at)
                  << "\n  drawn: " << text(b, at) << "\n";
    }
    if (colours.size() > 5)
        std::cout << "and " << colours.size() - 5 << " colour call"
                  << (colours.size() > 6 ? "s" : "") << " more\n";
    if (differ > 0) {
        const std::string x = first < a.frames.size() ? a.frames[first] : "";
        const std::string y = first < b.frames.size() ? b.frames[first] : "";
        std::cout << "The first frame that differs:\n  kept:  " << words(x)
                  << "\n  drawn: " << words(y) << "\n";
        std::istringstream at(y.empty() ? x : y);
        std::string script, frame;
        at >> script >> frame;
        if (frame != "end")
            std::cout << "Its calls, a line each in words (write them before and after the change "
                         "and compare them):\n  "
                      << self << " --dump " << script << " " << frame << " calls.txt\n";
    }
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
