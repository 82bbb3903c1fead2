#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

// A file the game writes for the person who ran it: the event trace, a screenshot, the scene
// dump. A regular file is never written through its name: the output goes to a new file in
// the same folder that is renamed over the name, so a second name of another file (a hard
// link to the saved state) loses that name rather than the other file its contents. A device
// or a pipe (/dev/stdout, /dev/null) is written as it is. Every write is checked: a full disk
// or /dev/full makes Close fail instead of leaving an empty file that looks like success.
class OutputFile {
  public:
    enum class Shown {
        AtOnce,      // in place from the start, so that it can be read as it grows (the trace)
        WhenClosed,  // in place only once complete; a failed one leaves what was there
    };

    // Null, with `error` set, when the file cannot be made.
    static std::unique_ptr<OutputFile> Open(const std::string& path, Shown shown,
                                            std::string& error);
    // Whether Open would succeed, leaving nothing behind: the launch checks this before the
    // game touches anything.
    static bool CanOpen(const std::string& path, std::string& error);

    ~OutputFile();  // an output not closed is abandoned: a WhenClosed one is removed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Buffered: a failure may show only at Flush or Close.
    void Write(std::string_view text);
    void Flush();
    // For writers that take a stdio stream (the PNG encoder); their failures count too.
    std::FILE* Stream() { return file; }

    // Everything reached the disk and the file is in place; else false with `error` set.
    bool Close(std::string& error);
    const std::string& Path() const { return path; }

  private:
    OutputFile(std::string path, std::string written, std::FILE* file, bool renamed)
        : path(std::move(path)), written(std::move(written)), file(file), renamed(renamed) {}
    void Note(int code);

    std::string path;     // the name asked for, links resolved
    std::string written;  // the file written: a new one beside `path`, or `path` itself
    std::FILE* file;
    bool renamed;        // `written` is in place under `path`
    bool fresh = false;  // a new file of ours, in place from the start
    int failure = 0;     // the first errno of a failed write, 0 while all went well
};
