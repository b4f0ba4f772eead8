// kendo_snapshot: runs a program in a private Xvfb, types a key script and saves its window.
#include "programs.h"
#include "whole_file.h"
#include "xdrive.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using xdrive::Error;
using xdrive::Millis;

namespace {

// Runs a program on an X server of its own, sends it keys one by one and saves what its window
// shows. parse turns the command line into Options and run does the rest: it finds the window,
// captures it, types the script, writes the pictures and ends the program with q. The lines naming
// the saved files are held back until the program has exited with status 0. A command line that
// can't be used ends with status 2, a failed run with 1.
const std::string usage =
    "usage: kendo_snapshot [--every] [--gif OUT.gif] [--echo] [--dir WORKDIR] [--title TITLE]\n"
    "                      [--timeout SECONDS] PROGRAM \"KEYS\" OUT.png\n"
    "  Runs PROGRAM in a private Xvfb with WORKDIR as its working directory (default: the\n"
    "  program's folder), waits for its window titled TITLE (default \"" +
    std::string(kWindow.title) +
    "\")\n"
    "  and its first frame, types KEYS (key names separated by blanks, e.g. \"n n space l\", or\n"
    "  \"n*20\" for twenty n), saves the window as OUT.png, then types q and waits for the\n"
    "  program to exit with status 0.\n"
    "  --every    also saves OUT-001.png, OUT-002.png, ... one picture after each key\n"
    "  --gif      also saves an animated GIF of the first frame and one frame per key\n"
    "  --echo     prints what the program printed (stdout, then stderr) once it has ended,\n"
    "             before the lines naming the saved files\n"
    "  --timeout  how long each wait may take (default 20 seconds)\n";

// Thrown by parse to leave it at once. It is no std::exception, so main needs a handler of its own
// for it, which prints the usage to stdout as a success.
struct Help {};

// An empty gif means that no GIF is made; an empty dir is replaced by the program's folder at the
// end of parse.
struct Options {
    bool every = false, echo = false;
    std::string gif, dir, title = kWindow.title;
    // Applies to each wait separately, not to the whole run. A --timeout of 1.5 becomes 1500.
    Millis timeout{20000};
    std::string program, keys, out;
};

// Options may stand before, between or after the three plain arguments, which are told apart by
// their order alone.
Options parse(int argc, char** argv) {
    Options o;
    std::vector<std::string> plain;
    std::set<std::string> seen;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Only what stands in an option's place is tested, since value() steps over the argument
        // it takes: in "--title --every" the second word is the title.
        if (a.size() > 1 && a[0] == '-' && a[1] == '-' && a != "--help" && !seen.insert(a).second)
            throw Error(a + " is given twice");
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw Error(a + " needs a value");
            return argv[++i];
        };
        if (a == "--every")
            o.every = true;
        else if (a == "--echo")
            o.echo = true;
        else if (a == "--gif")
            o.gif = value();
        else if (a == "--dir")
            o.dir = value();
        else if (a == "--title")
            o.title = value();
        else if (a == "--timeout")
            o.timeout = Millis(long(std::stod(value()) * 1000));
        else if (a == "--help" || a == "-h")
            throw Help();
        else if (a.size() > 1 && a[0] == '-' && a[1] == '-')
            throw Error("unknown option " + a);
        else
            plain.push_back(a);
    }
    if (plain.size() != 3) throw Error("expected PROGRAM, KEYS and OUT.png");
    // Made absolute because the program is started with another working directory, and so that it
    // has a parent folder to default to.
    o.program = fs::absolute(plain[0]).string();
    // The file test is needed as well, because a folder can pass X_OK.
    if (!fs::is_regular_file(o.program) || access(o.program.c_str(), X_OK) != 0)
        throw Error("no program " + o.program);
    o.keys = plain[1];
    o.out = plain[2];
    if (o.dir.empty()) o.dir = fs::path(o.program).parent_path().string();
    return o;
}

// OUT.png -> OUT-007.png
std::string framePath(const std::string& out, size_t n) {
    // Only a .png ending is taken off: frame 7 of "shot.jpg" is "shot.jpg-007.png". The number is
    // padded to three digits and grows beyond them from 1000 on.
    fs::path p(out);
    char number[16];
    std::snprintf(number, sizeof number, "-%03zu", n);
    std::string stem = p.extension() == ".png" ? p.stem().string() : p.filename().string();
    return (p.parent_path() / (stem + number + ".png")).string();
}

// The last lines of a captured output, for failure messages.
std::string tail(const std::string& text, size_t lines) {
    if (text.empty()) return "(nothing)\n";
    // Starts on the last character and steps back before looking, so a closing newline isn't
    // counted as a line. For two lines of "a\nb\nc\n" it stops at the newline after a and returns
    // "b\nc\n". Text with fewer lines comes back whole.
    size_t at = text.size() - 1;
    while (lines > 0 && at > 0)
        if (text[--at] == '\n') --lines;
    std::string end = text.substr(lines == 0 ? at + 1 : 0);
    return end.back() == '\n' ? end : end + "\n";
}

void makeGif(const std::vector<xdrive::Image>& frames, const std::string& gif) {
    // The process id keeps runs at the same time out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("kendo_snapshot-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // ImageMagick counts the delay in hundredths of a second, so this is 12.5 frames a second;
    // loop 0 repeats for ever.
    std::vector<std::string> args = {"-delay", "8", "-loop", "0"};
    for (size_t i = 0; i < frames.size(); ++i) {
        args.push_back((dir / ("frame-" + std::to_string(10000 + i) + ".png")).string());
        frames[i].savePng(args.back());
    }
    // ImageMagick makes the GIF among the frames; it is written into its place whole.
    args.push_back((dir / "made.gif").string());
    // The tools use Debian's ImageMagick, in /usr/bin.
    const std::string convert = "/usr/bin/convert";
    xdrive::Program im(convert, args, "", "");
    auto status = im.waitExit(Millis(120000));
    // The last argument is the GIF's path. Its bytes must be read before the folder is removed,
    // and the status is looked at only afterwards, so that a failed conversion leaves no frames
    // behind.
    std::ifstream made(args.back(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(made)), {});
    fs::remove_all(dir);
    if (status != 0)
        throw Error(convert + " could not make " + gif + ": " + tail(im.stderrText(), 5));
    files::write(gif, bytes);
}

int run(const Options& o) {
    // Parsed first, so that a script that is refused starts neither the server nor the program.
    std::vector<std::string> keys = xdrive::parseKeyScript(o.keys);
    // Declared before the program and thus destroyed after it: the display outlasts its client.
    xdrive::Xvfb xvfb;
    xdrive::Program program(o.program, {}, o.dir, xvfb.display());
    // Returns the error for the caller to throw, with the end of the program's output as it stands
    // at that moment.
    auto fail = [&](const std::string& what) {
        return Error(what + "\n--- its stdout ends with:\n" + tail(program.stdoutText(), 10) +
                     "--- its stderr ends with:\n" + tail(program.stderrText(), 10));
    };
    // Asks without waiting, so a program that died early is named as such beside the error it led
    // to.
    auto exited = [&] {
        auto status = program.waitExit(Millis(0));
        return status ? " (it exited with status " + std::to_string(*status) + ")" : "";
    };
    std::ostringstream saved; // said once the program has ended, after its own output
    try {
        xdrive::Connection dpy(xvfb.display());
        auto win = xdrive::findWindow(dpy, o.title, o.timeout, &program);
        if (!win)
            throw Error("no window \"" + o.title + "\" appeared within " +
                        std::to_string(o.timeout.count()) + " ms");
        xdrive::pointerInto(dpy, *win);
        // The first picture comes before any key, so with a picture per key there is one frame
        // more than there are keys.
        std::vector<xdrive::Image> frames{xdrive::captureSettled(dpy, *win, program, o.timeout)};
        const bool each = o.every || !o.gif.empty();
        // A picture after every key takes a moment each: say how far it has gone.
        if (each && !keys.empty())
            std::cerr << "kendo_snapshot: a picture after each of " << keys.size()
                      << " keys (about half a second each)" << std::endl;
        for (size_t i = 0; i < keys.size(); ++i) {
            xdrive::sendKey(dpy, keys[i]);
            // Without --every or --gif the keys follow each other with no capture between them,
            // and only the final picture waits for the window to settle.
            if (!each) continue;
            frames.push_back(xdrive::captureSettled(dpy, *win, program, o.timeout));
            if (o.every) frames.back().savePng(framePath(o.out, i + 1));
            // Reports every tenth key except the last: 25 keys give lines at 10 and 20, 20 keys
            // only at 10.
            if ((i + 1) % 10 == 0 && i + 1 < keys.size())
                std::cerr << "kendo_snapshot: " << i + 1 << " of " << keys.size() << " keys"
                          << std::endl;
        }
        xdrive::Image last = xdrive::captureSettled(dpy, *win, program, o.timeout);
        last.savePng(o.out);
        saved << "kendo_snapshot: saved " << o.out << " (" << last.width << "x" << last.height
              << ", after " << keys.size() << " keys)\n";
        if (o.every && !keys.empty())
            saved << "kendo_snapshot: saved " << framePath(o.out, 1) << " to "
                  << framePath(o.out, keys.size()) << "\n";
        if (!o.gif.empty()) {
            std::cerr << "kendo_snapshot: making " << o.gif << " of " << frames.size() << " frames"
                      << std::endl;
            makeGif(frames, o.gif);
            saved << "kendo_snapshot: saved " << o.gif << " (" << frames.size() << " frames)\n";
        }
        // Sent only when every picture is written, since the program is expected to end on it.
        xdrive::sendKey(dpy, "q");
    } catch (const Error& e) {
        // Only an Error gains the program's status and output here; other exceptions reach main as
        // they are.
        throw fail(e.what() + exited());
    }
    // The output is echoed after this wait, when the program has nothing more to add.
    auto status = program.waitExit(o.timeout);
    if (!status) throw fail("the program was still running after q");
    if (*status != 0) throw fail("the program exited with status " + std::to_string(*status));
    if (o.echo) {
        // Flushed one after the other, so that stdout comes before stderr even where both go to
        // the same place.
        std::cout << program.stdoutText() << std::flush;
        std::cerr << program.stderrText() << std::flush;
    }
    std::cout << saved.str();
    if (files::flushStdout()) return 0;
    throw Error(files::cannotWrite("the standard output", errno));
}

} // namespace

int main(int argc, char** argv) {
    // Declared outside the try blocks because the last handler names o.program.
    Options o;
    try {
        o = parse(argc, argv);
    } catch (const Help&) {
        std::cout << usage;
        if (files::flushStdout()) return 0;
        std::cerr << "kendo_snapshot: " << files::cannotWrite("the usage", errno) << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "kendo_snapshot: " << e.what() << "\n" << usage;
        return 2;
    }
    try {
        return run(o);
    } catch (const std::exception& e) {
        std::cerr << "kendo_snapshot: " << o.program << ": " << e.what() << "\n";
        return 1;
    }
}
